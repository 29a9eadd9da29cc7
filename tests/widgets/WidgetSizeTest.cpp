/*
 * Tests widget geometry and tree handling without drawing or touch dispatch: percent and absolute
 * sizing against a resized parent, sizes set before a widget enters a scene, ignored sizes,
 * cloning, the split between widget children and plain nodes, hit testing, enabling and the
 * finder. Every test works under one 200 x 100 layout at the origin of a running scene, so
 * positions under it are also screen positions. Float results are compared with near, which allows
 * a thousandth of a unit.
 */
#include <gtest/gtest.h>

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/WidgetFinder.h"
#include "tests/director/DirectorFixture.h"
#include "tests/widgets/WidgetTestSupport.h"

namespace gx::test {
namespace {

using ui::Layout;
using ui::Widget;

::testing::AssertionResult near(const GXPoint& seen, float x, float y)
{
    // Both coordinates must be within 1e-3, so (100.0005, 50) passes as (100, 50) while (100.002,
    // 50) fails.
    if (std::abs(seen.x - x) < 1e-3f && std::abs(seen.y - y) < 1e-3f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << seen.x << ", " << seen.y << ") is not (" << x << ", " << y << ")";
}

::testing::AssertionResult near(const GXSize& seen, float width, float height)
{
    // A size is checked as the point (width, height), sharing the tolerance and the failure
    // message.
    return near(GXPoint(seen.width, seen.height), width, height);
}

// A running scene holding a 200 x 100 layout, the parent of the widgets under test.
class WidgetSizeTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        GXScene* scene = GXScene::create();
        m_pParent = layoutAt(0, 0, 200, 100);
        scene->addChild(m_pParent);
        m_pDirector->runWithScene(scene);
        tick();
    }

    Layout* m_pParent = nullptr;
};

struct ResizeCase {
    const char* what;
    GXSize parent;
    GXSize percentChildSize;
    GXPoint percentChildPosition;
    // The absolute child's expected size and position as fractions of the parent, which change
    // with the parent while its points stay fixed.
    GXPoint absoluteChildSizePercent;
    GXPoint absoluteChildPositionPercent;
};

TEST_F(WidgetSizeTest, PercentSizesAndPositionsFollowTheParentAndAbsoluteOnesKeepTheirPoints)
{
    Widget* percent = touchableWidget("percent", 0, 0, 1, 1);
    percent->setSizeType(ui::kSizePercent);
    percent->setSizePercent(GXPoint(0.5f, 0.25f));
    percent->setPositionType(ui::kPositionPercent);
    percent->setPositionPercent(GXPoint(0.5f, 0.5f));
    Widget* absolute = touchableWidget("absolute", 50, 20, 40, 10);
    m_pParent->addChild(percent);
    m_pParent->addChild(absolute);

    // Traced for "as added": the percent child gets 0.5 of 200 by 0.25 of 100 = 100 x 25 at half
    // of each side = (100, 50), and the absolute child's 40 x 10 at (50, 20) reads as 0.2, 0.1 and
    // 0.25, 0.2 of the parent. With no width, every x fraction comes back 0.
    const ResizeCase cases[] = {
        {"as added", GXSize(200, 100), GXSize(100, 25), GXPoint(100, 50), GXPoint(0.2f, 0.1f), GXPoint(0.25f, 0.2f)},
        {"grown", GXSize(400, 200), GXSize(200, 50), GXPoint(200, 100), GXPoint(0.1f, 0.05f), GXPoint(0.125f, 0.1f)},
        {"no width", GXSize(0, 200), GXSize(0, 50), GXPoint(0, 100), GXPoint(0, 0.05f), GXPoint(0, 0)},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Resizing the parent is the only call between cases, so both children must follow from it
        // alone.
        m_pParent->setSize(c.parent);
        EXPECT_TRUE(near(percent->getSize(), c.percentChildSize.width, c.percentChildSize.height));
        EXPECT_TRUE(near(percent->getPosition(), c.percentChildPosition.x, c.percentChildPosition.y));
        EXPECT_TRUE(near(absolute->getSize(), 40, 10));
        EXPECT_TRUE(near(absolute->getPosition(), 50, 20));
        EXPECT_TRUE(near(absolute->getSizePercent(), c.absoluteChildSizePercent.x, c.absoluteChildSizePercent.y));
        EXPECT_TRUE(
            near(absolute->getPositionPercent(), c.absoluteChildPositionPercent.x, c.absoluteChildPositionPercent.y));
    }
}

TEST_F(WidgetSizeTest, APercentSizeSetBeforeEnteringTakesEffectOnEntry)
{
    Layout* outer = Layout::create();
    outer->setSizeType(ui::kSizePercent);
    outer->setSizePercent(GXPoint(0.5f, 1.0f));
    Widget* inner = touchableWidget("inner", 0, 0, 1, 1);
    inner->setSizeType(ui::kSizePercent);
    inner->setSizePercent(GXPoint(0.5f, 0.5f));
    outer->addChild(inner);
    // Before outer is added there is no parent to take percents of, so its size is 0 x 0.
    EXPECT_TRUE(near(outer->getSize(), 0, 0)) << "nothing to measure against yet";

    // The parent adapts before its children enter, so they see its new size.
    m_pParent->addChild(outer);
    // Half of 200 by all of 100 gives outer 100 x 100, and half of that gives inner 50 x 50, which
    // holds only if outer resizes before inner measures against it.
    EXPECT_TRUE(near(outer->getSize(), 100, 100));
    EXPECT_TRUE(near(inner->getSize(), 50, 50));
}

TEST_F(WidgetSizeTest, IgnoredSizeFollowsTheContentAndTheCustomSizeComesBack)
{
    Widget* widget = touchableWidget("w", 0, 0, 30, 40);
    widget->setIgnoreSize(true);
    // A plain widget has no renderer: its content is its own size.
    widget->setSize(GXSize(70, 80));
    // With the size ignored, setSize keeps 70 x 80 as the custom size while the widget reports its
    // content size of 30 x 40; clearing the flag brings the custom size back.
    EXPECT_TRUE(near(widget->getSize(), 30, 40));
    widget->setIgnoreSize(false);
    EXPECT_TRUE(near(widget->getSize(), 70, 80));
}

class CloneProbe : public GXObject {
public:
    // Counts listener calls, so the test can show that touches on the clone reach no listener.
    void onTouch(GXObject*, ui::TouchEventType) { ++calls; }
    int calls = 0;
};

TEST_F(WidgetSizeTest, CloneCopiesChildrenAndPropertiesButNotTheListenerOrExtraObject)
{
    Layout* model = layoutAt(10, 20, 120, 80);
    model->setName("model");
    model->setTag(5);
    model->setActionTag(77);
    model->setTouchEnabled(true);
    model->setBackGroundColorType(ui::kLayoutColorSolid);
    model->setBackGroundColor(_gxColor3B{1, 2, 3});
    model->setLayoutType(ui::kLayoutLinearVertical);
    model->setColor(_gxColor3B{9, 8, 7});
    model->setOpacity(99);
    model->setClippingEnabled(true);
    // Checked below to come back as a distinct object with the same relative name and margin.
    auto* parameter = ui::RelativeLayoutParameter::create();
    parameter->setRelativeName("me");
    parameter->setMargin(ui::Margin(1, 2, 3, 4));
    model->setLayoutParameter(parameter);
    CloneProbe probe;
    model->setTouchEventListener(&probe, static_cast<ui::TouchEventSelector>(&CloneProbe::onTouch));
    // The model's listener and extra object both point at a stack object; the clone is expected to
    // carry neither.
    model->setExtraObject(&probe);
    Widget* child = touchableWidget("child", 30, 30, 20, 20);
    child->addChild(touchableWidget("grandchild", 5, 5, 4, 4));
    model->addChild(child);

    auto* copy = dynamic_cast<Layout*>(model->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->getName(), "model");
    EXPECT_EQ(copy->getTag(), 5);
    EXPECT_EQ(copy->getActionTag(), 77);
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_TRUE(near(copy->getSize(), 120, 80));
    EXPECT_TRUE(near(copy->getPosition(), 10, 20));
    EXPECT_EQ(copy->getBackGroundColorType(), ui::kLayoutColorSolid);
    EXPECT_EQ(copy->getBackGroundColor().b, 3);
    EXPECT_EQ(copy->getLayoutType(), ui::kLayoutLinearVertical);
    EXPECT_EQ(copy->getColor().r, 9);
    EXPECT_EQ(copy->getOpacity(), 99);
    EXPECT_TRUE(copy->isClippingEnabled());
    auto* copiedParameter =
        dynamic_cast<ui::RelativeLayoutParameter*>(copy->getLayoutParameter(ui::kLayoutParameterRelative));
    ASSERT_NE(copiedParameter, nullptr);
    // A different pointer shows the parameter was copied rather than shared.
    EXPECT_NE(copiedParameter, parameter);
    EXPECT_STREQ(copiedParameter->getRelativeName(), "me");
    EXPECT_EQ(copiedParameter->getMargin().bottom, 4);

    Widget* copiedChild = copy->getChildByName("child");
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_NE(copiedChild, child);
    ASSERT_NE(copiedChild->getChildByName("grandchild"), nullptr);
    // Both levels of children are new objects, so the clone is deep.
    EXPECT_NE(copiedChild->getChildByName("grandchild"), child->getChildByName("grandchild"));

    EXPECT_EQ(copy->getExtraObject(), nullptr);
    GXTouch touch;
    // Given in view coordinates, y down, the touch maps to (50, 50), inside the copy's 10 to 130
    // by 20 to 100 once it sits in the parent at the origin.
    touch.setTouchInfo(0, 50, 640 - 50);
    // The copy goes into the running scene first, so its touch handling works in that scene's
    // coordinates.
    m_pParent->addChild(copy);
    // Called directly with no event; the copy claims the touch, so a listener, had it one, would
    // be called on the end.
    ASSERT_TRUE(copy->onTouchBegan(&touch, nullptr));
    copy->onTouchEnded(&touch, nullptr);
    EXPECT_EQ(probe.calls, 0) << "the clone has no listener";
    // Clears the model's pointer to the stack probe before the probe goes out of scope.
    model->setExtraObject(nullptr);
}

TEST_F(WidgetSizeTest, ChildListsKeepWidgetsApartFromPlainNodes)
{
    Widget* first = touchableWidget("twin", 0, 0, 1, 1);
    Widget* second = touchableWidget("twin", 0, 0, 1, 1);
    second->setTag(3);
    Widget* holder = touchableWidget("holder", 0, 0, 10, 10);
    holder->addChild(first);
    holder->addChild(second);
    GXNode* plain = GXNode::create();
    // A plain node tagged 3, like second, to show that the widget list and the node list are
    // searched apart.
    holder->addNode(plain, 0, 3);

    EXPECT_EQ(holder->getChildrenCount(), 2u);
    // When names repeat, getChildByName returns the first match in add order.
    EXPECT_EQ(holder->getChildByName("twin"), first) << "the first of equal names";
    EXPECT_EQ(holder->getChildByTag(3), second) << "plain nodes are not searched";
    EXPECT_EQ(holder->getNodeByTag(3), plain);
    EXPECT_EQ(holder->getChildByName("missing"), nullptr);

    // removeAllChildren empties only the widget list; the plain node keeps its parent until it is
    // removed by tag.
    holder->removeAllChildren();
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_EQ(holder->getNodes()->count(), 1u);
    EXPECT_EQ(plain->getParent(), holder) << "plain nodes stay";
    holder->removeNodeByTag(3);
    EXPECT_EQ(plain->getParent(), nullptr);
}

struct HitPoint {
    GXPoint point;
    bool inside;
};

TEST_F(WidgetSizeTest, HitTestsTakeTheRectangleEdgesIncludedAndLayoutsStartAtTheirCorner)
{
    // Both cover (100, 100) to (200, 200) on screen, the parent being at the origin.
    Widget* widget = touchableWidget("centred", 150, 150, 100, 100);
    // A layout is placed by its corner, so only after its anchor moves to the middle does it cover
    // 100 to 200, like the widget centred at the same point.
    Layout* layout = layoutAt(150, 150, 100, 100);
    layout->setAnchorPoint(GXPoint(0.5f, 0.5f));
    m_pParent->addChild(widget);
    m_pParent->addChild(layout);
    // Edges count as inside: 100 and 200 on either axis hit, while half a unit past an edge, as at
    // 99.5 or 200.5, misses.
    const HitPoint points[] = {
        {{150, 150}, true},    {{100, 100}, true},     {{200, 200}, true},  {{100, 200}, true},
        {{99.5f, 150}, false}, {{150, 200.5f}, false}, {{250, 250}, false}, {{50, 50}, false},
    };
    for (const HitPoint& p : points) {
        SCOPED_TRACE(testing::Message() << "(" << p.point.x << ", " << p.point.y << ")");
        EXPECT_EQ(widget->hitTest(p.point), p.inside);
        EXPECT_EQ(layout->hitTest(p.point), p.inside);
    }
}

TEST_F(WidgetSizeTest, DisablingAParentDisablesItsWholeSubtree)
{
    Widget* child = touchableWidget("child", 0, 0, 1, 1);
    Widget* grandchild = touchableWidget("grandchild", 0, 0, 1, 1);
    child->addChild(grandchild);
    m_pParent->addChild(child);
    // Only the parent is disabled; the checks show the flag reaching a child and a grandchild it
    // was never set on.
    m_pParent->setEnabled(false);
    EXPECT_FALSE(child->isEnabled());
    EXPECT_FALSE(grandchild->isEnabled());
}

TEST_F(WidgetSizeTest, FinderSearchesByRelativeNameAmongChildrenAndByActionTagDepthFirst)
{
    Widget* a = touchableWidget("a", 0, 0, 1, 1);
    Widget* a1 = touchableWidget("a1", 0, 0, 1, 1);
    Widget* b = touchableWidget("b", 0, 0, 1, 1);
    a->addChild(a1);
    m_pParent->addChild(a);
    m_pParent->addChild(b);
    a1->setActionTag(4);
    b->setActionTag(4);
    // The root carries its own action tag, so a search from it can return the root itself.
    m_pParent->setActionTag(9);
    auto* named = ui::RelativeLayoutParameter::create();
    named->setRelativeName("b");
    b->setLayoutParameter(named);
    auto* deepNamed = ui::RelativeLayoutParameter::create();
    deepNamed->setRelativeName("deep");
    a1->setLayoutParameter(deepNamed);

    EXPECT_EQ(ui::WidgetFinder::findByActionTag(m_pParent, 9), m_pParent);
    // a1 sits under a, which was added before b, so a depth-first walk meets a1 before b although
    // both carry tag 4.
    EXPECT_EQ(ui::WidgetFinder::findByActionTag(m_pParent, 4), a1) << "depth first, in list order";
    EXPECT_EQ(ui::WidgetFinder::findByActionTag(m_pParent, 5), nullptr);
    // A null root gives null rather than a failure, for both searches.
    EXPECT_EQ(ui::WidgetFinder::findByActionTag(nullptr, 4), nullptr);
    EXPECT_EQ(ui::WidgetFinder::findChildByRelativeName(m_pParent, "b"), b);
    // Only direct children are compared by relative name, so a1's name "deep" is not found from
    // the root.
    EXPECT_EQ(ui::WidgetFinder::findChildByRelativeName(m_pParent, "deep"), nullptr)
        << "grandchildren are not searched";
    EXPECT_EQ(ui::WidgetFinder::findChildByRelativeName(nullptr, "b"), nullptr);
}

}  // namespace
}  // namespace gx::test
