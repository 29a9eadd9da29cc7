/*
 * Checks KZMonster's walking, jumping, sliding and spiking through the FighterMovesTest fixture.
 * Expected animations are built by putting the stat record's character letter in front of an
 * action name, then compared with the armature's current movement ID. The jump test is
 * parameterised over character, held button and guest role, and counts frames between jump phases
 * with framesUntil. The other tests set fields directly, call the move, advance frames with tick,
 * and read position, body state and g_matchStats back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include "game/fighters/KZMonster.h"
#include "game/shell/KZMatchStats.h"
#include "game/shell/KZMonsterInfo.h"
#include "tests/game/fighters/FighterMovesFixture.h"

namespace {

std::string movement(KZMonster* fighter)
{
    // The ID the armature's animation is playing right now.
    return fighter->armature->getAnimation()->getCurrentMovementID();
}

std::string named(KZMonster* fighter, const char* action)
{
    // A character letter of A with "Run" gives "ARun".
    return std::string(1, fighter->statRecord->m_cCharLetter) + action;
}

TEST_F(FighterMovesTest, WalkTypesSetSpeedAndRunTowardTheNetOnBothSides)
{
    addPair(0, 0);
    for (KZMonster* fighter : {m_pLeft, m_pRight}) {
        // A true positionFlag is the fighter labelled left, whose net side is to the right.
        SCOPED_TRACE(fighter->positionFlag ? "left" : "right");
        // A speedFactor of 1.4 gives 180 × 2 = 360.
        const float speed = 180.0f * (1.0f + fighter->speedFactor / 1.4f);
        const KZE_MWALK_TYPE towardNet = fighter->positionFlag ? KZE_MWALK_RIGHT : KZE_MWALK_LEFT;
        const KZE_MWALK_TYPE awayFromNet = fighter->positionFlag ? KZE_MWALK_LEFT : KZE_MWALK_RIGHT;

        EXPECT_TRUE(fighter->setWalkType(towardNet));
        // The speed is positive for a walk to the right and negative to the left.
        EXPECT_FLOAT_EQ(towardNet == KZE_MWALK_RIGHT ? speed : -speed, fighter->walkSpeed);
        EXPECT_EQ(named(fighter, "Run"), movement(fighter));
        EXPECT_EQ(1, fighter->bodyState);
        EXPECT_FALSE(fighter->setWalkType(towardNet)) << "the same walk again is no change";

        EXPECT_TRUE(fighter->setWalkType(awayFromNet));
        EXPECT_EQ(named(fighter, "RunBack"), movement(fighter));

        EXPECT_TRUE(fighter->setWalkType(KZE_MWALK_STOP));
        EXPECT_FLOAT_EQ(0.0f, fighter->walkSpeed);
        // Stop after a run to the right, BackStop after a run to the left.
        EXPECT_EQ(named(fighter, awayFromNet == KZE_MWALK_RIGHT ? "Stop" : "BackStop"), movement(fighter));
        EXPECT_EQ(0, fighter->bodyState);
    }
}

TEST_F(FighterMovesTest, TheWalkLockRefusesEveryWalk)
{
    KZMonster* fighter = addFighter(0, 3, true, 240.0f);
    fighter->SetLockType(1, true);
    EXPECT_FALSE(fighter->setWalkType(KZE_MWALK_RIGHT));
    EXPECT_EQ(KZE_MWALK_STOP, fighter->walkType);
    EXPECT_FLOAT_EQ(0.0f, fighter->walkSpeed);
    fighter->SetLockType(1, false);
    EXPECT_TRUE(fighter->setWalkType(KZE_MWALK_RIGHT));
}

// One jump scenario: which character, whether the jump button is held, and whether the fighter is
// a network guest.
struct JumpCase {
    const char* what;
    short character;
    bool held;
    bool guest;
    float extra;     // height above the top while the button is held
    int hangFrames;  // frames from the top to the way down
};

class JumpTest : public FighterMovesTest, public ::testing::WithParamInterface<JumpCase> {
protected:
    // Ticks one frame at a time, checking done after each tick. Returns the number of the first
    // frame on which it holds, or -1 once limit frames pass without it.
    int framesUntil(const std::function<bool()>& done, int limit = 200)
    {
        for (int frame = 1; frame <= limit; ++frame) {
            tick();
            if (done()) {
                return frame;
            }
        }
        return -1;
    }
};

TEST_P(JumpTest, RisesHangsAndFallsOnTime)
{
    const JumpCase& c = GetParam();
    KZMonster* fighter = addFighter(c.guest ? 1 : 0, c.character, true, 240.0f);
    m_pGameInfo->m_nNetworkGame = c.guest ? 1 : 0;
    // With a maxJump of 200 and a jumpFactor of 1, a fighter that does not float tops out at
    // kGround + 200 + 100 − 50, that is kGround + 250.
    const float top = kGround + fighter->maxJump + fighter->maxJump * fighter->jumpFactor / 2.0f -
                      (fighter->IsFloatingChar() ? 0.0f : 50.0f);
    const float frame = 1.0f / 60.0f;
    const float guestShortening = c.guest ? frame : 0.0f;
    if (c.held) {
        // Bit 1 of moveFlags stands for the held button.
        fighter->moveFlags |= 1u;
    }
    fighter->MakeJump();
    EXPECT_EQ(2, fighter->bodyState);
    EXPECT_EQ(1, fighter->jumpPhase);

    fighter->MakeJump();
    EXPECT_EQ(1, fighter->jumpPhase) << "a second jump in the air is refused";

    const int rise = framesUntil([&] { return fighter->jumpPhase == 2; });
    // 15 frames at 60 frames a second, or 14 on a guest.
    EXPECT_NEAR((0.25f - guestShortening) * 60.0f, rise, 1.0f);
    EXPECT_NEAR(top, fighter->getPositionY(), 0.5f);

    if (c.guest) {
        // The peer's jump-back event brings a guest down; here nothing does.
        EXPECT_EQ(-1, framesUntil([&] { return fighter->jumpPhase != 2; }, 90));
        return;
    }
    float highest = fighter->getPositionY();
    const int hang = framesUntil([&] {
        // The peak is tracked on every frame of the hang, since a held jump keeps climbing after
        // phase 2 begins.
        highest = std::max(highest, fighter->getPositionY());
        return fighter->jumpPhase == 3;
    });
    EXPECT_NEAR(c.hangFrames, hang, 1.0f);
    EXPECT_NEAR(top + c.extra, highest, 0.5f);

    const int fall = framesUntil([&] { return fighter->jumpPhase == 0; });
    // 21 frames.
    EXPECT_NEAR(0.35f * 60.0f, fall, 1.0f);
    EXPECT_FLOAT_EQ(kGround, fighter->getPositionY());
    EXPECT_EQ(0, fighter->bodyState);
    EXPECT_EQ(0u, fighter->moveFlags & 1u);
}

// A held jump by character 0 hangs 27 frames and climbs 50 higher. A held floating jump by
// character 8 hangs 48 frames with no extra height. Tapped jumps go straight from the top to the
// way down.
INSTANTIATE_TEST_SUITE_P(Jumps, JumpTest,
                         ::testing::Values(JumpCase{"tapped", 0, false, false, 0.0f, 0},
                                           JumpCase{"held", 0, true, false, 50.0f, 27},
                                           JumpCase{"floating, tapped", 7, false, false, 0.0f, 0},
                                           JumpCase{"floating, held", 8, true, false, 0.0f, 48},
                                           JumpCase{"guest", 0, false, true, 0.0f, 0}),
                         [](const ::testing::TestParamInfo<JumpCase>& info) {
                             std::string name = info.param.what;
                             for (char& c : name) {
                                 // Cast to unsigned char because isalnum is undefined for negative
                                 // char values.
                                 if (!isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST_F(FighterMovesTest, SlidesAreClampedToTheFightersHalf)
{
    addPair(0, 0);
    const float centre = 480.0f;
    struct Case {
        const char* what;
        KZMonster* fighter;
        float x;
        KZE_MWALK_TYPE walk;
        float end;
    };
    const float leftHalf = m_pLeft->getContentSize().width / 2.0f;
    const float rightHalf = m_pRight->getContentSize().width / 2.0f;
    const Case cases[] = {
        {"left, free", m_pLeft, 400.0f, KZE_MWALK_LEFT, 180.0f},
        {"left, to the wall", m_pLeft, 100.0f, KZE_MWALK_LEFT, leftHalf + 5.0f},
        {"left, to the net", m_pLeft, 300.0f, KZE_MWALK_RIGHT, centre - leftHalf},
        {"right, to the net", m_pRight, 600.0f, KZE_MWALK_LEFT, centre + rightHalf},
        {"right, to the wall", m_pRight, 850.0f, KZE_MWALK_RIGHT, 960.0f - rightHalf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.fighter->setPositionX(c.x);
        // Marks a fresh change of walk, without which the own fighter's repeated slide the same
        // way is refused, as the next test shows.
        c.fighter->walkChanged = true;
        c.fighter->setWalkType(c.walk);
        c.fighter->MakeSlide(false);
        EXPECT_EQ(3, c.fighter->bodyState);
        tick(60);
        EXPECT_NEAR(c.end, c.fighter->getPositionX(), 0.01f);
        EXPECT_FLOAT_EQ(kGround, c.fighter->getPositionY());
        EXPECT_NE(3, c.fighter->bodyState);
        // Stopped so the next case starts standing.
        c.fighter->setWalkType(KZE_MWALK_STOP);
    }
}

TEST_F(FighterMovesTest, TheOwnFighterSlidesOnceEachWayUnlessTheOptionAllowsMore)
{
    addPair(1, 1);
    g_matchStats[4] = 0;
    m_pLeft->setWalkType(KZE_MWALK_LEFT);
    m_pLeft->MakeSlide(false);
    tick(60);
    // Bit 4 is set so the refused slide can be seen to clear it.
    m_pLeft->moveFlags |= 4u;
    m_pLeft->MakeSlide(false);
    EXPECT_NE(3, m_pLeft->bodyState) << "the same way again without a walk change";
    EXPECT_EQ(0u, m_pLeft->moveFlags & 4u);
    EXPECT_EQ(1, g_matchStats[4]);

    m_pGameInfo->m_nSlideType = 1;
    m_pLeft->MakeSlide(false);
    EXPECT_EQ(3, m_pLeft->bodyState);
    tick(60);
    EXPECT_EQ(2, g_matchStats[4]);

    // The computer's slides are not the player's.
    m_pRight->walkChanged = false;
    m_pRight->setWalkType(KZE_MWALK_RIGHT);
    m_pRight->MakeSlide(false);
    EXPECT_EQ(3, m_pRight->bodyState);
    EXPECT_EQ(2, g_matchStats[4]);
}

TEST_F(FighterMovesTest, ANewDirectionEndsASlideOnTheGround)
{
    KZMonster* fighter = addFighter(0, 0, true, 240.0f);
    fighter->setWalkType(KZE_MWALK_LEFT);
    fighter->MakeSlide(false);
    tick(8);
    ASSERT_GT(fighter->getPositionY(), kGround) << "a slide hops a little";
    const float x = fighter->getPositionX();
    EXPECT_TRUE(fighter->setWalkType(KZE_MWALK_RIGHT));
    EXPECT_FLOAT_EQ(kGround, fighter->getPositionY());
    EXPECT_EQ(1, fighter->bodyState);
    EXPECT_EQ(KZE_MWALK_STOP, fighter->slideWalkType);
    tick(30);
    EXPECT_FLOAT_EQ(x, fighter->getPositionX()) << "the slide's move is gone";
}

TEST_F(FighterMovesTest, SpikeForceByAttackTypePowerAndCharacter)
{
    struct Case {
        const char* what;
        short character;
        KZE_MHIT_TYPE type;
        bool power;
        short specialState;
        b2Vec2 force;
    };
    const Case cases[] = {
        {"type 4", 0, KZE_MHIT_4, false, 0, {224.0f, 224.0f}},
        {"type 4 in a special", 0, KZE_MHIT_4, false, 2, {448.0f, 448.0f}},
        {"character 2 in a special", 2, KZE_MHIT_4, false, 2, {336.0f, 336.0f}},
        {"character 3 in a special", 3, KZE_MHIT_4, false, 2, {224.0f, 224.0f}},
        {"character 9 in a special", 9, KZE_MHIT_4, false, 2, {224.0f, 224.0f}},
        {"power takes the last row", 0, KZE_MHIT_1, true, 0, {268.8f, -89.6f}},
        {"type 2 unscaled", 0, KZE_MHIT_2, false, 0, {56.0f, 91.0f}},
        {"type 5 unscaled", 0, KZE_MHIT_5, false, 0, {84.0f, 133.0f}},
        {"no attack", 0, KZE_MHIT_NONE, false, 0, {0.0f, 0.0f}},
        {"no attack, power", 0, KZE_MHIT_NONE, true, 0, {0.0f, 0.0f}},
        {"no attack in a special", 0, KZE_MHIT_NONE, false, 2, {0.0f, 0.0f}},
        {"an attack type beyond the table", 0, static_cast<KZE_MHIT_TYPE>(7), false, 2, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KZMonster* fighter = addFighter(0, c.character, true, 240.0f);
        fighter->powerBonus = 0.6f;
        fighter->attackType = c.type;
        fighter->specialState = c.specialState;
        const b2Vec2 force = fighter->GetSpikeForce(c.power);
        EXPECT_NEAR(c.force.x, force.x, 0.01f);
        EXPECT_NEAR(c.force.y, force.y, 0.01f);
        // Removed so each case's fighter is alone in the fixture.
        fighter->removeFromParentAndCleanup(true);
    }
}

TEST_F(FighterMovesTest, APlainSpikeDecidesTheOpponentsNextHit)
{
    addPair(0, 4);
    m_pRight->ballImpulseArmed = true;
    m_pLeft->powerFull = true;
    m_pLeft->DoSpike(false);
    EXPECT_EQ(2, m_pRight->damageType) << "a charged spike";
    EXPECT_TRUE(m_pRight->ballTouchArmed);
    EXPECT_FALSE(m_pRight->ballImpulseArmed);
    EXPECT_TRUE(m_pLeft->ballImpulseArmed);
    EXPECT_FALSE(m_pLeft->ballTouchArmed);
    EXPECT_FALSE(m_pLeft->powerFull);
    EXPECT_EQ(named(m_pLeft, "Spike"), movement(m_pLeft));

    m_pRight->damageType = 3;
    m_pLeft->specialState = 2;
    // In special state 2 the spike leaves the opponent's damage type as it was.
    m_pLeft->DoSpike(false);
    EXPECT_EQ(3, m_pRight->damageType) << "a special keeps the special's hit";
}

}  // namespace
