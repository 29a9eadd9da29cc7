/*
 * Checks character 3's freeze special, timed from a saved frame count. The first test follows one
 * special: the Frozener spike under the opponent, the snowman over it, the hit, and the thaw half
 * a second before the stun ends. The second test ends the point mid-freeze, under local and
 * network play, and checks which device thaws the freeze and sends event 18. The third checks that
 * the freeze holds at state 1 while the opponent's own special runs.
 */
#include "engine/sprite_nodes/GXSprite.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "game/fighters/SnowMan.h"
#include "game/skills/Frozener.h"
#include "tests/game/skills/SkillFixture.h"

namespace {

// Character 3 freezes the opponent into its snowman.
using FreezeSpecialTest = SkillTest;

TEST_F(FreezeSpecialTest, TheSpikeRisesTheOpponentTurnsToSnowAndThawsBeforeItsStunEnds)
{
    KZPlayLayer* match = playAgainstComputer(3, 2);
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    KZMonster* opponent = match->monsters[1];
    SpecialForce* force = match->specialForces[0];
    standStill(own);
    standStill(opponent);
    own->specialState = 1;
    tick(2);
    ASSERT_GE(own->specialState, 3) << "it starts without the ball";
    // Counting from one frame back measures the timings below from the first of the two ticks.
    const int started = m_frames - 1;
    // auxNode1 holds the spike. It starts at the opponent's x and at height 25.
    auto* spike = static_cast<Frozener*>(force->auxNode1);
    EXPECT_NEAR(spike->getPositionX(), opponent->getPositionX(), 0.5f);
    EXPECT_FLOAT_EQ(spike->getPositionY(), 25.0f);
    // The third spike showing marks the rise at 0.5 s. The snowman follows at 1.5 s and the hit
    // (state 6) at 2.5 s.
    tickUntil([&] { return spike->spikes[2]->isVisible(); }, 1.0f);
    EXPECT_NEAR(since(started), 0.5f, 2.5f * kFrame) << "the spike rises";
    tickUntil([&] { return opponent->snowman->isVisible(); }, 2.0f);
    EXPECT_NEAR(since(started), 1.5f, 2.5f * kFrame) << "the snowman";
    // While frozen, the opponent's own armature is hidden and squashed to a fifth of its height.
    EXPECT_EQ(opponent->armature->getOpacity(), 0);
    EXPECT_FLOAT_EQ(opponent->armature->getScaleY(), 0.2f);
    tickUntil([&] { return own->specialState == 6; }, 2.0f);
    EXPECT_NEAR(since(started), 2.5f, 2.5f * kFrame) << "the hit";
    EXPECT_GT(opponent->stunTimer, 4.0f) << "the special's long stun";
    EXPECT_EQ(match->ballInPlay, 1) << "the ball falls from its hold";
    // The ball is held up from here, so no point ends the freeze early.
    float stunLeft = 0.0f;
    tickUntil(
        [&] {
            // Setting ballInPlay to 0 on every tick keeps the ball held. stunLeft keeps the last
            // stun seen before state 0, so it is the stun left when the freeze ended.
            match->ballInPlay = 0;
            if (own->specialState == 0) {
                return true;
            }
            stunLeft = opponent->stunTimer;
            return false;
        },
        8.0f);
    EXPECT_TRUE(played("CF_3PowerSpikeBreak.mp3"));
    EXPECT_NEAR(stunLeft, 0.5f, 1.5f * kFrame) << "it thaws half a second before its stun would end";
    // Twenty frames after the thaw, the snowman is gone, the lock bits are cleared and the
    // armature is fully opaque again.
    tick(20);
    EXPECT_FALSE(opponent->snowman->isVisible());
    EXPECT_EQ(opponent->lockBits, 0u);
    EXPECT_EQ(opponent->armature->getOpacity(), 255);
}

TEST_F(FreezeSpecialTest, AnEndedPointThawsAtOnceAndOnlyTheOpponentsDeviceSendsIt)
{
    const struct {
        int network;
        short victimSide;
        bool thaws;
    } cases[] = {{0, 2, true}, {1, 2, false}, {1, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.network);
        KZPlayLayer* match = playAgainstComputer(3, 2);
        ASSERT_NE(match, nullptr);
        KZMonster* own = match->monsters[0];
        KZMonster* opponent = match->monsters[1];
        standStill(own);
        standStill(opponent);
        own->specialState = 2;
        tick(2);
        tickUntil([&] { return own->specialState == 6; }, 3.0f);
        ASSERT_EQ(own->specialState, 6);
        gx::test::GXLogCapture log;
        // The rally, network and side flags hold for this single UpdateSkill and are then put
        // back, so the next case starts clean.
        m_pGameInfo->m_bRallyOver = true;
        m_pGameInfo->m_nNetworkGame = c.network;
        opponent->side = c.victimSide;
        match->specialForces[0]->UpdateSkill(kFrame);
        opponent->side = 2;
        m_pGameInfo->m_nNetworkGame = 0;
        m_pGameInfo->m_bRallyOver = false;
        EXPECT_EQ(own->specialState == 0, c.thaws);
        EXPECT_EQ(log.contains("event 18"), c.network == 1 && c.thaws) << "sent from the victim's device only";
        if (!c.thaws) {
            // In the case that waits, ExecuteSpecialHit(true) must still end the special.
            match->specialForces[0]->ExecuteSpecialHit(true);
            EXPECT_EQ(own->specialState, 0) << "the peer's packet 18 thaws it";
        }
    }
}

TEST_F(FreezeSpecialTest, TheFreezeWaitsForTheOpponentsOwnSpecial)
{
    KZPlayLayer* match = playAgainstComputer(3, 2);
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    standStill(own);
    // While the opponent is at state 3 the freeze stays at 1. Once the opponent is back at 0, one
    // update moves it to 2.
    match->monsters[1]->specialState = 3;
    own->specialState = 1;
    match->specialForces[0]->UpdateSkill(kFrame);
    EXPECT_EQ(own->specialState, 1);
    match->monsters[1]->specialState = 0;
    match->specialForces[0]->UpdateSkill(kFrame);
    EXPECT_EQ(own->specialState, 2);
}

}  // namespace
