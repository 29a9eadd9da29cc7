/*
 * Tests the practice pop-up over a running scene: how its scroll opens and reveals the three
 * choices, what a choice or exit writes into the shared game info, when the start action runs and
 * when the pop-up removes itself, that touches outside its buttons stop at it, and that it lets go
 * of its action when its scene is replaced. Each test starts in game mode 3 with sub mode -1. A
 * retained Starter counts runs of the action that open() gives the pop-up, so a count tells
 * whether and when the pop-up started anything. Time moves only through tick, 1/60 s a frame.
 */
#include <string>

#include "engine/GXDirector.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/misc_nodes/GXProgressTimer.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "game/screens/PracticeMode.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

// What the main menu hands over: it counts how often it was started.
class Starter : public gx::GXNode {
public:
    static Starter* create()
    {
        // Autoreleased like an engine node; the fixture retains it in SetUp and releases it in
        // TearDown, so it lives for the whole test.
        auto* starter = new Starter();
        starter->init();
        starter->autorelease();
        return starter;
    }
    // The selector the GXCallFunc calls; started goes up by one on each run.
    void Start() { ++started; }
    int started = 0;
};

// A layer under the pop-up that counts the touches it is given.
class Underneath : public gx::GXLayer {
public:
    static Underneath* create()
    {
        auto* layer = new Underneath();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void registerWithTouchDispatcher() override
    {
        // Priority 0 with swallowing on, so a touch this layer claims goes no further.
        gx::GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
    }
    bool gxTouchBegan(gx::GXTouch*, gx::GXEvent*) override
    {
        // Returning true claims the touch, so each tap that reaches the layer adds exactly one.
        ++touched;
        return true;
    }
    int touched = 0;
};

class PracticeModeTest : public MatchTest {
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        // Sub mode -1 is the value an exit must leave and a choice must overwrite.
        m_pGameInfo->m_nGameMode = 3;
        m_pGameInfo->m_nSubMode = -1;
        m_pStarter = Starter::create();
        m_pStarter->retain();
    }
    void TearDown() override
    {
        m_pStarter->release();
        MatchTest::TearDown();
    }
    // The pop-up as the main menu opens it, over whatever the scene holds.
    PracticeMode* open(bool withAction = true)
    {
        // With withAction false the pop-up gets a null action, which the test without an action
        // relies on.
        gx::GXFiniteTimeAction* action =
            withAction ? gx::GXCallFunc::create(m_pStarter, static_cast<gx::GXCallFuncSelector>(&Starter::Start))
                       : nullptr;
        PracticeMode* menu = PracticeMode::create(action);
        if (menu) {
            menu->setTag(1111);
            // Added to the running scene, so replacing the scene in TearDown also takes the pop-up
            // away.
            m_pDirector->getRunningScene()->addChild(menu, 14);
            menu->MakeInitialPos();
        }
        return menu;
    }
    static void touchAt(float x, float y)
    {
        int ids[] = {1};
        float xs[] = {x};
        // Callers give y from the bottom, the view wants it from the top: touchAt(30, 30) sends
        // (30, 610). Begin and end go out together as one tap.
        float ys[] = {640.0f - y};
        gx::GXEGLView::sharedOpenGLView()->handleTouchesBegin(1, ids, xs, ys);
        gx::GXEGLView::sharedOpenGLView()->handleTouchesEnd(1, ids, xs, ys);
    }

    Starter* m_pStarter = nullptr;
};

}  // namespace

// The middle choice shows once the scroll is 30 % open, the outer two at 65 %.
TEST_F(PracticeModeTest, TheMiddleChoiceShowsFirstAndTheOuterOnesWider)
{
    PracticeMode* menu = open();
    ASSERT_NE(menu, nullptr);
    // Whenever a choice shows, the scroll is open that far; whenever it does
    // not, it was not yet open that far before the frame.
    bool middleShown = false;
    bool outerShown = false;
    // Sixty frames, one second of opening.
    for (int frame = 0; frame < 60; ++frame) {
        const float before = menu->scroll->getPercentage();
        tick();
        const float after = menu->scroll->getPercentage();
        const bool middle = menu->choiceItems[1]->getOpacity() > 0;
        const bool outer = menu->choiceItems[0]->getOpacity() > 0;
        // A choice may turn visible in the frame where the scroll crosses its threshold, so a
        // hidden choice only has to have been below it before the tick.
        EXPECT_TRUE(middle ? after >= 30.0f : before < 30.0f) << before << " to " << after;
        EXPECT_TRUE(outer ? after >= 65.0f : before < 65.0f) << before << " to " << after;
        middleShown = middleShown || middle;
        outerShown = outerShown || outer;
    }
    EXPECT_TRUE(middleShown);
    EXPECT_TRUE(outerShown);
    // After 80 frames in all the scroll must be fully open and every choice and caption fully
    // opaque.
    tick(20);
    EXPECT_FLOAT_EQ(menu->scroll->getPercentage(), 100.0f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(menu->choiceItems[i]->getOpacity(), 255) << i;
        EXPECT_EQ(menu->captions[i]->getOpacity(), 255) << i;
    }
}

// Only the first choice counts; it stores practice and its sub mode, starts
// at 0.45 s and the pop-up is gone at 0.5 s.
TEST_F(PracticeModeTest, TheFirstChoiceStartsItsPracticeAndCloses)
{
    for (int choice = 0; choice < 3; ++choice) {
        PracticeMode* menu = open();
        ASSERT_NE(menu, nullptr);
        // Held by the test because the pop-up removes itself, and the test still reads it
        // afterwards.
        menu->retain();
        tick(40);
        // Mode 0 here, so reading 3 afterwards shows the callback wrote it.
        m_pGameInfo->m_nGameMode = 0;
        const int before = m_pStarter->started;
        menu->MenuCallback(menu->choiceItems[choice]);
        // A second choice right after the first must leave the sub mode at the first one.
        menu->MenuCallback(menu->choiceItems[(choice + 1) % 3]);
        EXPECT_EQ(m_pGameInfo->m_nGameMode, 3);
        EXPECT_EQ(m_pGameInfo->m_nSubMode, choice);
        // 26 frames is about 0.43 s, still before the start; two more frames, about 0.47 s, pass
        // it.
        tick(26);
        EXPECT_EQ(m_pStarter->started, before) << "not before 0.45 s";
        tick(2);
        EXPECT_EQ(m_pStarter->started, before + 1);
        EXPECT_NE(menu->getParent(), nullptr);
        // 31 frames, about 0.52 s: the pop-up has left its parent and cleared its action.
        tick(3);
        EXPECT_EQ(menu->getParent(), nullptr) << "gone at 0.5 s";
        EXPECT_EQ(menu->startAction, nullptr);
        menu->release();
    }
}

TEST_F(PracticeModeTest, ExitKeepsTheSubModeAndStartsNothing)
{
    PracticeMode* menu = open();
    ASSERT_NE(menu, nullptr);
    menu->retain();
    tick(40);
    // Exit after the scroll has opened; the following 60 frames cover any delayed start.
    menu->MenuCallback(menu->exitItem);
    tick(60);
    EXPECT_EQ(m_pGameInfo->m_nGameMode, 3);
    EXPECT_EQ(m_pGameInfo->m_nSubMode, -1);
    EXPECT_EQ(m_pStarter->started, 0);
    EXPECT_EQ(menu->getParent(), nullptr);
    menu->release();
}

TEST_F(PracticeModeTest, WithoutAnActionAChoiceStillStoresAndCloses)
{
    PracticeMode* menu = open(false);
    ASSERT_NE(menu, nullptr);
    menu->retain();
    // Chosen straight away, before the scroll has opened; 35 frames, about 0.58 s, pass the 0.5 s
    // close.
    menu->MenuCallback(menu->choiceItems[1]);
    tick(35);
    EXPECT_EQ(m_pGameInfo->m_nSubMode, 1);
    EXPECT_EQ(menu->getParent(), nullptr);
    menu->release();
}

TEST_F(PracticeModeTest, TouchesOutsideTheButtonsNeverReachWhatIsUnder)
{
    Underneath* under = Underneath::create();
    m_pDirector->getRunningScene()->addChild(under);
    under->setTouchEnabled(true);
    // Without the pop-up the tap must reach the layer, which proves the layer receives touches at
    // all.
    touchAt(30, 30);
    tick();
    ASSERT_EQ(under->touched, 1) << "without the pop-up the layer is touched";
    PracticeMode* menu = open();
    ASSERT_NE(menu, nullptr);
    tick(40);
    // Taps at the bottom-left and the top-right corners, once the pop-up has had 40 frames to
    // open.
    touchAt(30, 30);
    touchAt(930, 600);
    tick();
    EXPECT_EQ(under->touched, 1);
}

// Taken away with its scene before it closed itself, the pop-up still lets
// go of the action, and so of the action's target.
TEST_F(PracticeModeTest, DroppedWithItsSceneItLetsGoOfTheAction)
{
    // A pool of its own, so that popping it drops the autorelease holds on the action and the
    // pop-up; what stays counted is the test's retain, the pop-up's hold and the scene's hold on
    // the pop-up.
    gx::GXAutoreleasePoolManager::sharedManager()->pushPool();
    gx::GXFiniteTimeAction* action =
        gx::GXCallFunc::create(m_pStarter, static_cast<gx::GXCallFuncSelector>(&Starter::Start));
    action->retain();
    PracticeMode* menu = PracticeMode::create(action);
    ASSERT_NE(menu, nullptr);
    m_pDirector->getRunningScene()->addChild(menu, 14);
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    tick(10);
    EXPECT_EQ(action->retainCount(), 2u) << "the test's and the pop-up's";
    m_pDirector->replaceScene(gx::GXScene::create());
    // Two frames let the old scene go, taking the pop-up and its hold on the action with it; the
    // action has never run.
    tick(2);
    EXPECT_EQ(action->retainCount(), 1u);
    EXPECT_EQ(m_pStarter->started, 0);
    action->release();
}
