#include <gtest/gtest.h>

#include <vector>

#include "extensions/studio/widgets/ListView.h"
#include "extensions/studio/widgets/ScrollInnerContainer.h"
#include "tests/widgets/ScrollTestSupport.h"

namespace gx::test {
namespace {

using ui::Layout;
using ui::ListView;
using ui::Widget;

// A vertical list 200 wide and 250 high with its lower-left corner at
// (100, 100), holding items 120 wide and 100 high, each with a touchable
// widget in its middle.
class ListViewTest : public ScrollTouchTest {
protected:
    ListView* list(int items, float margin)
    {
        ListView* view = ListView::create();
        view->setSize(GXSize(200, 250));
        view->setPosition(GXPoint(100, 100));
        view->setItemMargin(margin);
        for (int i = 0; i < items; ++i) {
            Layout* item = layoutAt(0, 0, 120, 100);
            item->addChild(touchableWidget("button", 60, 50, 40, 40));
            view->addItem(item);
        }
        view->addEventListenerListView(
            &m_events, static_cast<ui::ListViewEventSelector>(&EventCodeRecorder::onEvent<ui::ListViewEventType>));
        m_pGroup->addWidget(view);
        tick();
        return view;
    }
    static Widget* item(ListView* view, unsigned int i)
    {
        return static_cast<Widget*>(view->getItems()->objectAtIndex(i));
    }
    static float topMargin(Widget* item)
    {
        return item->getLayoutParameter(ui::kLayoutParameterLinear)->getMargin().top;
    }
};

TEST_F(ListViewTest, ItemsStackFromTheTopWithTheMarginBetweenThem)
{
    ListView* view = list(3, 10);
    // Three items of 100 and two gaps of 10.
    EXPECT_TRUE(view->getInnerContainerSize().equals(GXSize(200, 320)));
    const struct {
        unsigned int index;
        float margin, top, left;  // top and left edges in the inner container
    } rows[] = {{0, 0, 320, 40}, {1, 10, 210, 40}, {2, 10, 100, 40}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_FLOAT_EQ(topMargin(item(view, r.index)), r.margin);
        EXPECT_FLOAT_EQ(item(view, r.index)->getTopEdgeInParent(), r.top);
        EXPECT_FLOAT_EQ(item(view, r.index)->getLeftEdgeInParent(), r.left);
    }
    // The list's top shows the first item.
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getTopEdgeInParent(), 250);

    // Gravity left moves the items to the left edge at the next draw.
    view->setGravity(ui::kListViewGravityLeft);
    tick();
    EXPECT_FLOAT_EQ(item(view, 1)->getLeftEdgeInParent(), 0);

    m_pGroup->clear();
    ListView* single = list(1, 10);
    EXPECT_TRUE(single->getInnerContainerSize().equals(GXSize(200, 250))) << "raised to the view's size";
}

TEST_F(ListViewTest, OnlyVerticalAndHorizontalAreDirectionsOfAList)
{
    ListView* view = list(2, 0);
    for (int direction : {ui::kScrollViewDirNone, ui::kScrollViewDirBoth}) {
        view->setDirection(direction);
        EXPECT_EQ(view->getDirection(), ui::kScrollViewDirVertical) << direction;
        EXPECT_EQ(view->getLayoutType(), ui::kLayoutLinearVertical) << direction;
    }
    view->setDirection(ui::kScrollViewDirHorizontal);
    EXPECT_EQ(view->getDirection(), ui::kScrollViewDirHorizontal);
    EXPECT_EQ(view->getLayoutType(), ui::kLayoutLinearHorizontal);
}

TEST_F(ListViewTest, ATouchOnAWidgetInAnItemSelectsThatItem)
{
    ListView* view = list(3, 10);
    ASSERT_EQ(view->getCurSelectedIndex(), 0);
    // Item 1 spans 210 down to 110 in the inner container, which stands at
    // y = -70 in the view: on the screen, 240 down to 140; its widget is in
    // its middle.
    press(200, 190);
    EXPECT_EQ(view->getCurSelectedIndex(), 1);
    EXPECT_EQ(m_events.codes, std::vector<int>{ui::kListViewOnSelectedItemStart});
    move(201, 191);
    EXPECT_EQ(m_events.codes, std::vector<int>{ui::kListViewOnSelectedItemStart}) << "moves tell nothing";
    release(201, 191);
    EXPECT_EQ(m_events.codes, (std::vector<int>{ui::kListViewOnSelectedItemStart, ui::kListViewOnSelectedItemEnd}));
    EXPECT_EQ(view->getIndex(nullptr), -1);
    EXPECT_EQ(view->getIndex(view), -1);
}

}  // namespace
}  // namespace gx::test
