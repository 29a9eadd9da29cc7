/*
 * Checks how KZMonster takes damage, is stunned, fills its gauge, draws special seeds and reports
 * hits over the network, all through the FighterMovesTest fixture. Each test builds fighters with
 * addPair or addFighter and sets fields directly. It then calls methods such as HealthSet,
 * HealthStun or UpdateBoost, advances frames with tick, and reads the fields back. The network
 * tests turn on m_nNetworkGame and read what a KZTestTransport captured. The sound checks use a
 * GXAudioRecorder, which hears only what is requested while it exists.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/fighters/KZMonster.h"
#include "game/online/PacketRecords.h"
#include "game/shell/KZMatchStats.h"
#include "game/shell/KZMonsterInfo.h"
#include "tests/game/fighters/FighterMovesFixture.h"
#include "tests/harness/GXAudioRecorder.h"
#include "tests/harness/KZTestTransport.h"

namespace {

// The maximum health the tests expect: the health stat times 3.4 plus 50, so a stat of 10 gives
// 84.
float maxHealth(KZMonster* fighter)
{
    // Read from statRecord on each call, so it follows whichever character the fighter was built
    // as.
    return fighter->statRecord->m_nHealth * 3.4f + 50.0f;
}

TEST_F(FighterMovesTest, HitsDamageFromTwentyFourOnAQuarterOfTheAmount)
{
    addPair(0, 0);
    struct Case {
        const char* what;
        float amount;
        float lost;
        int bodyState;
        float stun;
    };
    // Below 24 nothing is lost. From 24 on, a quarter of the amount is lost: 24 costs 6 and 40
    // costs 10. A damaging hit also sets body state 6 and a 0.7 s stun.
    const Case cases[] = {
        {"under 24", 23.9f, 0.0f, 0, 0.0f},
        {"24", 24.0f, 6.0f, 6, 0.7f},
        {"40", 40.0f, 10.0f, 6, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KZMonster* fighter = m_pLeft;
        // Called before every case, so the lock and stun left by the previous case do not carry
        // over.
        fighter->StuneDone(false);
        // A zero run of hits keeps every case off the third-hit path, which the next test covers.
        fighter->hitCount = 0;
        const float before = fighter->health;
        // Given a run of 2 so that a damaging hit can be seen to reset it to 0.
        m_pRight->hitCount = 2;
        fighter->HealthSet(c.amount);
        EXPECT_FLOAT_EQ(before - c.lost, fighter->health);
        EXPECT_EQ(c.bodyState, fighter->bodyState);
        EXPECT_FLOAT_EQ(c.stun, fighter->stunTimer);
        if (c.lost > 0.0f) {
            EXPECT_EQ(KZMonster::kAllLocks, fighter->lockBits);
            EXPECT_EQ(0, m_pRight->hitCount) << "a hit ends the opponent's run of hits";
        }
    }
}

TEST_F(FighterMovesTest, TheThirdHitInARowStunsOnTheGroundNotInTheAir)
{
    addPair(0, 0);
    m_pLeft->hitCount = 2;
    m_pLeft->HealthSet(40.0f);
    EXPECT_FLOAT_EQ(3.0f, m_pLeft->stunTimer);
    EXPECT_EQ(8, m_pLeft->bodyState);
    EXPECT_EQ(KZMonster::kAllLocks, m_pLeft->lockBits);
    EXPECT_EQ(0, m_pLeft->hitCount);

    m_pRight->hitCount = 2;
    // The same third hit taken after MakeJump follows the ordinary 0.7 s damage path instead.
    m_pRight->MakeJump();
    m_pRight->HealthSet(40.0f);
    EXPECT_FLOAT_EQ(0.7f, m_pRight->stunTimer) << "in the air the third hit damages";
    EXPECT_EQ(6, m_pRight->bodyState);
}

TEST_F(FighterMovesTest, NoHealthLeftKnocksDownWithHalfTheMaximumBack)
{
    addPair(0, 0);
    m_pLeft->health = 5.0f;
    m_pLeft->HealthSet(40.0f);
    EXPECT_FLOAT_EQ(maxHealth(m_pLeft) / 2.0f, m_pLeft->health);
    EXPECT_FLOAT_EQ(4.0f - m_pLeft->controlFactor, m_pLeft->stunTimer);
    EXPECT_EQ(10, m_pLeft->bodyState);

    // Knocked down in the air: thrown back away from the ball, then down.
    m_pRight->health = 5.0f;
    // ballMotion[2] is the ball's x (the packet test reads it back as ballX). Putting it at 900,
    // to the right, means being thrown away from it lowers x.
    m_forecast.ballMotion[2] = 900.0f;
    m_pRight->MakeJump();
    // Ten frames let the jump leave the ground before the hit lands.
    tick(10);
    m_pRight->HealthSet(40.0f);
    EXPECT_EQ(3, m_pRight->jumpPhase);
    const float x = m_pRight->getPositionX();
    // Forty frames are enough for the throw-back to carry more than 100 points and end at kGround.
    tick(40);
    EXPECT_LT(m_pRight->getPositionX(), x - 100.0f);
    EXPECT_FLOAT_EQ(kGround, m_pRight->getPositionY());
    EXPECT_EQ(10, m_pRight->bodyState);
}

TEST_F(FighterMovesTest, GuardsSpecialsAndSkillFlagsTakeNoDamage)
{
    addPair(0, 0);
    struct Case {
        const char* what;
        bool guard;
        short specialState;
        bool skillFlag;
    };
    const Case cases[] = {
        {"guard", true, 0, false},
        {"special", false, 1, false},
        {"skill flag", false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pLeft->justGuardWindow = c.guard;
        m_pLeft->specialState = c.specialState;
        m_pLeft->skillFlagB = c.skillFlag;
        m_pLeft->hitCount = 2;
        // Health starts 30 above the maximum so the guard's clamp shows up as a change.
        m_pLeft->health = maxHealth(m_pLeft) + 30.0f;
        m_pLeft->HealthSet(80.0f);
        EXPECT_EQ(0.0f, m_pLeft->stunTimer);
        EXPECT_EQ(0u, m_pLeft->lockBits);
        if (c.guard) {
            EXPECT_FLOAT_EQ(maxHealth(m_pLeft), m_pLeft->health) << "a guard only clamps";
            EXPECT_EQ(0, m_pLeft->hitCount);
        } else {
            EXPECT_FLOAT_EQ(maxHealth(m_pLeft) + 30.0f, m_pLeft->health);
            EXPECT_EQ(2, m_pLeft->hitCount);
        }
    }
}

TEST_F(FighterMovesTest, AGuestTakesItsPeersStunOnlyWhenTold)
{
    m_pGameInfo->m_nNetworkGame = 1;
    KZMonster* guest = addFighter(1, 0, false, 720.0f);
    guest->HealthStun(0, false);
    EXPECT_EQ(0.0f, guest->stunTimer);
    guest->HealthStun(0, true);
    EXPECT_FLOAT_EQ(3.0f - 1.0f / 60.0f, guest->stunTimer);
    guest->StuneDone(false);
    guest->HealthStunToUser(0, false);
    EXPECT_FLOAT_EQ(3.0f, guest->stunTimer);
    EXPECT_EQ(KZMonster::kAllLocks, guest->lockBits);
}

// Runs the same stun at two frame intervals.
class StunTest : public FighterMovesTest, public ::testing::WithParamInterface<double> {};

TEST_P(StunTest, AThreeSecondStunEndsAfterOneHundredAndEightyFrames)
{
    s_clock.setFrameInterval(GetParam());
    addPair(0, 0);
    m_pLeft->HealthStun(0, false);
    tick(179);
    EXPECT_GT(m_pLeft->stunTimer, 0.0f);
    EXPECT_EQ(KZMonster::kAllLocks, m_pLeft->lockBits);
    tick();
    EXPECT_EQ(0.0f, m_pLeft->stunTimer);
    EXPECT_EQ(0u, m_pLeft->lockBits) << "the stun ends unlocked at once";
    EXPECT_EQ(0, m_pLeft->bodyState);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, StunTest, ::testing::Values(1.0 / 60.0, 0.1));

TEST_F(FighterMovesTest, AStunHoldsDuringTheSkillTimeUnlessTheOpponentsSpecialRuns)
{
    addPair(0, 0);
    m_pLeft->HealthStun(0, false);
    m_pGameInfo->m_bSkillTime = true;
    tick(200);
    EXPECT_FLOAT_EQ(3.0f, m_pLeft->stunTimer);
    m_pRight->specialState = 2;
    tick(180);
    EXPECT_EQ(0.0f, m_pLeft->stunTimer);
}

TEST_F(FighterMovesTest, TheGaugeFillsWhilePlayingAndLocksFullUntilFired)
{
    addPair(0, 0);
    tick(10);
    EXPECT_EQ(0.0f, m_pLeft->boost) << "nothing while the match does not play";
    m_pGameInfo->m_bPlaying = true;
    tick(10);
    // The gain is 0.03 times magicFactor per frame, so 10 frames with a magicFactor of 2 give 0.6.
    EXPECT_NEAR(10 * m_pLeft->magicFactor * 0.03f, m_pLeft->boost, 1e-4f);

    // Crossing 30 tells the player once that the skill is ready.
    gx::test::GXAudioRecorder sounds;
    // Both fighters sit just under 30 so that 30 frames carry both across, yet only one pair of
    // sounds is expected.
    m_pLeft->boost = 29.9f;
    m_pRight->boost = 29.9f;
    tick(30);
    const std::vector<std::string> ready = {"PUS_SkillAvailable.mp3", "PUS_MagicStatLoop.mp3"};
    EXPECT_EQ(ready, sounds.effects()) << "for the own fighter only";

    g_matchStats[5] = 0;
    m_pLeft->UpdateBoost(150.0f);
    // The lock is checked after a frame has run.
    tick();
    EXPECT_FLOAT_EQ(100.0f, m_pLeft->boost);
    EXPECT_TRUE(m_pLeft->boostLocked);
    // A gain while locked leaves the gauge at 100.
    m_pLeft->UpdateBoost(20.0f);
    EXPECT_FLOAT_EQ(100.0f, m_pLeft->boost);

    m_pLeft->ResetBoost();
    EXPECT_EQ(0.0f, m_pLeft->boost);
    EXPECT_FALSE(m_pLeft->boostLocked);
    EXPECT_EQ(1, g_matchStats[5]);
    m_pRight->ResetBoost();
    EXPECT_EQ(1, g_matchStats[5]) << "only the own fighter's specials count";
}

TEST_F(FighterMovesTest, SpecialSeedsStayInEachCharactersRange)
{
    struct Case {
        short character;
        int low, high;
    };
    for (const Case& c : {Case{8, 0, 7}, Case{4, 3, 9}, Case{2, 0, 4}, Case{0, 0, 2}, Case{15, 0, 2}}) {
        SCOPED_TRACE(c.character);
        KZMonster* fighter = addFighter(0, c.character, true, 240.0f);
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            fighter->GenerateSpecialAttackSeed();
            seen.insert(fighter->specialAttackSeed);
        }
        EXPECT_EQ(c.low, *seen.begin());
        EXPECT_EQ(c.high, *seen.rbegin());
        // A count equal to the width of the range means no value was skipped: 3 to 9 needs 7
        // distinct seeds.
        EXPECT_EQ(static_cast<size_t>(c.high - c.low + 1), seen.size());
        // Removed so the next case's fighter is the only one added.
        fighter->removeFromParentAndCleanup(true);
    }
}

TEST_F(FighterMovesTest, HealthPacketsCarryTheStateBeforeTheHit)
{
    gx::test::KZTestTransport transport;
    m_pGameInfo->m_nNetworkGame = 1;
    addPair(0, 0);
    m_forecast.ballMotion[2] = 333.5f;
    m_pLeft->setWalkType(KZE_MWALK_RIGHT);
    // Walking sets body state 1. This lets the packet show which state it carries, since a
    // damaging hit sets 6.
    ASSERT_EQ(1, m_pLeft->bodyState);
    const float before = m_pLeft->health;
    m_pLeft->HealthSet(40.0f);

    ASSERT_EQ(1u, transport.packets.size());
    const auto sent = transport.packets[0];
    EXPECT_TRUE(sent.reliable);
    PT_HealthSet packet;
    ASSERT_TRUE(sent.read(&packet));
    EXPECT_EQ(36, packet.header.type);
    EXPECT_EQ(0, packet.header.padding);
    // A 40 hit costs 10.
    EXPECT_FLOAT_EQ(before - 10.0f, packet.health);
    EXPECT_EQ(1, packet.bodyState) << "running, as before the damage";
    EXPECT_EQ(0, packet.padding);
    EXPECT_FLOAT_EQ(m_pLeft->getPositionX(), packet.position.x);
    EXPECT_FLOAT_EQ(kGround, packet.position.y);
    EXPECT_FLOAT_EQ(333.5f, packet.ballX);

    // Only the own fighter reports its hits.
    m_pRight->HealthSet(40.0f);
    EXPECT_EQ(1u, transport.packets.size());

    m_pLeft->StuneDone(true);
    ASSERT_EQ(2u, transport.packets.size());
    EXPECT_EQ(8u, transport.packets[1].bytes.size());
    EXPECT_EQ(40, transport.packets[1].type());
    EXPECT_EQ(sent.sequence() + 1, transport.packets[1].sequence());
}

TEST_F(FighterMovesTest, GaugePacketsAtThirtyAndAtTheTop)
{
    gx::test::KZTestTransport transport;
    m_pGameInfo->m_nNetworkGame = 1;
    m_pGameInfo->m_bPlaying = true;
    addPair(0, 0);
    m_pLeft->boost = 29.0f;
    m_pLeft->UpdateBoost(0.5f);
    ASSERT_EQ(1u, transport.packets.size()) << "a gain is sent";
    m_pLeft->UpdateBoost(1.0f);
    ASSERT_EQ(3u, transport.packets.size()) << "the gain and the crossing of 30";
    PT_Boost packet;
    ASSERT_TRUE(transport.packets[2].read(&packet));
    EXPECT_EQ(24, packet.header.type);
    EXPECT_EQ(0, packet.header.padding);
    EXPECT_FLOAT_EQ(30.5f, packet.boost);
    EXPECT_FALSE(transport.packets[2].reliable);
}

}  // namespace
