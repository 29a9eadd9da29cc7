/*
 * Tests how GXLayer registers with the touch, keypad and accelerometer dispatchers. The fixture
 * feeds touches straight into the director's touch dispatcher. TouchLayer and TouchProbe append
 * their calls to one shared journal, so each test can check which delegates heard a touch and in
 * what order. Layers added to a scene register only once the scene is running, so most tests build
 * the scene, run it with one tick and only then send. Probes made by the fixture stay registered
 * as plain delegates beside the layers and are released after the director's teardown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/GXArray.h"
#include "engine/keypad_dispatcher/GXKeypadDispatcher.h"
#include "engine/platform/linux/AccelerometerDispatcher.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "tests/director/DirectorFixture.h"
#include "tests/layers_scenes_transitions_nodes/TouchLayer.h"
#include "tests/touch_dispatcher/TouchProbe.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace gx::test {
namespace {

class LayerTouchTest : public DirectorTest {
protected:
    void TearDown() override
    {
        DirectorTest::TearDown();
        // The fixture holds the only reference it took to each probe and drops it after the base
        // teardown.
        for (GXObject* object : m_owned) {
            object->release();
        }
    }

    GXTouchDispatcher* dispatcher() { return m_pDirector->getTouchDispatcher(); }

    TouchLayer* layer(const std::string& name, int mode, bool claims = false)
    {
        return TouchLayer::create(name, &journal, mode, claims);
    }

    TouchProbe* probe(const std::string& name)
    {
        // Made with new and kept in m_owned, so TearDown can release it.
        auto* p = new TouchProbe(name, &journal, false);
        m_owned.push_back(p);
        return p;
    }

    // Runs the scene and lets the director start it.
    void run(GXScene* scene)
    {
        m_pDirector->runWithScene(scene);
        tick();
    }

    // Finger ids let a test tell its sends apart in probe entries such as "probe:began:2".
    void send(TouchFeeder::Phase phase, unsigned int finger = 0) { m_feeder.send(dispatcher(), phase, finger); }

    std::vector<std::string> journal;

private:
    TouchFeeder m_feeder;
    std::vector<GXObject*> m_owned;
};

TEST_F(LayerTouchTest, ChildLayerIsServedBeforeItsParentAtEqualPriority)
{
    GXScene* scene = GXScene::create();
    TouchLayer* parent = layer("parent", kGXTouchesOneByOne);
    parent->addChild(layer("child", kGXTouchesOneByOne));
    scene->addChild(parent);
    run(scene);

    // Parent and child share the default priority, yet the journal must show the child first.
    send(&GXTouchDispatcher::touchesBegan);
    EXPECT_THAT(journal, ElementsAre("child.began", "parent.began"));
}

TEST_F(LayerTouchTest, AllAtOnceLayerRegistersAsStandardDelegateAtPriorityZero)
{
    // The probes sit at -1 and 1. The layer's own priority of -5 is not used in all-at-once mode,
    // so it registers at 0, between them.
    dispatcher()->addStandardDelegate(probe("before"), -1);
    dispatcher()->addStandardDelegate(probe("after"), 1);
    GXScene* scene = GXScene::create();
    TouchLayer* standard = layer("layer", kGXTouchesAllAtOnce);
    standard->setTouchPriority(-5);
    scene->addChild(standard);
    run(scene);

    send(&GXTouchDispatcher::touchesBegan);
    EXPECT_THAT(journal, ElementsAre("before:begans:1", "layer.touchesBegan", "after:begans:1"));
}

TEST_F(LayerTouchTest, OneByOneLayerSwallowsAtItsTouchPriority)
{
    dispatcher()->addTargetedDelegate(probe("behind"), 0, false);
    GXScene* scene = GXScene::create();
    // The layer claims the touch at priority -1, ahead of the probe at 0, so the probe hears
    // neither began nor ended.
    TouchLayer* front = layer("front", kGXTouchesOneByOne, true);
    front->setTouchPriority(-1);
    scene->addChild(front);
    run(scene);

    send(&GXTouchDispatcher::touchesBegan);
    send(&GXTouchDispatcher::touchesEnded);
    EXPECT_THAT(journal, ElementsAre("front.began", "front.ended"));
}

TEST_F(LayerTouchTest, RegistrationFollowsTheRunningState)
{
    GXScene* scene = GXScene::create();
    TouchLayer* node = layer("layer", kGXTouchesOneByOne);
    scene->addChild(node);

    // Not running yet: only the flag changes, and switching off makes no
    // dispatcher call that could remove a registration made elsewhere.
    dispatcher()->addTargetedDelegate(node, 7, false);
    // The touch still reaches the layer through the registration made above.
    node->setTouchEnabled(false);
    send(&GXTouchDispatcher::touchesBegan, 1);
    EXPECT_THAT(journal, ElementsAre("layer.began"));
    // Removed by hand, so the registration below comes only from the layer.
    dispatcher()->removeDelegate(node);

    node->setTouchEnabled(true);
    // Running the scene registers the enabled layer.
    run(scene);
    journal.clear();
    send(&GXTouchDispatcher::touchesBegan, 2);
    EXPECT_THAT(journal, ElementsAre("layer.began"));

    // While running, disabling unregisters the layer, so touch 3 is not journaled, and re-enabling
    // registers it again for touch 4.
    node->setTouchEnabled(false);
    send(&GXTouchDispatcher::touchesBegan, 3);
    node->setTouchEnabled(true);
    send(&GXTouchDispatcher::touchesBegan, 4);
    EXPECT_THAT(journal, ElementsAre("layer.began", "layer.began"));

    journal.clear();
    // Leaving the running scene unregisters the layer, so touch 5 reaches nobody.
    node->removeFromParent();
    send(&GXTouchDispatcher::touchesBegan, 5);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(LayerTouchTest, PriorityChangedInsideATouchCallbackKeepsTheOldPriority)
{
    dispatcher()->addTargetedDelegate(probe("probe"), -1, false);
    GXScene* scene = GXScene::create();
    TouchLayer* fickle = layer("layer", kGXTouchesOneByOne);
    scene->addChild(fickle);
    run(scene);

    // The setter runs inside the began callback of touch 1. The getter reports -10 at once, but
    // touch 2 still reaches the probe at -1 before the layer, as it would with the layer at 0.
    fickle->m_onBegan = [&] { fickle->setTouchPriority(-10); };
    send(&GXTouchDispatcher::touchesBegan, 1);
    send(&GXTouchDispatcher::touchesBegan, 2);
    EXPECT_EQ(fickle->getTouchPriority(), -10);
    EXPECT_THAT(journal, ElementsAre("probe:began:1", "layer.began", "probe:began:2", "layer.began"));

    // Outside a dispatch the change takes effect at once.
    journal.clear();
    // Outside a dispatch, -20 puts the layer ahead of the probe at -1.
    fickle->setTouchPriority(-20);
    send(&GXTouchDispatcher::touchesBegan, 3);
    EXPECT_THAT(journal, ElementsAre("layer.began", "probe:began:3"));
}

TEST_F(LayerTouchTest, ScriptTouchEntryDecidesHowTheLayerRegisters)
{
    dispatcher()->addTargetedDelegate(probe("probe"), -1, false);
    GXScene* scene = GXScene::create();
    // The layer's own mode is all-at-once, and it claims touches.
    TouchLayer* scripted = layer("layer", kGXTouchesAllAtOnce, true);
    // One by one at -3 without swallowing, whatever the layer's own mode says.
    scripted->registerScriptTouchHandler(1, false, -3, false);
    scene->addChild(scripted);
    run(scene);
    send(&GXTouchDispatcher::touchesBegan, 1);
    // At -3 the layer comes before the probe at -1, and since the entry does not swallow, the
    // probe still hears the touch.
    EXPECT_THAT(journal, ElementsAre("layer.began", "probe:began:1"));

    // A multi-touch entry registers a standard delegate; the change waits for the next registration.
    scripted->registerScriptTouchHandler(2, true, -3, false);
    journal.clear();
    send(&GXTouchDispatcher::touchesBegan, 2);
    EXPECT_THAT(journal, ElementsAre("layer.began", "probe:began:2"));
    scripted->setTouchEnabled(false);
    // Switching touch off and on again re-registers the layer from the new entry, now as a
    // standard delegate. The targeted probe at -1 is then served before the layer, even though -3
    // is lower.
    scripted->setTouchEnabled(true);
    journal.clear();
    send(&GXTouchDispatcher::touchesBegan, 3);
    EXPECT_THAT(journal, ElementsAre("probe:began:3", "layer.touchesBegan"));

    scripted->unregisterScriptTouchHandler();
    // Unregistering clears the stored entry.
    EXPECT_EQ(scripted->getScriptTouchHandlerEntry(), nullptr);
}

TEST_F(LayerTouchTest, TouchLocationIsInGLCoordinates)
{
    // The game draws with the 2D projection.
    m_pDirector->setProjection(kGXDirectorProjection2D);
    GXTouch touch;
    // Touch info is in view coordinates with y pointing down. The location flips it, so y = 40
    // becomes the window height minus 40.
    touch.setTouchInfo(0, 100.0f, 40.0f);
    const GXPoint location = touch.getLocation();
    EXPECT_NEAR(location.x, 100.0f, 1e-3f);
    EXPECT_NEAR(location.y, m_pDirector->getWinSize().height - 40.0f, 1e-3f);
}

TEST_F(LayerTouchTest, KeypadLayerIsADelegateOnlyWhileRunning)
{
    // The dispatcher's live delegate array, re-counted after each step.
    GXArray* delegates = m_pDirector->getKeypadDispatcher()->getDelegates();
    GXScene* scene = GXScene::create();
    GXLayer* keys = layer("keys", kGXTouchesAllAtOnce);
    keys->setKeypadEnabled(true);
    scene->addChild(keys);
    // Enabling the keypad before the scene runs does not add a delegate.
    EXPECT_EQ(delegates->count(), 0u);

    run(scene);
    EXPECT_EQ(delegates->count(), 1u);
    // While running, each toggle adds or removes the delegate at once.
    keys->setKeypadEnabled(false);
    EXPECT_EQ(delegates->count(), 0u);
    keys->setKeypadEnabled(true);
    EXPECT_EQ(delegates->count(), 1u);

    keys->removeFromParent();
    // Leaving the running scene removes the keypad delegate.
    EXPECT_EQ(delegates->count(), 0u);
}

TEST_F(LayerTouchTest, AccelerometerLayerIsTheDelegateOnlyWhileRunning)
{
    class TiltLayer : public GXLayer {
    public:
        void didAccelerate(GXAcceleration* value) override { x = value->x; }
        double x = 0;
    };
    AccelerometerDispatcher* accelerometer = AccelerometerDispatcher::sharedAccelerometerDispather();
    accelerometer->setInterfaceOrientation(kGXInterfaceOrientationPortrait);
    GXScene* scene = GXScene::create();
    auto* tilt = new TiltLayer();
    tilt->init();
    tilt->setAccelerometerEnabled(true);
    tilt->setAccelerometerInterval(0.5);
    scene->addChild(tilt);
    // After addChild the scene holds the layer, so the reference taken by new can be dropped.
    tilt->release();
    EXPECT_EQ(accelerometer->getDelegate(), nullptr);
    // Before running, the interval is only stored on the layer and never reaches the dispatcher.
    EXPECT_NE(accelerometer->getAccelerometerInterval(), 0.5f) << "not running: the interval is not passed on";

    run(scene);
    EXPECT_EQ(accelerometer->getDelegate(), tilt);
    // The dispatcher hands the reading to its delegate, and the layer keeps its x of 0.25.
    accelerometer->accelerometerDidAccelerate(0.25, 0, 0, 1);
    EXPECT_EQ(tilt->x, 0.25);
    // Once running, the interval setter passes 0.5 on to the dispatcher.
    tilt->setAccelerometerInterval(0.5);
    EXPECT_EQ(accelerometer->getAccelerometerInterval(), 0.5f);

    tilt->setAccelerometerEnabled(false);
    EXPECT_EQ(accelerometer->getDelegate(), nullptr);
    tilt->setAccelerometerEnabled(true);
    EXPECT_EQ(accelerometer->getDelegate(), tilt);
    // Leaving the running scene clears the dispatcher's delegate.
    tilt->removeFromParent();
    EXPECT_EQ(accelerometer->getDelegate(), nullptr);
}

TEST_F(LayerTouchTest, OneByOneLayerWithoutItsOwnBeganStopsAtTheFirstTouch)
{
    GXScene* scene = GXScene::create();
    auto* plain = new GXLayer();
    plain->init();
    // A plain GXLayer has no began handler of its own. Once it is registered one by one, the first
    // touch ends the process with the message below, which EXPECT_DEATH checks in a child process.
    plain->setTouchMode(kGXTouchesOneByOne);
    plain->setTouchEnabled(true);
    scene->addChild(plain);
    plain->release();
    run(scene);
    EXPECT_DEATH(send(&GXTouchDispatcher::touchesBegan), "Layer#gxTouchBegan override me");
}

TEST_F(LayerTouchTest, LayerFillsTheWindowAndPlacesItsLowerLeftCorner)
{
    GXLayer* plain = layer("plain", kGXTouchesAllAtOnce);
    // A layer fills the window by default and ignores its anchor for positioning, so its position
    // places its lower left corner even though the anchor stays at the centre.
    EXPECT_TRUE(plain->getContentSize().equals(m_pDirector->getWinSize()));
    EXPECT_TRUE(plain->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(plain->getAnchorPoint().equals(GXPoint(0.5f, 0.5f)));
}

}  // namespace
}  // namespace gx::test
