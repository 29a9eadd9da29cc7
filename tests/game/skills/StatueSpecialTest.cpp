/*
 * Tests character 12's statue special. It checks where the statue stands for each side, and that
 * the special ends with the ball back in play. A grounded opponent beside the statue is knocked
 * down once, while a jumping one is not, and the statue then vanishes. Over the network only the
 * victim's device decides the shatter, and the request waits while the opponent's special runs.
 * armStatue plays the special until flags[0] shows the statue armed; the tests then call
 * UpdateSkill directly.
 */
#include "engine/sprite_nodes/GXSprite.h"
#include "tests/game/skills/SkillFixture.h"

namespace {

// Character 12 throws a stone that grows into a statue in the opponent's half.
class StatueSpecial : public SkillTest {
protected:
    // Plays the special until the statue stands armed, the opponent kept
    // well away from it.
    void armStatue(KZPlayLayer* match, int slot)
    {
        // slot is the owner, so 1 - slot is the opponent.
        KZMonster* opponent = match->monsters[1 - slot];
        match->monsters[slot]->specialState = 2;
        tickUntil(
            [&] {
                // Reset to 920 or 40 on every frame, away from the statue at 725 or 245.
                opponent->setPositionX(slot == 0 ? 920.0f : 40.0f);
                return match->specialForces[slot]->flags[0];
            },
            4.0f);
    }
};

TEST_F(StatueSpecial, TheStatueStandsInTheOpponentsHalfAndTheBallFallsBackIntoPlay)
{
    const struct {
        bool left;
        float x;
    } cases[] = {{true, 725.0f}, {false, 245.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        KZPlayLayer* match = c.left ? playAgainstComputer(12, 2) : playAgainstComputer(2, 12);
        ASSERT_NE(match, nullptr);
        const int slot = c.left ? 0 : 1;
        KZMonster* owner = match->monsters[slot];
        KZMonster* opponent = match->monsters[1 - slot];
        SpecialForce* force = match->specialForces[slot];
        standStill(owner);
        standStill(opponent);
        armStatue(match, slot);
        ASSERT_TRUE(force->flags[0]) << "armed";
        EXPECT_EQ(owner->specialState, 0) << "the special is over, the statue stays";
        EXPECT_EQ(match->ballInPlay, 1);
        gx::GXSprite* statue = force->extraSprites[0];
        EXPECT_TRUE(statue->isVisible());
        EXPECT_FLOAT_EQ(statue->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(statue->getPositionY(), 59.0f);
        EXPECT_TRUE(played("C12_SpecialFire.mp3"));
    }
}

TEST_F(StatueSpecial, AnOpponentOnTheGroundBesideItIsKnockedDownOnceAJumpingOneIsNot)
{
    KZPlayLayer* match = playAgainstComputer(12, 2);
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    KZMonster* opponent = match->monsters[1];
    SpecialForce* force = match->specialForces[0];
    standStill(own);
    standStill(opponent);
    armStatue(match, 0);
    ASSERT_TRUE(force->flags[0]);
    // 60 to the right of the statue and 40 above the standing height counts as jumping.
    opponent->setPosition(gx::GXPoint(725.0f + 60.0f, opponent->startPosition.y + 40.0f));
    force->UpdateSkill(kFrame);
    EXPECT_FALSE(force->flags[1]) << "a jumping opponent passes over it";
    // 10 above the standing height counts as on the ground.
    opponent->setPositionY(opponent->startPosition.y + 10.0f);
    m_recorder.clear();
    force->UpdateSkill(kFrame);
    EXPECT_TRUE(force->flags[1]);
    EXPECT_GT(opponent->stunTimer, 2.0f) << "knocked down";
    // The sound shows up one tick later.
    tick();
    EXPECT_TRUE(played("CS_BoomGroundBig.mp3"));
    const float stun = opponent->stunTimer;
    // With flags[1] already set, another update leaves the stun unchanged.
    force->UpdateSkill(kFrame);
    EXPECT_FLOAT_EQ(opponent->stunTimer, stun) << "once";
    // Forty ticks later the statue is gone.
    tick(40);
    EXPECT_FALSE(force->flags[0]) << "the statue is gone half a second later";
    EXPECT_FALSE(force->extraSprites[0]->isVisible());
}

TEST_F(StatueSpecial, OverTheNetworkOnlyTheVictimsDeviceDecidesTheShatter)
{
    const struct {
        short victimSide;
        bool decides;
    } cases[] = {{2, false}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.victimSide);
        KZPlayLayer* match = playAgainstComputer(12, 2);
        ASSERT_NE(match, nullptr);
        KZMonster* opponent = match->monsters[1];
        SpecialForce* force = match->specialForces[0];
        standStill(match->monsters[0]);
        standStill(opponent);
        armStatue(match, 0);
        opponent->setPosition(gx::GXPoint(725.0f, opponent->startPosition.y));
        gx::test::GXLogCapture log;
        // The network flag and the side are set only around the single update and restored at
        // once, so the next case runs offline.
        m_pGameInfo->m_nNetworkGame = 1;
        opponent->side = c.victimSide;
        force->UpdateSkill(kFrame);
        opponent->side = 2;
        m_pGameInfo->m_nNetworkGame = 0;
        EXPECT_EQ(force->flags[1], c.decides);
        // The log line with event 18 appears only when this device decides.
        EXPECT_EQ(log.contains("event 18"), c.decides);
    }
}

TEST_F(StatueSpecial, TheStatueHoldsItsRequestWhileTheOpponentsSpecialRuns)
{
    KZPlayLayer* match = playAgainstComputer(12, 2);
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    standStill(own);
    // While the opponent's special is at 2, the own request stays at 1.
    match->monsters[1]->specialState = 2;
    own->specialState = 1;
    match->specialForces[0]->UpdateSkill(kFrame);
    EXPECT_EQ(own->specialState, 1);
}

}  // namespace
