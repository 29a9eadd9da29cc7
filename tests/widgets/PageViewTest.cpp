#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "extensions/studio/widgets/PageView.h"
#include "tests/widgets/ScrollTestSupport.h"

namespace gx::test {
namespace {

using ::testing::FloatNear;
using ::testing::Pointwise;
using ui::Layout;
using ui::PageView;
using ui::Widget;

// Page positions, compared to within a hundredth: slides add up frame steps.
#define EXPECT_PAGES_AT(actual, ...) EXPECT_THAT(actual, Pointwise(FloatNear(0.01f), std::vector<float>(__VA_ARGS__)))

// Three pages in a view 400 wide and 200 high with its lower-left corner
// at (100, 100).
class PageViewTest : public ScrollTouchTest {
protected:
    void SetUp() override
    {
        ScrollTouchTest::SetUp();
        m_pView = PageView::create();
        m_pView->setSize(GXSize(400, 200));
        m_pView->setPosition(GXPoint(100, 100));
        for (int i = 0; i < 3; ++i) {
            m_pView->addPage(layoutAt(0, 0, 50, 50));
        }
        m_pView->addEventListenerPageView(
            &m_events, static_cast<ui::PageViewEventSelector>(&EventCodeRecorder::onEvent<ui::PageViewEventType>));
        m_pGroup->addWidget(m_pView);
        // Lets the autorelease pool go: the view holds the only references to its pages.
        tick();
    }
    Widget* page(unsigned int i) { return static_cast<Widget*>(m_pView->getPages()->objectAtIndex(i)); }
    std::vector<float> pageXs()
    {
        std::vector<float> xs;
        for (unsigned int i = 0; i < m_pView->getPages()->count(); ++i) {
            xs.push_back(page(i)->getPosition().x);
        }
        return xs;
    }
    void drag(float dx)
    {
        press(300, 200);
        if (dx != 0) {
            move(300 + dx, 200);
        }
        release(300 + dx, 200);
    }

    PageView* m_pView = nullptr;
};

TEST_F(PageViewTest, PagesLieEdgeToEdgeAtTheViewsSize)
{
    EXPECT_PAGES_AT(pageXs(), {0, 400, 800});
    EXPECT_TRUE(page(2)->getSize().equals(GXSize(400, 200)));
    m_pView->addPage(static_cast<Layout*>(page(1)));
    m_pView->addPage(nullptr);
    EXPECT_EQ(m_pView->getPages()->count(), 3u) << "a page already there and null are refused";
}

TEST_F(PageViewTest, AReleaseTurnsToTheNextPageFromHalfTheWidthElseSlidesBack)
{
    const struct {
        const char* what;
        float dx;
        std::vector<float> whileHeld;  // page x positions before the release
        int page;
        bool slides;  // else the slide has no length and ends the next frame
    } cases[] = {
        {"a press without a move", 0, {0, 400, 800}, 0, false},
        {"150 to the left slides back", -150, {-150, 250, 650}, 0, true},
        {"200, half the width, turns", -200, {-200, 200, 600}, 1, true},
        {"to the right on the first page nothing moves", 100, {0, 400, 800}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pView->scrollToPage(0);
        ticks(13);
        m_events.codes.clear();
        press(300, 200);
        if (c.dx != 0) {
            move(300 + c.dx, 200);
        }
        EXPECT_PAGES_AT(pageXs(), c.whileHeld);
        release(300 + c.dx, 200);
        EXPECT_EQ(m_pView->getCurPageIndex(), c.page);
        if (!c.slides) {
            tick();
            EXPECT_EQ(m_events.codes, std::vector<int>{ui::kPageViewEventTurning}) << "the next frame";
            continue;
        }
        // The slide takes 0.2 s, 12 frames, and the turned event comes when it rests.
        ticks(11);
        EXPECT_TRUE(m_events.codes.empty());
        ticks(2);
        EXPECT_EQ(m_events.codes, std::vector<int>{ui::kPageViewEventTurning});
        EXPECT_NEAR(page(static_cast<unsigned int>(c.page))->getPosition().x, 0, 0.01);
    }
}

TEST_F(PageViewTest, OnTheLastPageALeftDragIsStoppedAtTheRightEdge)
{
    m_pView->scrollToPage(2);
    ticks(13);
    EXPECT_PAGES_AT(pageXs(), {-800, -400, 0});
    press(300, 200);
    move(100, 200);
    EXPECT_PAGES_AT(pageXs(), {-800, -400, 0});
    move(350, 200);
    EXPECT_PAGES_AT(pageXs(), {-550, -150, 250});
    release(350, 200);
    ticks(13);
    EXPECT_EQ(m_pView->getCurPageIndex(), 1);
    EXPECT_PAGES_AT(pageXs(), {-400, 0, 400});
}

TEST_F(PageViewTest, RemovingPagesClosesTheStripAroundAnIndexInRange)
{
    m_pView->scrollToPage(2);
    ticks(13);
    // The current and last page goes: its neighbour becomes current.
    m_pView->removeChild(page(2));
    EXPECT_EQ(m_pView->getCurPageIndex(), 1);
    EXPECT_PAGES_AT(pageXs(), {-400, 0});
    // Dragging reaches the new last page, not the freed one.
    drag(-100);
    ticks(13);
    EXPECT_PAGES_AT(pageXs(), {-400, 0});

    m_pView->removeChild(page(0));
    EXPECT_EQ(m_pView->getCurPageIndex(), 0);
    EXPECT_PAGES_AT(pageXs(), {0});

    m_pView->removeAllChildren();
    EXPECT_EQ(m_pView->getCurPageIndex(), 0);
    EXPECT_FALSE(m_pView->scrollPages(-50));
    drag(-300);
    ticks(13);
    m_pView->addPage(layoutAt(0, 0, 400, 200));
    EXPECT_PAGES_AT(pageXs(), {0});
}

}  // namespace
}  // namespace gx::test
