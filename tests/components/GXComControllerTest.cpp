/*
 * Tests how the controller component registers for touches, that it receives a per-frame update
 * once attached, and that it clears its accelerometer delegate when destroyed. CountingController
 * counts single touches, touch sets and update deltas. Bystander is a targeted delegate that
 * claims each touch without swallowing it, so whether it sees a touch shows which delegate was
 * asked first and whether that one swallowed the touch. touch() sends one begin and one end
 * through the director's dispatcher. TearDown removes every delegate before releasing the
 * bystander and the touch.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/GXSet.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/linux/AccelerometerDispatcher.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "extensions/studio/components/GXComController.h"
#include "tests/components/ComponentFixture.h"

namespace gx::test {
namespace {

using extension::GXComController;

// Counts what reaches it: single touches, touch sets and frames.
class CountingController : public GXComController {
public:
    static CountingController* create()
    {
        auto* controller = new CountingController();
        controller->init();
        // Handed to the autorelease pool, so the test keeps no reference of its own.
        controller->autorelease();
        return controller;
    }
    bool gxTouchBegan(GXTouch* pTouch, GXEvent* pEvent) override
    {
        ++m_nTouches;
        // The base handler's answer is passed on, so only the count is added to the controller's
        // behaviour.
        return GXComController::gxTouchBegan(pTouch, pEvent);
    }
    void gxTouchesBegan(GXSet*, GXEvent*) override { ++m_nTouchSets; }
    void update(float fDelta) override { m_frames.push_back(fDelta); }

    int m_nTouches = 0;
    int m_nTouchSets = 0;
    std::vector<float> m_frames;
};

// A targeted delegate that claims without swallowing and counts offers.
class Bystander : public GXObject, public GXTouchDelegate {
public:
    bool gxTouchBegan(GXTouch*, GXEvent*) override
    {
        ++m_nTouches;
        // Returning true claims the touch, and the bystander is always added with swallowing off,
        // so later delegates still get it.
        return true;
    }
    int m_nTouches = 0;
};

class ComControllerTest : public ComponentTest {
protected:
    void TearDown() override
    {
        // All delegates are removed first, so the bystander is no longer registered when its
        // reference is dropped.
        m_pDirector->getTouchDispatcher()->removeAllDelegates();
        m_pBystander->release();
        m_pTouch->release();
        ComponentTest::TearDown();
    }

    void touch()
    {
        GXSet* set = new GXSet();
        set->addObject(m_pTouch);
        m_pDirector->getTouchDispatcher()->touchesBegan(set, nullptr);
        m_pDirector->getTouchDispatcher()->touchesEnded(set, nullptr);
        set->release();
    }

    // Each is made with new and released once in TearDown.
    GXTouch* m_pTouch = new GXTouch();
    Bystander* m_pBystander = new Bystander();
};

TEST_F(ComControllerTest, TouchModeChoosesTheRegistration)
{
    Bystander& bystander = *m_pBystander;
    m_pDirector->getTouchDispatcher()->addTargetedDelegate(m_pBystander, 5, false);
    // The bystander sits at priority 5. At -10 the controller is asked before it and swallows the
    // touch, so the bystander gets nothing. At 10 the controller is asked after it, so both see
    // the touch. Mode 0 takes the whole set and leaves the bystander its touch.
    const struct {
        int mode;
        int priority;
        int touches, sets, bystanderTouches;
    } cases[] = {
        // All at once: a standard delegate, which no targeted one comes after.
        {0, -10, 0, 1, 1},
        // One by one at its priority, swallowing what it claims.
        {1, -10, 1, 0, 0},
        {1, 10, 1, 0, 1},
    };
    for (const auto& c : cases) {
        CountingController* controller = CountingController::create();
        controller->setTouchPriority(c.priority);
        controller->setTouchMode(c.mode);
        // Enabling twice must still register only once, or the counts below would come out
        // doubled.
        controller->setTouchEnabled(true);
        controller->setTouchEnabled(true);
        bystander.m_nTouches = 0;
        touch();
        EXPECT_EQ(controller->m_nTouches, c.touches) << c.mode << " " << c.priority;
        EXPECT_EQ(controller->m_nTouchSets, c.sets) << c.mode << " " << c.priority;
        EXPECT_EQ(bystander.m_nTouches, c.bystanderTouches) << c.mode << " " << c.priority;
        controller->setTouchEnabled(false);
        touch();
        // After disabling, a further touch must add nothing to either count.
        EXPECT_EQ(controller->m_nTouches + controller->m_nTouchSets, c.touches + c.sets);
    }
}

TEST_F(ComControllerTest, PriorityChangeWhileOnRegistersAgainOnce)
{
    Bystander& bystander = *m_pBystander;
    m_pDirector->getTouchDispatcher()->addTargetedDelegate(m_pBystander, 0, false);
    CountingController* controller = CountingController::create();
    controller->setTouchMode(1);
    controller->setTouchPriority(5);
    controller->setTouchEnabled(true);
    touch();
    EXPECT_EQ(bystander.m_nTouches, 1);

    // At -5 the controller comes ahead of the bystander at 0 and swallows the touch. Setting the
    // same priority twice while enabled must register it only once, which the single added touch
    // checks.
    controller->setTouchPriority(-5);
    controller->setTouchPriority(-5);
    EXPECT_EQ(controller->getTouchPriority(), -5);
    touch();
    EXPECT_EQ(controller->m_nTouches, 2);
    EXPECT_EQ(bystander.m_nTouches, 1);

    // Once the controller is disabled, the touch reaches only the bystander.
    controller->setTouchEnabled(false);
    touch();
    EXPECT_EQ(controller->m_nTouches, 2);
    EXPECT_EQ(bystander.m_nTouches, 2);
}

TEST_F(ComControllerTest, AttachedItKeepsItsOwnersComponentsUpdated)
{
    GXScene* scene = GXScene::create();
    GXNode* owner = GXNode::create();
    scene->addChild(owner);
    m_pDirector->runWithScene(scene);
    // The scene is already running before the controller is attached, so exactly the two later
    // ticks must reach its update.
    tick();
    CountingController* controller = CountingController::create();
    ASSERT_TRUE(owner->addComponent(controller));
    tick();
    tick();
    EXPECT_EQ(controller->m_frames.size(), 2u);
}

TEST_F(ComControllerTest, DestroyedItLeavesNoAccelerometerDelegate)
{
    AccelerometerDispatcher* accelerometer = AccelerometerDispatcher::sharedAccelerometerDispather();
    // Made with new and never autoreleased, so the release below drops its last reference.
    auto* controller = new GXComController();
    controller->setAccelerometerEnabled(true);
    EXPECT_EQ(accelerometer->getDelegate(), static_cast<GXAccelerometerDelegate*>(controller));
    controller->release();
    EXPECT_EQ(accelerometer->getDelegate(), nullptr);
    // Dispatching after the controller is gone must reach no delegate.
    accelerometer->accelerometerDidAccelerate(0.1, 0.2, 0.3, 1.0);
}

}  // namespace
}  // namespace gx::test
