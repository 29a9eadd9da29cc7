/*
 * Drives touches through the headless GL view into a scene where a touch group lies above a layer
 * that takes every touch, and checks which widget hears each phase and in which bright state. Each
 * test builds widgets, adds them to the group, runs a frame where ordering matters, then presses,
 * moves and releases through the view's entry points. The layer's touch count is the other half of
 * every check: zero means the group claimed the touch, and one means the touch passed through it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "extensions/studio/widgets/TouchGroup.h"
#include "tests/harness/GXHeadlessHostTest.h"
#include "tests/widgets/WidgetTestSupport.h"

namespace gx::test {
namespace {

using ui::Layout;
using ui::TouchGroup;
using ui::Widget;

// A swallowing layer behind the touch group, as a screen's own layer below
// its widgets would be: it takes every touch offered to it.
class LayerBelow : public GXLayer {
public:
    static LayerBelow* create()
    {
        // Initialised before its touch settings are set, and autoreleased so the scene that adds
        // it becomes its owner.
        auto* layer = new LayerBelow();
        layer->init();
        layer->setTouchMode(kGXTouchesOneByOne);
        layer->setTouchPriority(1);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool gxTouchBegan(GXTouch*, GXEvent*) override
    {
        ++m_nTouches;
        // Returning true claims the touch, so the layer hears only touches the group did not take,
        // and counts each of them.
        return true;
    }
    int m_nTouches = 0;
};

// Touches go the whole way: the headless GL view's touch entry points, the
// dispatcher, the group, the widgets.
class TouchGroupTest : public GXHeadlessHostTest {
protected:
    void SetUp() override
    {
        GXHeadlessHostTest::SetUp();
        GXScene* scene = GXScene::create();
        m_pBelow = LayerBelow::create();
        scene->addChild(m_pBelow);
        // Added after the layer, the group is the scene's later child; the scene then runs and a
        // frame passes before any test touches it.
        m_pGroup = TouchGroup::create();
        scene->addChild(m_pGroup);
        m_pDirector->runWithScene(scene);
        tick();
    }

    // Points in design coordinates, which here are the surface's pixels, y up.
    void touch(void (GXEGLViewProtocol::*phase)(int, int[], float[], float[]), float x, float y)
    {
        // One touch with a fixed id is sent per call, so every phase of a gesture shares that id.
        int ids[] = {7};
        float xs[] = {x};
        // The view takes y downward, so flipping against 768 turns a design point at y 150 into
        // view y 618.
        float ys[] = {768.0f - y};
        (GXEGLView::sharedOpenGLView()->*phase)(1, ids, xs, ys);
    }
    void press(float x, float y) { touch(&GXEGLViewProtocol::handleTouchesBegin, x, y); }
    void move(float x, float y) { touch(&GXEGLViewProtocol::handleTouchesMove, x, y); }
    void release(float x, float y) { touch(&GXEGLViewProtocol::handleTouchesEnd, x, y); }
    void tap(float x, float y)
    {
        press(x, y);
        release(x, y);
    }

    TouchGroup* m_pGroup = nullptr;
    LayerBelow* m_pBelow = nullptr;
    // Collects the strings of every widget a test attaches it to; each loop clears it before its
    // gesture.
    TouchRecorder m_recorder;
};

struct Gesture {
    const char* what;
    std::vector<GXPoint> path;  // pressed at the first point, moved through the rest, released at the last
    // The recorder's strings expected in order, each as "name:event/bright state".
    std::vector<std::string> calls;
    bool cancelled = false;  // the system takes the touch back instead of a release
};

TEST_F(TouchGroupTest, ListenerHearsTheGestureAndTheWidgetShowsWhetherItIsPressed)
{
    // The widget covers (100, 100) to (200, 200).
    const Gesture gestures[] = {
        {"press and release inside", {{150, 150}}, {"w:0/1", "w:2/0"}},
        {"press, slide out, release outside", {{150, 150}, {300, 150}}, {"w:0/1", "w:1/0", "w:3/0"}},
        {"slide out and back, release inside",
         {{150, 150}, {300, 150}, {190, 110}},
         {"w:0/1", "w:1/0", "w:1/1", "w:2/0"}},
        {"press, then the touch is cancelled", {{150, 150}}, {"w:0/1", "w:3/0"}, true},
    };
    Widget* widget = touchableWidget("w", 150, 150, 100, 100);
    m_recorder.listenTo(widget);
    m_pGroup->addWidget(widget);
    // The below count is never reset in this loop, so a touch leaked by any gesture also fails
    // every later one.
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.what);
        m_recorder.calls.clear();
        press(g.path.front().x, g.path.front().y);
        for (size_t i = 1; i < g.path.size(); ++i) {
            move(g.path[i].x, g.path[i].y);
        }
        if (g.cancelled) {
            // A cancel goes through the view's cancel entry point at the last point, in place of
            // the release.
            touch(&GXEGLViewProtocol::handleTouchesCancel, g.path.back().x, g.path.back().y);
        } else {
            release(g.path.back().x, g.path.back().y);
        }
        // In the slide-out-and-back case the bright state drops to 0 when the touch leaves for
        // (300, 150) and returns to 1 at (190, 110), which is back inside.
        EXPECT_EQ(m_recorder.calls, g.calls);
        EXPECT_EQ(m_pBelow->m_nTouches, 0) << "the group took the touch";
    }
}

struct HitCase {
    const char* what;
    // Fills an emptied group and hooks the recorder to the widgets whose calls count.
    std::function<void(TouchGroup*, TouchRecorder*)> build;
    const char* hit;  // the name of the widget that takes a tap at (150, 150), or "" for none
};

// Attaches the recorder and hands the widget back, so one expression can make, hook and add a
// widget.
Widget* listened(Widget* widget, TouchRecorder* recorder)
{
    recorder->listenTo(widget);
    return widget;
}

TEST_F(TouchGroupTest, TapGoesToTheTopmostDeepestWidgetThatIsEnabledAndTouchable)
{
    const HitCase cases[] = {
        {"the later of two overlapping siblings",
         [](TouchGroup* group, TouchRecorder* r) {
             group->addWidget(listened(touchableWidget("first", 150, 150, 100, 100), r));
             // Centred at (160, 160), this one covers 110 to 210, so both widgets contain (150,
             // 150) and the later addition wins.
             group->addWidget(listened(touchableWidget("second", 160, 160, 100, 100), r));
         },
         "second"},
        {"the sibling above in z order, though added first",
         [](TouchGroup* group, TouchRecorder* r) {
             Widget* above = listened(touchableWidget("above", 150, 150, 100, 100), r);
             // A higher z order beats the later addition, once a frame has sorted the children.
             above->setZOrder(2);
             group->addWidget(above);
             group->addWidget(listened(touchableWidget("below", 160, 160, 100, 100), r));
         },
         "above"},
        {"a child before its parent",
         [](TouchGroup* group, TouchRecorder* r) {
             Layout* parent = layoutAt(50, 50, 200, 200);
             parent->setName("parent");
             parent->setTouchEnabled(true);
             r->listenTo(parent);
             // The layout's corner is at (50, 50), so the child centred at (100, 100) within it
             // sits at (150, 150) on screen and covers 130 to 170; both contain the tap, and only
             // the child hears it.
             parent->addChild(listened(touchableWidget("child", 100, 100, 40, 40), r));
             group->addWidget(parent);
         },
         "child"},
        {"a hidden widget",
         [](TouchGroup* group, TouchRecorder* r) {
             Widget* hidden = listened(touchableWidget("hidden", 150, 150, 100, 100), r);
             // Being invisible does not keep this widget from the tap: the case expects it to be
             // hit.
             hidden->setVisible(false);
             group->addWidget(hidden);
         },
         "hidden"},
        {"not a disabled widget but the one under it",
         [](TouchGroup* group, TouchRecorder* r) {
             group->addWidget(listened(touchableWidget("under", 150, 150, 100, 100), r));
             Widget* disabled = listened(touchableWidget("disabled", 150, 150, 100, 100), r);
             // Added later, the disabled widget would win if it were enabled; instead the tap
             // falls to the one under it.
             disabled->setEnabled(false);
             group->addWidget(disabled);
         },
         "under"},
        {"not the children of a disabled parent",
         [](TouchGroup* group, TouchRecorder* r) {
             Layout* parent = layoutAt(50, 50, 200, 200);
             parent->addChild(listened(touchableWidget("child", 100, 100, 40, 40), r));
             // Disabled after the child was added, the parent still takes the child out of hit
             // testing, and the tap reaches the layer below.
             parent->setEnabled(false);
             group->addWidget(parent);
         },
         ""},
        {"not a widget that does not take touches",
         [](TouchGroup* group, TouchRecorder* r) {
             Widget* untouchable = listened(touchableWidget("untouchable", 150, 150, 100, 100), r);
             untouchable->setTouchEnabled(false);
             group->addWidget(untouchable);
         },
         ""},
        {"not a child outside its clipping layout",
         [](TouchGroup* group, TouchRecorder* r) {
             Layout* clip = layoutAt(160, 160, 100, 100);
             clip->setClippingEnabled(true);
             // The clip covers 160 to 260, while the child centred on its corner covers 110 to 210
             // on screen, so the child holds (150, 150) where the clip does not.
             clip->addChild(listened(touchableWidget("overhanging", 0, 0, 100, 100), r));
             group->addWidget(clip);
         },
         ""},
        {"not a child outside a clipping layout further up",
         [](TouchGroup* group, TouchRecorder* r) {
             Layout* clip = layoutAt(160, 160, 100, 100);
             clip->setClippingEnabled(true);
             clip->setClippingType(ui::kLayoutClippingScissor);
             Layout* plain = layoutAt(-60, -60, 300, 300);
             // The plain layout's corner lands at 100 on screen, which puts the deep child at 140
             // to 180: over the tap, yet outside the clip's 160 to 260 two levels up.
             plain->addChild(listened(touchableWidget("deep", 60, 60, 40, 40), r));
             clip->addChild(plain);
             group->addWidget(clip);
         },
         ""},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty group, an empty recorder and a zero count on the layer
        // below.
        m_pGroup->clear();
        m_recorder.calls.clear();
        m_pBelow->m_nTouches = 0;
        c.build(m_pGroup, &m_recorder);
        // Drawing sorts the children into z order, as a frame shown before any tap does.
        tick();
        tap(150, 150);
        const std::string hit = c.hit;
        if (hit.empty()) {
            // The message is built only when the check fails, that is when calls is not empty, so
            // front() is valid whenever it runs.
            EXPECT_TRUE(m_recorder.calls.empty()) << m_recorder.calls.front();
            EXPECT_EQ(m_pBelow->m_nTouches, 1) << "an unclaimed touch reaches the layer below";
        } else {
            // Every widget of a case shares the recorder, so this proves the hit widget alone
            // heard exactly one press and one release.
            EXPECT_EQ(m_recorder.calls, (std::vector<std::string>{hit + ":0/1", hit + ":2/0"}));
            EXPECT_EQ(m_pBelow->m_nTouches, 0);
        }
    }
}

// Removes its widget from the tree as soon as the widget is pressed.
class RemovingListener : public GXObject {
public:
    void onTouch(GXObject* sender, ui::TouchEventType type)
    {
        // Records each type before acting on it, so the test can see which phases still reached
        // the widget after it was removed.
        events.push_back(type);
        if (type == ui::kTouchEventBegan) {
            // Runs inside the press dispatch, so the widget leaves the tree while the group is
            // still handling its touch.
            static_cast<Widget*>(sender)->removeFromParent();
        }
    }
    std::vector<int> events;
};

TEST_F(TouchGroupTest, AWidgetItsListenerRemovesOnPressStillHearsTheRelease)
{
    RemovingListener listener;
    Widget* widget = touchableWidget("doomed", 150, 150, 100, 100);
    widget->setTouchEventListener(&listener, static_cast<ui::TouchEventSelector>(&RemovingListener::onTouch));
    m_pGroup->addWidget(widget);
    // A frame lets the autorelease pool go: the tree holds the only reference.
    tick();
    press(150, 150);
    // The widget is already out of the tree, yet the move and release below are still expected to
    // reach its listener.
    EXPECT_EQ(m_pGroup->getRootWidget()->getChildrenCount(), 0u);
    move(155, 150);
    release(155, 150);
    EXPECT_EQ(listener.events, (std::vector<int>{ui::kTouchEventBegan, ui::kTouchEventMoved, ui::kTouchEventEnded}));

    // The group forgot it with the touch: the next tap, on nothing, is not claimed.
    tap(150, 150);
    // The count was zero before this, so this tap on the spot the widget used to cover is the
    // first to pass the group.
    EXPECT_EQ(m_pBelow->m_nTouches, 1);
}

TEST_F(TouchGroupTest, LeavingTheSceneStopsTheGroupTakingTouches)
{
    Widget* widget = touchableWidget("w", 150, 150, 100, 100);
    m_recorder.listenTo(widget);
    m_pGroup->addWidget(widget);
    // Retained so that removing the group from the scene does not free it while the test still
    // uses it; the release at the end balances this.
    m_pGroup->retain();
    m_pGroup->removeFromParent();
    // Out of the running scene, the group no longer takes touches, so a tap at the widget's centre
    // reaches the layer below.
    tap(150, 150);
    EXPECT_TRUE(m_recorder.calls.empty());
    EXPECT_EQ(m_pBelow->m_nTouches, 1);
    m_pGroup->release();
}

}  // namespace
}  // namespace gx::test
