/*
 * Tests how the GL view turns raw touch arrays into delegate calls. The recording delegate stores
 * each call as a phase plus its touches sorted by slot. The fixture feeds ids with generated
 * positions into the shared view, which has no design resolution, so positions arrive as given.
 * The tests cover the five slots, slot reuse, repeated begins, unknown ends and the surface's
 * point-to-pixel scale. A second fixture puts a view of its own under the director to check each
 * policy's scale, viewport and touch mapping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/foundation/GXSet.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDelegateProtocol.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/host/HostFixture.h"

namespace gx {
namespace {

using test::HostTest;

// One touch as the delegate saw it. The touch object's address shows whether one record lives on
// across phases.
struct SeenTouch {
    int slot;
    GXPoint location;
    GXTouch* identity;
};

struct SeenCall {
    std::string phase;
    std::vector<SeenTouch> touches;  // by slot
};

class RecordingTouchDelegate : public EGLTouchDelegate {
public:
    void touchesBegan(GXSet* pTouches, GXEvent* pEvent) override { record("began", pTouches, pEvent); }
    void touchesMoved(GXSet* pTouches, GXEvent* pEvent) override { record("moved", pTouches, pEvent); }
    void touchesEnded(GXSet* pTouches, GXEvent* pEvent) override { record("ended", pTouches, pEvent); }
    void touchesCancelled(GXSet* pTouches, GXEvent* pEvent) override { record("cancelled", pTouches, pEvent); }

    std::vector<SeenCall> calls;

private:
    void record(const char* phase, GXSet* pTouches, GXEvent* pEvent)
    {
        EXPECT_EQ(pEvent, nullptr);
        SeenCall call{phase, {}};
        for (GXObject* object : *pTouches) {
            auto* touch = static_cast<GXTouch*>(object);
            call.touches.push_back({touch->getID(), touch->getLocationInView(), touch});
        }
        // Sorting by slot means no test relies on the set's iteration order.
        std::sort(call.touches.begin(), call.touches.end(),
                  [](const SeenTouch& a, const SeenTouch& b) { return a.slot < b.slot; });
        calls.push_back(call);
    }
};

::testing::AssertionResult pointIs(const GXPoint& point, float x, float y)
{
    if (point.x == x && point.y == y) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << point.x << ", " << point.y << ") is not (" << x << ", " << y << ")";
}

std::vector<int> slotsOf(const SeenCall& call)
{
    std::vector<int> slots;
    for (const SeenTouch& touch : call.touches) {
        slots.push_back(touch.slot);
    }
    return slots;
}

// Touches through the process-wide GL view, which has no design resolution:
// surface pixels are touch points.
class GXEGLViewTouchTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        m_pView = GXEGLView::sharedOpenGLView();
        m_pView->setTouchDelegate(&m_delegate);
    }
    void TearDown() override
    {
        // The delegate is a fixture member, so it must be detached before the fixture goes while
        // the shared view lives on.
        m_pView->setTouchDelegate(nullptr);
        HostTest::TearDown();
    }

    // ids is taken by value so call can pass its data() as the non-const int array the handlers
    // want.
    void begin(std::vector<int> ids, float x = 0, float y = 0) { call(&GXEGLView::handleTouchesBegin, ids, x, y); }
    void move(std::vector<int> ids, float x = 0, float y = 0) { call(&GXEGLView::handleTouchesMove, ids, x, y); }
    void end(std::vector<int> ids) { call(&GXEGLView::handleTouchesEnd, ids, 0, 0); }

    GXEGLView* m_pView = nullptr;
    RecordingTouchDelegate m_delegate;

private:
    // Entry i is at (x + i, y + 10 i).
    void call(void (GXEGLView::*handler)(int, int[], float[], float[]), std::vector<int>& ids, float x, float y)
    {
        std::vector<float> xs;
        std::vector<float> ys;
        for (size_t i = 0; i < ids.size(); ++i) {
            // With x = 50 and y = 60, the fourth entry (i = 3) sits at (53, 90).
            xs.push_back(x + i);
            ys.push_back(y + 10.0f * i);
        }
        (m_pView->*handler)(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
    }
};

TEST_F(GXEGLViewTouchTest, FiveFingersTakeTheSlotsAndASixthIsIgnoredForItsWholeLife)
{
    test::GXLogCapture log;
    // Six ids begin at once, but only five slots exist, so id 105 gets none and the view logs an
    // unused index of -1.
    begin({100, 101, 102, 103, 104, 105}, 50, 60);
    ASSERT_EQ(m_delegate.calls.size(), 1u);
    EXPECT_EQ(m_delegate.calls[0].phase, "began");
    EXPECT_EQ(slotsOf(m_delegate.calls[0]), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(pointIs(m_delegate.calls[0].touches[3].location, 53, 90)) << "the fourth finger's point";
    EXPECT_TRUE(log.contains("The touches is more than MAX_TOUCHES, nUnusedIndex = -1"));

    // The view finds no slot for 105, logs an error and calls nobody.
    move({105});
    EXPECT_EQ(m_delegate.calls.size(), 1u) << "the sixth finger's move reaches nobody";
    EXPECT_TRUE(log.contains("if the index doesn't exist, it is an error"));
    // Of 100, 105 and 104, only 100 and 104 hold slots, namely 0 and 4.
    move({100, 105, 104}, 200, 300);
    ASSERT_EQ(m_delegate.calls.size(), 2u);
    EXPECT_EQ(slotsOf(m_delegate.calls[1]), (std::vector<int>{0, 4}));

    // Ending all six reports the five slotted touches, and 105's end is dropped.
    end({100, 101, 102, 103, 104, 105});
    ASSERT_EQ(m_delegate.calls.size(), 3u);
    EXPECT_EQ(m_delegate.calls[2].phase, "ended");
    EXPECT_EQ(slotsOf(m_delegate.calls[2]), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(GXEGLViewTouchTest, ANewFingerTakesTheLowestFreeSlotAndATouchKeepsItsIdentity)
{
    // Ids 7, 8 and 9 take slots 0, 1 and 2. Ending 8 frees slot 1, which id 20 then takes rather
    // than slot 3, giving began, moved, ended and began calls.
    begin({7, 8, 9});
    move({8}, 5, 5);
    end({8});
    begin({20});
    ASSERT_EQ(m_delegate.calls.size(), 4u);
    EXPECT_EQ(slotsOf(m_delegate.calls[3]), (std::vector<int>{1}));
    EXPECT_EQ(m_delegate.calls[1].touches[0].identity, m_delegate.calls[0].touches[1].identity)
        << "moves update the same touch record";

    // Slot 0's touch object from the first began, used to check that a later move reuses it.
    const GXTouch* first = m_delegate.calls[0].touches[0].identity;
    move({7}, 30, 40);
    ASSERT_EQ(m_delegate.calls.size(), 5u);
    EXPECT_EQ(m_delegate.calls[4].touches[0].identity, first);
    EXPECT_TRUE(pointIs(m_delegate.calls[4].touches[0].location, 30, 40));
    // Frees the remaining slots so the shared view holds no touch into the next test.
    end({7, 9, 20});
}

TEST_F(GXEGLViewTouchTest, ABeginForAFingerAlreadyDownIsIgnored)
{
    test::GXLogCapture log;
    begin({1});
    // Id 1 is already down, so this begin counts zero new touches and calls no one.
    begin({1}, 90, 90);
    EXPECT_EQ(m_delegate.calls.size(), 1u) << "no began call when nothing new is down";
    EXPECT_TRUE(log.contains("touchesBegan: count = 0"));
    end({1});
}

TEST_F(GXEGLViewTouchTest, EndingAnUnknownFingerStillTellsTheDelegateWithAnEmptySet)
{
    test::GXLogCapture log;
    end({4242});
    ASSERT_EQ(m_delegate.calls.size(), 1u);
    EXPECT_EQ(m_delegate.calls[0].phase, "ended");
    EXPECT_TRUE(m_delegate.calls[0].touches.empty());
    EXPECT_TRUE(log.contains("touchesEnded or touchesCancel: count = 0"));

    // Cancel takes the same path: an unknown id gives a cancelled call with no touches.
    std::vector<int> ids = {4243};
    float xs[] = {0};
    float ys[] = {0};
    m_pView->handleTouchesCancel(1, ids.data(), xs, ys);
    ASSERT_EQ(m_delegate.calls.size(), 2u);
    EXPECT_EQ(m_delegate.calls[1].phase, "cancelled");
    EXPECT_TRUE(m_delegate.calls[1].touches.empty());
}

TEST_F(GXEGLViewTouchTest, TheSurfaceHandsOverPixelsFromItsPoints)
{
    // A high-density surface: 2 pixels a point, so a touch at (10, 20) points
    // reaches the GL view at (20, 40).
    s_pSurface->setContentScaleFactor(2.0f);
    // The same identifier at begin and end must land on one touch so the end finds it. (11, 21)
    // then arrives as (22, 42).
    s_pSurface->touchesBegan({{0x1234567890LL, 10, 20}});
    s_pSurface->touchesEnded({{0x1234567890LL, 11, 21}});
    // The scale is restored before any assertion can stop the test, so a failure does not leave
    // the shared surface at 2.
    s_pSurface->setContentScaleFactor(1.0f);
    ASSERT_EQ(m_delegate.calls.size(), 2u);
    ASSERT_EQ(m_delegate.calls[0].touches.size(), 1u);
    EXPECT_TRUE(pointIs(m_delegate.calls[0].touches[0].location, 20, 40));
    ASSERT_EQ(m_delegate.calls[1].touches.size(), 1u) << "the identifier is the same 32 bits at the end";
    EXPECT_TRUE(pointIs(m_delegate.calls[1].touches[0].location, 22, 42));
}

// A view of its own for the geometry, so the shared one keeps no design resolution.
class PolicyView : public GXEGLViewProtocol {
public:
    // The platform hooks do nothing, so only the protocol base's geometry is exercised.
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

class GXEGLViewPolicyTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // A 1136 by 640 frame, wider than the 960 by 640 design. It sits under the director so the
        // director's window size follows the design.
        m_view.setFrameSize(1136, 640);
        m_pDirector->setOpenGLView(&m_view);
    }

    PolicyView m_view;
};

TEST_F(GXEGLViewPolicyTest, APhoneWideFrameOverTheDesignSizeFitsByPolicy)
{
    // The width ratio is 1136/960 ≈ 1.183 and the height ratio is 1. Exact fit uses each ratio. No
    // border uses the larger for both, giving a viewport 757.3 high at y ≈ -58.7. Show all uses
    // the smaller, giving 960 wide at x = (1136 - 960) / 2 = 88. Fixed height widens the design to
    // 1136. Fixed width shrinks the design height to 640 / 1.183 ≈ 540.8, expected as 541.
    const struct {
        ResolutionPolicy policy;
        float scaleX, scaleY;
        GXSize design;
        GXRect viewport;
    } cases[] = {
        {kResolutionExactFit, 1136.0f / 960, 1.0f, GXSize(960, 640), GXRect(0, 0, 1136, 640)},
        {kResolutionNoBorder, 1136.0f / 960, 1136.0f / 960, GXSize(960, 640),
         GXRect(0, (640 - 640 * 1136.0f / 960) / 2, 1136, 640 * 1136.0f / 960)},
        {kResolutionShowAll, 1.0f, 1.0f, GXSize(960, 640), GXRect(88, 0, 960, 640)},
        {kResolutionFixedHeight, 1.0f, 1.0f, GXSize(1136, 640), GXRect(0, 0, 1136, 640)},
        {kResolutionFixedWidth, 1136.0f / 960, 1136.0f / 960, GXSize(960, 541),
         GXRect(0, (640 - 541 * 1136.0f / 960) / 2, 1136, 541 * 1136.0f / 960)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "policy " << c.policy);
        PolicyView& view = m_view;
        // Reset for each case so every policy starts from the same frame.
        view.setFrameSize(1136, 640);
        view.setDesignResolutionSize(960, 640, c.policy);
        EXPECT_FLOAT_EQ(view.getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(view.getScaleY(), c.scaleY);
        EXPECT_FLOAT_EQ(view.getDesignResolutionSize().width, c.design.width);
        EXPECT_FLOAT_EQ(view.getDesignResolutionSize().height, c.design.height);
        EXPECT_NEAR(view.getViewPortRect().origin.x, c.viewport.origin.x, 1e-3);
        EXPECT_NEAR(view.getViewPortRect().origin.y, c.viewport.origin.y, 1e-3);
        EXPECT_NEAR(view.getViewPortRect().size.width, c.viewport.size.width, 1e-3);
        EXPECT_NEAR(view.getViewPortRect().size.height, c.viewport.size.height, 1e-3);
        EXPECT_TRUE(m_pDirector->getWinSize().equals(view.getDesignResolutionSize()))
            << "the director works in the design size";
    }
}

TEST_F(GXEGLViewPolicyTest, TouchesMapIntoTheDesignArea)
{
    PolicyView& view = m_view;
    // Show all leaves an 88-pixel border to the left of the design area, at scale 1.
    view.setDesignResolutionSize(960, 640, kResolutionShowAll);
    RecordingTouchDelegate delegate;
    view.setTouchDelegate(&delegate);
    int ids[] = {3};
    float xs[] = {88};
    float ys[] = {100};
    // x = 88 is the border's right edge, so (88 - 88) / 1 = 0 in design points, and y stays 100.
    view.handleTouchesBegin(1, ids, xs, ys);
    view.handleTouchesEnd(1, ids, xs, ys);
    ASSERT_EQ(delegate.calls.size(), 2u);
    ASSERT_EQ(delegate.calls[0].touches.size(), 1u);
    EXPECT_TRUE(pointIs(delegate.calls[0].touches[0].location, 0, 100)) << "the left border is outside the design area";
    // The delegate is local, so it is detached before it goes out of scope.
    view.setTouchDelegate(nullptr);
}

}  // namespace
}  // namespace gx
