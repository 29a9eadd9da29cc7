/*
 * Checks where layouts put their children: linear stacking with margins and gravity, relative
 * alignment to the parent or to a named sibling, children whose relative target cannot be placed,
 * and the absolute type. It also checks how layout parameters clone, copy and attach to widgets.
 * Each test builds a layout with layoutAt and adds sized children, then sets their parameters
 * through linearOf or relativeOf. It runs doLayout or draws a frame and compares positions with
 * at.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "extensions/studio/widgets/Layout.h"
#include "tests/director/DirectorFixture.h"
#include "tests/widgets/WidgetTestSupport.h"

namespace gx::test {
namespace {

using ui::Layout;
using ui::Margin;
using ui::Widget;

::testing::AssertionResult at(Widget* widget, float x, float y)
{
    // Passes when both coordinates are within 1e-3 of those expected; on failure it names the
    // widget and shows both positions.
    const GXPoint& seen = widget->getPosition();
    if (std::abs(seen.x - x) < 1e-3f && std::abs(seen.y - y) < 1e-3f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << widget->getName() << " at (" << seen.x << ", " << seen.y << "), not (" << x
                                         << ", " << y << ")";
}

Widget* sized(const char* name, float width, float height, const GXPoint& anchor)
{
    // A touchable widget of the given size at (0, 0) with the given anchor, so each position
    // checked is its anchor point's.
    Widget* widget = touchableWidget(name, 0, 0, width, height);
    widget->setAnchorPoint(anchor);
    return widget;
}

ui::LinearLayoutParameter* linearOf(Widget* widget)
{
    // dynamic_cast yields null when the widget holds no parameter of that kind, which the tests
    // assert on.
    return dynamic_cast<ui::LinearLayoutParameter*>(widget->getLayoutParameter(ui::kLayoutParameterLinear));
}

ui::RelativeLayoutParameter* relativeOf(Widget* widget)
{
    return dynamic_cast<ui::RelativeLayoutParameter*>(widget->getLayoutParameter(ui::kLayoutParameterRelative));
}

class LayoutPlacementTest : public DirectorTest {};

TEST_F(LayoutPlacementTest, VerticalLayoutStacksChildrenDownFromTheTopWhenItDraws)
{
    GXScene* scene = GXScene::create();
    Layout* layout = layoutAt(0, 0, 100, 100);
    layout->setLayoutType(ui::kLayoutLinearVertical);
    Widget* children[] = {sized("ten", 10, 10, GXPointZero), sized("twenty", 10, 20, GXPointZero),
                          sized("thirty", 10, 30, GXPointZero)};
    for (Widget* child : children) {
        layout->addChild(child);
        // Adding a child to a linear layout attaches a linear parameter with no gravity.
        ASSERT_NE(linearOf(child), nullptr) << "a child of a linear layout gets a linear parameter";
        EXPECT_EQ(linearOf(child)->getGravity(), ui::kLinearGravityNone);
    }
    scene->addChild(layout);
    // Children are placed when the scene draws, so positions are checked after tick, not right
    // after addChild.
    m_pDirector->runWithScene(scene);
    tick();
    // Anchored at the lower left in a 100-high layout: 100 - 10 = 90, then 90 - 20 = 70, then 70 -
    // 30 = 40.
    EXPECT_TRUE(at(children[0], 0, 90));
    EXPECT_TRUE(at(children[1], 0, 70));
    EXPECT_TRUE(at(children[2], 0, 40));

    // A margin alone marks nothing dirty; the next change to the layout places again.
    linearOf(children[0])->setMargin(Margin(5, 6, 0, 4));
    // The margin (left 5, top 6, bottom 4) moves nothing yet; after the resize to 200 high: 5
    // across, 200 - 6 - 10 = 184, then 184 - 4 - 20 = 160 for the next child and 160 - 30 = 130.
    tick();
    EXPECT_TRUE(at(children[0], 0, 90));
    layout->setSize(GXSize(100, 200));
    tick();
    EXPECT_TRUE(at(children[0], 5, 184));
    EXPECT_TRUE(at(children[1], 0, 160));
    EXPECT_TRUE(at(children[2], 0, 130));
}

// One gravity case: the layout type, the child's gravity and the child's expected position.
struct GravityCase {
    int layoutType;
    int gravity;
    GXPoint expected;
};

TEST_F(LayoutPlacementTest, GravityPlacesAcrossTheLayoutDirection)
{
    // A 40 x 20 child anchored at its centre, in a 200 x 100 layout, margins
    // (1, 2, 3, 4); across the direction the margin on the left and top
    // applies whatever the gravity.
    const GravityCase cases[] = {
        {ui::kLayoutLinearVertical, ui::kLinearGravityNone, {21, 88}},
        {ui::kLayoutLinearVertical, ui::kLinearGravityLeft, {21, 88}},
        {ui::kLayoutLinearVertical, ui::kLinearGravityTop, {21, 88}},
        {ui::kLayoutLinearVertical, ui::kLinearGravityBottom, {21, 88}},
        {ui::kLayoutLinearVertical, ui::kLinearGravityCenterVertical, {21, 88}},
        {ui::kLayoutLinearVertical, ui::kLinearGravityRight, {181, 88}},
        {ui::kLayoutLinearVertical, ui::kLinearGravityCenterHorizontal, {101, 88}},
        {ui::kLayoutLinearHorizontal, ui::kLinearGravityNone, {21, 88}},
        {ui::kLayoutLinearHorizontal, ui::kLinearGravityLeft, {21, 88}},
        {ui::kLayoutLinearHorizontal, ui::kLinearGravityTop, {21, 88}},
        {ui::kLayoutLinearHorizontal, ui::kLinearGravityRight, {21, 88}},
        {ui::kLayoutLinearHorizontal, ui::kLinearGravityCenterHorizontal, {21, 88}},
        {ui::kLayoutLinearHorizontal, ui::kLinearGravityBottom, {21, 8}},
        {ui::kLayoutLinearHorizontal, ui::kLinearGravityCenterVertical, {21, 48}},
    };
    for (const GravityCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout type " << c.layoutType << ", gravity " << c.gravity);
        Layout* layout = layoutAt(0, 0, 200, 100);
        layout->setLayoutType(c.layoutType);
        Widget* child = sized("child", 40, 20, GXPoint(0.5f, 0.5f));
        layout->addChild(child);
        linearOf(child)->setGravity(c.gravity);
        linearOf(child)->setMargin(Margin(1, 2, 3, 4));
        // doLayout places the child at once, with no frame drawn.
        layout->doLayout();
        EXPECT_TRUE(at(child, c.expected.x, c.expected.y));
    }
}

TEST_F(LayoutPlacementTest, HorizontalLayoutRunsLeftToRightKeepingRightMargins)
{
    Layout* layout = layoutAt(0, 0, 300, 100);
    layout->setLayoutType(ui::kLayoutLinearHorizontal);
    Widget* first = sized("first", 50, 10, GXPointZero);
    Widget* second = sized("second", 30, 10, GXPointZero);
    layout->addChild(first);
    layout->addChild(second);
    linearOf(first)->setMargin(Margin(2, 0, 8, 0));
    // The first child sits at its left margin, x 2, with its top at the layout's: 100 - 10 = 90;
    // the second starts after that width and right margin: 2 + 50 + 8 = 60.
    layout->doLayout();
    EXPECT_TRUE(at(first, 2, 90));
    EXPECT_TRUE(at(second, 60, 90));
}

struct AlignCase {
    int align;
    GXPoint expected;
};

TEST_F(LayoutPlacementTest, RelativeAlignsPlaceAgainstTheLayoutOrASiblingWithTheirMargins)
{
    // A 400 x 300 layout. The sibling "S", 100 x 50 anchored at its
    // lower-left corner, is centred: it spans x 150 to 250 and y 125 to 175.
    // The child is 40 x 20, anchored at its centre, with margins left 1,
    // top 2, right 3, bottom 4. It comes before the sibling, so placing it
    // against the sibling waits for a second pass.
    const AlignCase cases[] = {
        {0, {21, 288}},   {1, {21, 288}},   {2, {200, 288}},  {3, {377, 288}},  {4, {21, 150}},   {5, {200, 150}},
        {6, {377, 150}},  {7, {21, 14}},    {8, {200, 14}},   {9, {377, 14}},   {10, {171, 189}}, {11, {200, 189}},
        {12, {227, 189}}, {13, {127, 163}}, {14, {127, 150}}, {15, {127, 139}}, {16, {271, 163}}, {17, {271, 150}},
        {18, {271, 139}}, {19, {171, 113}}, {20, {200, 113}}, {21, {227, 113}},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "align " << c.align);
        Layout* layout = layoutAt(0, 0, 400, 300);
        layout->setLayoutType(ui::kLayoutRelative);
        Widget* child = sized("child", 40, 20, GXPoint(0.5f, 0.5f));
        Widget* sibling = sized("sibling", 100, 50, GXPointZero);
        layout->addChild(child);
        layout->addChild(sibling);
        relativeOf(child)->setAlign(c.align);
        // The target is the relative name "S", which only the sibling's parameter carries, not the
        // widget name "sibling".
        relativeOf(child)->setRelativeToName("S");
        relativeOf(child)->setMargin(Margin(1, 2, 3, 4));
        relativeOf(sibling)->setAlign(ui::kRelativeAlignParentCenter);
        relativeOf(sibling)->setRelativeName("S");
        layout->doLayout();
        // Centred in the parent: (400 - 100) / 2 = 150 and (300 - 50) / 2 = 125.
        EXPECT_TRUE(at(sibling, 150, 125));
        EXPECT_TRUE(at(child, c.expected.x, c.expected.y));
    }
}

TEST_F(LayoutPlacementTest, RelativeChildrenWaitingOnEachOtherKeepTheirPositions)
{
    Layout* layout = layoutAt(0, 0, 400, 300);
    layout->setLayoutType(ui::kLayoutRelative);
    Widget* a = sized("a", 10, 10, GXPointZero);
    Widget* b = sized("b", 10, 10, GXPointZero);
    Widget* self = sized("self", 10, 10, GXPointZero);
    Widget* lost = sized("lost", 10, 10, GXPointZero);
    Widget* free = sized("free", 10, 10, GXPointZero);
    for (Widget* w : {a, b, self, lost, free}) {
        layout->addChild(w);
        // Every child starts at (33, 44), so a child left unplaced still shows that position.
        w->setPosition(GXPoint(33, 44));
    }
    // A and B target each other and SELF targets itself, so none of them can be placed and all
    // three keep (33, 44).
    relativeOf(a)->setRelativeName("A");
    relativeOf(a)->setRelativeToName("B");
    relativeOf(a)->setAlign(ui::kRelativeLocationAboveLeftAlign);
    relativeOf(b)->setRelativeName("B");
    relativeOf(b)->setRelativeToName("A");
    relativeOf(b)->setAlign(ui::kRelativeLocationBelowLeftAlign);
    relativeOf(self)->setRelativeName("SELF");
    relativeOf(self)->setRelativeToName("SELF");
    relativeOf(self)->setAlign(ui::kRelativeLocationRightOfCenter);
    relativeOf(lost)->setRelativeToName("nobody");
    relativeOf(lost)->setAlign(ui::kRelativeLocationLeftOfTopAlign);
    relativeOf(lost)->setMargin(Margin(1, 2, 3, 4));
    // With no target name it is placed against the parent, at 400 - 10 = 390 across and 0 up.
    relativeOf(free)->setAlign(ui::kRelativeAlignParentRightBottom);
    layout->doLayout();

    EXPECT_TRUE(at(a, 33, 44));
    EXPECT_TRUE(at(b, 33, 44));
    EXPECT_TRUE(at(self, 33, 44));
    EXPECT_TRUE(at(lost, -3, -2)) << "a missing sibling gives (0, 0) and the margin";
    EXPECT_TRUE(at(free, 390, 0));
}

TEST_F(LayoutPlacementTest, AbsoluteLayoutMovesNothingAndSwitchingTypeAddsTheMissingParameter)
{
    Layout* layout = layoutAt(0, 0, 100, 100);
    Widget* child = sized("child", 10, 10, GXPointZero);
    child->setPosition(GXPoint(7, 8));
    layout->addChild(child);
    layout->doLayout();
    EXPECT_TRUE(at(child, 7, 8));
    // An absolute layout attaches no parameter of either kind.
    EXPECT_EQ(child->getLayoutParameter(ui::kLayoutParameterLinear), nullptr);
    EXPECT_EQ(child->getLayoutParameter(ui::kLayoutParameterRelative), nullptr);

    layout->setLayoutType(ui::kLayoutRelative);
    ASSERT_NE(relativeOf(child), nullptr);
    EXPECT_EQ(relativeOf(child)->getAlign(), ui::kRelativeAlignNone);
    // Align none puts the 10 x 10 child at the top left: 0 across, 100 - 10 = 90 up.
    layout->doLayout();
    EXPECT_TRUE(at(child, 0, 90)) << "align 0 is the top left corner";
}

TEST(LayoutParameterTest, ClonesCopyTheirOwnKindAndOnlyTheMarginAcrossKinds)
{
    auto* relative = ui::RelativeLayoutParameter::create();
    relative->setAlign(ui::kRelativeLocationBelowCenter);
    relative->setRelativeName("me");
    relative->setRelativeToName("you");
    relative->setMargin(Margin(1, 2, 3, 4));
    // Set by hand to show that the clone starts with it false again.
    relative->m_bPut = true;
    auto* copy = dynamic_cast<ui::RelativeLayoutParameter*>(relative->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getAlign(), ui::kRelativeLocationBelowCenter);
    EXPECT_STREQ(copy->getRelativeName(), "me");
    EXPECT_STREQ(copy->getRelativeToName(), "you");
    EXPECT_EQ(copy->getMargin().right, 3);
    EXPECT_FALSE(copy->m_bPut);

    auto* linear = ui::LinearLayoutParameter::create();
    linear->setGravity(ui::kLinearGravityRight);
    linear->setMargin(Margin(5, 6, 7, 8));
    auto* target = ui::RelativeLayoutParameter::create();
    target->setRelativeName("kept");
    // Copying across kinds takes only the margin; the target keeps its own relative name and kind.
    target->copyFrom(linear);
    EXPECT_EQ(target->getMargin().left, 5);
    EXPECT_STREQ(target->getRelativeName(), "kept");
    EXPECT_EQ(target->getLayoutType(), ui::kLayoutParameterRelative);

    // A widget holds one parameter of each kind.
    Widget* widget = Widget::create();
    // Setting a second linear parameter replaces the first, and setting null leaves the current
    // linear one in place.
    widget->setLayoutParameter(linear);
    widget->setLayoutParameter(ui::LinearLayoutParameter::create());
    EXPECT_NE(widget->getLayoutParameter(ui::kLayoutParameterLinear), linear);
    widget->setLayoutParameter(nullptr);
    EXPECT_NE(widget->getLayoutParameter(ui::kLayoutParameterLinear), nullptr);
}

}  // namespace
}  // namespace gx::test
