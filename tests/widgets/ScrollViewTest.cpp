/*
 * Tests a scroll view through simulated touches, timed frames and direct calls, checking where its
 * inner container lies and which events its listener receives. The fixture's view helper builds,
 * positions and sizes a view, hooks it to the shared recorder and runs a frame before clearing the
 * codes, so setup events never reach a test. top and left read the content's edges in the view's
 * coordinates, where 0 is the view's left edge and its height is its top. Tests cover factory
 * creation, bouncing, inertial glide, timed scrolling, content sizing and how a child loses a
 * press to the scroll.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/ListView.h"
#include "extensions/studio/widgets/PageView.h"
#include "extensions/studio/widgets/ScrollInnerContainer.h"
#include "extensions/studio/widgets/ScrollView.h"
#include "tests/widgets/ScrollTestSupport.h"

namespace gx::test {
namespace {

using ui::ScrollView;

// A view of the given size with its lower-left corner at (100, 100).
class ScrollViewTest : public ScrollTouchTest {
protected:
    ScrollView* view(int direction, const GXSize& size, const GXSize& content)
    {
        ScrollView* scroll = ScrollView::create();
        scroll->setSize(size);
        scroll->setPosition(GXPoint(100, 100));
        scroll->setDirection(direction);
        scroll->setInnerContainerSize(content);
        scroll->addEventListenerScrollView(
            &m_events, static_cast<ui::ScrollViewEventSelector>(&EventCodeRecorder::onEvent<ui::ScrollViewEventType>));
        m_pGroup->addWidget(scroll);
        tick();
        // The frame just run may send events of its own; clearing here leaves only those caused by
        // the test.
        m_events.codes.clear();
        return scroll;
    }
    static float top(ScrollView* scroll) { return scroll->getInnerContainer()->getTopEdgeInParent(); }
    static float left(ScrollView* scroll) { return scroll->getInnerContainer()->getLeftEdgeInParent(); }
};

TEST_F(ScrollViewTest, EachScrollingViewIsMadeByItsClassName)
{
    for (const char* name : {"ScrollView", "ListView", "PageView"}) {
        auto* widget = dynamic_cast<ui::Widget*>(extension::ObjectFactory::sharedFactory()->createObjectByName(name));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->getDescription(), name);
        auto* layout = static_cast<ui::Layout*>(widget);
        // Each scrolling class is expected to come from the factory with clipping and touch
        // already on.
        EXPECT_TRUE(layout->isClippingEnabled()) << name;
        EXPECT_TRUE(layout->isTouchEnabled()) << name;
    }
}

TEST_F(ScrollViewTest, DraggingDownAtTheTopIsStoppedOrStretchedAThirdThenSpringsBack)
{
    // A vertical view 300 high over content 900 high, at its top: the
    // content's top edge is on the view's top (y 400 on the screen).
    const struct {
        const char* what;
        bool bounce;
        std::vector<float> topAfterEachMove;
    } cases[] = {
        {"without bounce nothing moves", false, {300, 300, 300}},
        {"with bounce the top edge goes down to 200 and no further", true, {250, 200, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pGroup->clear();
        // A vertical view at its top, with the content's top edge level with the view's top at
        // 300.
        ScrollView* scroll = view(ui::kScrollViewDirVertical, GXSize(200, 300), GXSize(200, 900));
        scroll->setBounceEnabled(c.bounce);
        ASSERT_FLOAT_EQ(top(scroll), 300);
        press(200, 350);
        for (size_t i = 0; i < c.topAfterEachMove.size(); ++i) {
            m_events.codes.clear();
            // The finger goes down 50 points per move, to y 300, 250 and 200.
            move(200, 300 - 50.0f * static_cast<float>(i));
            EXPECT_FLOAT_EQ(top(scroll), c.topAfterEachMove[i]) << "move " << i;
            // Once the content is held at or past the top, each move also sends the scroll-to-top
            // code; only the first stretched move with bounce sends scrolling alone.
            if (!c.bounce || i > 0) {
                EXPECT_EQ(m_events.codes,
                          (std::vector<int>{ui::kScrollViewEventScrolling, ui::kScrollViewEventScrollToTop}));
            } else {
                EXPECT_EQ(m_events.codes, std::vector<int>{ui::kScrollViewEventScrolling});
            }
        }
        m_events.codes.clear();
        release(200, 250);
        if (!c.bounce) {
            EXPECT_FALSE(scroll->isBouncing());
            continue;
        }
        // 100 points back at a constant speed over 0.2 s (12 frames).
        ASSERT_TRUE(scroll->isBouncing());
        ticks(6);
        // Halfway through 12 frames of constant speed the edge has come back 50 of its 100 points.
        EXPECT_NEAR(top(scroll), 250, 0.05);
        ticks(5);
        EXPECT_TRUE(scroll->isBouncing());
        ticks(2);
        EXPECT_FALSE(scroll->isBouncing());
        EXPECT_FLOAT_EQ(top(scroll), 300);
        // Release sends scroll-to-top and then, when the bounce ends, bounce-top.
        EXPECT_EQ(m_events.codes, (std::vector<int>{ui::kScrollViewEventScrollToTop, ui::kScrollViewEventBounceTop}));
    }
}

TEST_F(ScrollViewTest, AQuickDragGlidesOnDeceleratingFromAtMostAThousandPointsASecond)
{
    const struct {
        const char* what;
        bool inertia;
        int framesPerMove;  // frames held before each of the six moves of 100 points
        float firstFrame, glide;
    } cases[] = {
        {"released before a frame passed: a tap, no glide", true, 0, 0, 0},
        {"inertia off", false, 3, 0, 0},
        // 600 points in 0.3 s is 2000 a second, capped at 1000; decelerating
        // at 1000 it stops after a second, the frame reaching zero adding nothing.
        {"600 points over 0.3 s", true, 3, 1000.0f / 60 - 500.0f / 3600, 1000.0f * 59 / 60 - 500.0f * 59 * 59 / 3600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pGroup->clear();
        ScrollView* scroll = view(ui::kScrollViewDirVertical, GXSize(200, 300), GXSize(200, 3000));
        scroll->setInertiaScrollEnabled(c.inertia);
        press(200, 110);
        for (int i = 1; i <= 6; ++i) {
            // With zero frames every move happens in the same instant, so the release measures no
            // speed and the touch behaves as a tap.
            ticks(c.framesPerMove);
            // Six moves of 100 take the finger from y 110 to 710 and the content's top from 300 to
            // 900.
            move(200, 110 + 100.0f * static_cast<float>(i));
        }
        release(200, 710);
        const float releasedAt = top(scroll);
        EXPECT_FLOAT_EQ(releasedAt, 900) << "the content followed the finger";
        tick();
        // The first frame starting at 1000 a second and slowing at 1000 a second squared covers
        // 1000/60 - 500/3600, about 16.53 points.
        EXPECT_NEAR(top(scroll) - releasedAt, c.firstFrame, 0.01);
        // Seventy frames is more than the 60 the glide needs to end.
        ticks(70);
        EXPECT_NEAR(top(scroll) - releasedAt, c.glide, 0.05);
        // The glide is bounded by the capped speed: at the uncapped 2000 it would pass 500.
        EXPECT_LT(top(scroll) - releasedAt, 500);
        EXPECT_FALSE(scroll->isAutoScrolling());
    }
}

TEST_F(ScrollViewTest, TimedScrollEndsAtItsDestination)
{
    // Content 1000 wide in a view 400 wide: 50 percent is x = -300.
    const struct {
        const char* what;
        float time;
        bool attenuated;
        int frames;
        float low, high;  // where the content's left edge is after that many frames
    } cases[] = {
        {"constant speed: halfway after half the time", 0.1f, false, 3, -150.05f, -149.95f},
        {"constant speed: stops exactly there", 0.1f, false, 8, -300, -300},
        {"decelerating: at or a little short of it after 0.1 s", 0.1f, true, 8, -300, -290},
        {"no time: there at once", 0, false, 0, -300, -300},
        {"no time, decelerating: there at once", -1, true, 0, -300, -300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pGroup->clear();
        ScrollView* scroll = view(ui::kScrollViewDirHorizontal, GXSize(400, 200), GXSize(1000, 200));
        // Content 1000 wide in a view 400 wide leaves 600 to scroll; 50 percent puts the left edge
        // at -300.
        scroll->scrollToPercentHorizontal(50, c.time, c.attenuated);
        // A time of 0.1 s is 6 frames, so 3 frames is halfway and 8 are past the end.
        ticks(c.frames);
        EXPECT_GE(left(scroll), c.low);
        EXPECT_LE(left(scroll), c.high);
        // A horizontal scroll leaves the vertical position at 0.
        EXPECT_FLOAT_EQ(scroll->getInnerContainer()->getPosition().y, 0);
        if (c.frames > 3) {
            EXPECT_FALSE(scroll->isAutoScrolling());
        }
    }
    // The last child of the root is the view from the last case in the loop.
    ScrollView* scroll = static_cast<ScrollView*>(m_pGroup->getRootWidget()->getChildren()->lastObject());
    scroll->jumpToLeft();
    EXPECT_FLOAT_EQ(left(scroll), 0);
}

TEST_F(ScrollViewTest, ContentIsNeverSmallerThanTheViewAndGrowsKeepingItsTopEdge)
{
    ScrollView* scroll = view(ui::kScrollViewDirVertical, GXSize(200, 300), GXSize(100, 100));
    // Content smaller than the view is enlarged to the view's 200 x 300.
    EXPECT_TRUE(scroll->getInnerContainerSize().equals(GXSize(200, 300)));
    EXPECT_FLOAT_EQ(top(scroll), 300);

    scroll->setInnerContainerSize(GXSize(200, 900));
    EXPECT_FLOAT_EQ(top(scroll), 300);
    scroll->scrollChildren(0, 100);
    EXPECT_FLOAT_EQ(top(scroll), 400);
    // Growing from 900 to 1200 keeps the top at 400, so the bottom goes from -500 to 400 - 1200 =
    // -800.
    scroll->setInnerContainerSize(GXSize(200, 1200));
    EXPECT_FLOAT_EQ(top(scroll), 400) << "the part in view stays in view";
    EXPECT_FLOAT_EQ(scroll->getInnerContainer()->getBottomEdgeInParent(), -800);

    // The view's percent-sized children measure against the window, not the content.
    ui::Widget* child = touchableWidget("half", 0, 0, 10, 10);
    child->setSizeType(ui::kSizePercent);
    child->setSizePercent(GXPoint(0.5f, 0.5f));
    scroll->addChild(child);
    tick();
    // Half of the view's 200 x 300 is 100 x 150, whatever the content's size.
    EXPECT_TRUE(child->getSize().equals(GXSize(100, 150)));
}

TEST_F(ScrollViewTest, AChildDraggedFurtherThanFivePointsLosesItsPressToTheScroll)
{
    const struct {
        float drag;
        std::vector<std::string> calls;
        float scrolled;
    } cases[] = {
        {0, {"child:0/1", "child:2/0"}, 0},
        // Five points, less the hundred-thousandth the view's mapping of touches may add.
        {4.99f, {"child:0/1", "child:1/1", "child:2/0"}, 0},
        {20, {"child:0/1", "child:1/0", "child:3/0"}, 20},
    };
    TouchRecorder recorder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drag);
        m_pGroup->clear();
        recorder.calls.clear();
        ScrollView* scroll = view(ui::kScrollViewDirVertical, GXSize(200, 300), GXSize(200, 900));
        // Centred at (100, 750) of the content, which shows it at (200, 250) on the screen.
        ui::Widget* child = touchableWidget("child", 100, 750, 100, 100);
        recorder.listenTo(child);
        scroll->addChild(child);
        tick();
        press(200, 250);
        if (c.drag > 0) {
            // A drag of 4.99 stays under the five-point threshold, so the child keeps its press;
            // 20 goes past it and the scroll takes over.
            move(200, 250 + c.drag);
        }
        release(200, 250 + c.drag);
        EXPECT_EQ(recorder.calls, c.calls);
        // Only a drag taken over by the scroll moves the content, by the full drag.
        EXPECT_FLOAT_EQ(top(scroll), 300 + c.scrolled);
    }
}

}  // namespace
}  // namespace gx::test
