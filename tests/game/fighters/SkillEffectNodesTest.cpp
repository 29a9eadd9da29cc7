/*
 * Drives four skill effect nodes on the headless scene, frame by frame: the wings, the snowman,
 * the creature and the arrow. It checks their visibility, poses, running actions and the sound
 * effects the recorder picks up. Each test builds a fighter and loads its animation set with
 * setOf, which puts the set's batch node in the scene. The test then creates the effect node on
 * top and ticks. TearDown clears the scene before releasing the sets it retained. framesUntil
 * turns timings into tick counts, and the expectations pair 0.3 s with 18 frames, so one tick is a
 * sixtieth of a second.
 */
#include <algorithm>
#include <string>

#include "engine/actions/GXMoveActions.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/DevilMan.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/fighters/LightWing.h"
#include "game/fighters/SnowArrow.h"
#include "game/fighters/SnowMan.h"
#include "game/shell/KZMonsterInfo.h"
#include "tests/game/fighters/FighterFixture.h"
#include "tests/harness/GXAudioRecorder.h"

namespace {

// The effect nodes the skills drive, each on its own court.
class SkillEffectNodesTest : public FighterTest {
protected:
    // Loads the animation set keyed by the fighter's character letter and retains it until
    // TearDown releases it. It adds the set's batch node to the scene so sprites drawn from it are
    // on screen. If loading fails it returns null and leaves m_sets untouched.
    KZSpecificAnimation* setOf(KZMonster* fighter)
    {
        KZSpecificAnimation* set = KZSpecificAnimation::create(fighter->statRecord->m_cCharLetter, false);
        if (set) {
            set->retain();
            m_sets.push_back(set);
            scene()->addChild(set->m_pBatchNode);
        }
        return set;
    }

    void TearDown() override
    {
        // Removing the scene's children first detaches each set's batch node before the set itself
        // is released.
        scene()->removeAllChildrenWithCleanup(true);
        for (KZSpecificAnimation* set : m_sets) {
            set->release();
        }
        FighterTest::TearDown();
    }

    // Frames from now until done() holds, or -1.
    int framesUntil(const std::function<bool()>& done, int limit)
    {
        // Checks before ticking, so a condition already true gives 0, and one that first holds
        // after n ticks gives n, for n up to limit. Otherwise -1 comes back after limit + 1 ticks.
        for (int frame = 0; frame <= limit; ++frame) {
            if (done()) {
                return frame;
            }
            tick();
        }
        return -1;
    }

    // Sets retained by setOf, one per call, released in TearDown.
    std::vector<KZSpecificAnimation*> m_sets;
    // Collects the names of the sound effects played; tests clear it just before the step whose
    // sounds they check.
    gx::test::GXAudioRecorder m_recorder;
};

TEST_F(SkillEffectNodesTest, TheWingsEndHiddenAfterTheirShowAndAfterARelease)
{
    KZMonster* fighter = makeFighter(0, 7, true);
    ASSERT_NE(fighter, nullptr);
    KZSpecificAnimation* set = setOf(fighter);
    ASSERT_NE(set, nullptr);
    LightWing* wing = LightWing::create(set, fighter);
    ASSERT_NE(wing, nullptr);
    scene()->addChild(wing);
    EXPECT_EQ(wing->backLayer->getParent(), fighter) << "the wings move with the fighter";
    EXPECT_FALSE(wing->halo->isVisible());
    wing->MakeReadyWing();
    // 90 frames, a second and a half, cover the opening show: afterwards the wings and halo stay
    // lit while the feathers have already been hidden.
    tick(90);
    EXPECT_TRUE(wing->backWings[0]->isVisible()) << "the wings stay open and pulse";
    EXPECT_TRUE(wing->halo->isVisible());
    EXPECT_FALSE(wing->wingParticles[0]->isVisible()) << "the feathers have fallen";
    // A release after the show, given 80 frames, hides every listed part and puts the feathers
    // back in their poses, for example feather 3 at x 145 with rotation -20.
    wing->MakeWingParticle();
    tick(80);
    for (gx::GXSprite* part : {wing->glow, wing->halo, wing->backWings[0], wing->backWings[1], wing->wingParticles[0],
                               wing->wingParticles[3], wing->light, wing->bigRing}) {
        EXPECT_FALSE(part->isVisible());
    }
    EXPECT_FLOAT_EQ(wing->wingParticles[3]->getPositionX(), 145.0f) << "the feathers back in their poses";
    EXPECT_FLOAT_EQ(wing->wingParticles[3]->getRotation(), -20.0f);
    // A second release with no MakeReadyWing before it shows the feathers again but leaves the
    // wings hidden.
    wing->MakeWingParticle();
    EXPECT_TRUE(wing->wingParticles[0]->isVisible()) << "a release alone drops the feathers";
    EXPECT_FALSE(wing->backWings[0]->isVisible());
}

TEST_F(SkillEffectNodesTest, TheSnowmanWaddlesATenthAfterItMovesAndKeepsOneSquash)
{
    // Both variants walk and play the walk sound, but only 14 leaves the body decoration's
    // rotation unchanged from frame to frame.
    for (int variant : {3, 14}) {
        SCOPED_TRACE(variant);
        SnowMan* snowman = SnowMan::create(variant);
        ASSERT_NE(snowman, nullptr);
        scene()->addChild(snowman);
        snowman->setPosition(gx::GXPoint(300.0f, 100.0f));
        snowman->ShowSnowMan();
        tick(3);
        // The show leaves motionState at 2; the move started below must switch it to 1 within two
        // frames.
        EXPECT_EQ(snowman->motionState, 2);
        snowman->runAction(gx::GXMoveBy::create(3.0f, gx::GXPoint(300.0f, 0.0f)));
        m_recorder.clear();
        const int moved = framesUntil([&] { return snowman->motionState == 1; }, 10);
        EXPECT_LE(moved, 2);
        // 0.1 s, and a frame each for its actions to start and show.
        EXPECT_NEAR(framesUntil([&] { return snowman->faces[2]->getOpacity() > 0; }, 20), 7, 1)
            << "0.1 s later it walks";
        // 30 more frames let the walk run long enough for its sound to be recorded at least once.
        tick(30);
        const auto effects = m_recorder.effects();
        EXPECT_GE(std::count(effects.begin(), effects.end(), std::string("CF_3SnowManWalk.mp3")), 1);
        // Rotation compared three frames apart: any change means the decoration rocks.
        const float angle = snowman->bodyDecoration->getRotation();
        tick(3);
        EXPECT_EQ(snowman->bodyDecoration->getRotation() != angle, variant != 14) << "only 14 keeps still";
        // Four stop-and-move cycles, ten frames apart, restart the walk each time; afterwards
        // bodyGroup must still run exactly one squash loop, not one per restart.
        for (int toggle = 0; toggle < 4; ++toggle) {
            snowman->stopAllActions();
            tick(10);
            snowman->runAction(gx::GXMoveBy::create(0.3f, gx::GXPoint(20.0f, 0.0f)));
            tick(10);
        }
        tick(30);
        EXPECT_EQ(snowman->bodyGroup->numberOfRunningActions(), 1u) << "one squash loop";
        // Removing the snowman lets the second variant start from a scene without the first one.
        snowman->removeFromParentAndCleanup(true);
    }
}

TEST_F(SkillEffectNodesTest, TheCreatureWaitsTwoSecondsAfterAStrikeAndBreathesAgain)
{
    KZMonster* fighter = makeFighter(0, 8, true);
    ASSERT_NE(fighter, nullptr);
    KZSpecificAnimation* set = setOf(fighter);
    ASSERT_NE(set, nullptr);
    DevilMan* devil = DevilMan::create(set, nullptr);
    ASSERT_NE(devil, nullptr);
    scene()->addChild(devil);
    // After five frames the breath loop must have actions running on the body.
    devil->MakeBreath();
    tick(5);
    EXPECT_GT(devil->body->numberOfRunningActions(), 0u);
    m_recorder.clear();
    // The strike plays its hit sound at once, before any tick, as the first recorded effect.
    devil->MakeEyeBurst();
    EXPECT_EQ(m_recorder.effects().front(), "CF_8Hit.mp3");
    tick(2);
    EXPECT_GT(devil->body->numberOfRunningActions(), 0u) << "it breathes through the burst";
    m_recorder.clear();
    // True once the breath-in sound has been recorded since the last clear.
    const auto breathedIn = [&] {
        const auto effects = m_recorder.effects();
        return std::find(effects.begin(), effects.end(), std::string("CF_8BreathIn.mp3")) != effects.end();
    };
    // Worked from the timings: 2 s plus 0.3 s is 138 frames at sixty a second. Two of those were
    // already ticked after the burst, so the breath-in is expected near frame 136, give or take
    // three.
    EXPECT_NEAR(framesUntil(breathedIn, 200), 138 - 2, 3) << "2 s to the wait pose, 0.3 s more to the next breath";
    // Exactly one action on the eye means no leftover of the burst runs beside its wait loop.
    EXPECT_EQ(devil->eye->numberOfRunningActions(), 1u) << "the eye back in its wait loop";
}

TEST_F(SkillEffectNodesTest, TheArrowsBurstHidesThreeTenthsAfterItStarts)
{
    KZMonster* fighter = makeFighter(0, 13, true);
    ASSERT_NE(fighter, nullptr);
    KZSpecificAnimation* set = setOf(fighter);
    ASSERT_NE(set, nullptr);
    SnowArrow* arrow = SnowArrow::create(set);
    ASSERT_NE(arrow, nullptr);
    scene()->addChild(arrow);
    // A freshly created node keeps its arrow sprite hidden.
    EXPECT_FALSE(arrow->arrow->isVisible());
    arrow->MakeBurst();
    EXPECT_TRUE(arrow->burst->isVisible());
    // The burst is visible right after MakeBurst and hidden about 18 frames later, 0.3 s at sixty
    // frames a second.
    EXPECT_NEAR(framesUntil([&] { return !arrow->burst->isVisible(); }, 60), 18, 2) << "0.3 s";
    EXPECT_FALSE(arrow->arrow->isVisible()) << "a burst alone never shows the arrow";
    tick(30);
    m_recorder.clear();
    // The start stays silent for 50 frames, then plays the special move sound once within the next
    // 6; 0.87 s is about 52 frames.
    arrow->MakeStart();
    tick(50);
    EXPECT_TRUE(m_recorder.effects().empty()) << "it forms in silence first";
    tick(6);
    EXPECT_EQ(m_recorder.effects(), std::vector<std::string>{"C10_SpecialMove.mp3"}) << "0.87 s in";
    EXPECT_TRUE(arrow->arrow->isVisible());
}

}  // namespace
