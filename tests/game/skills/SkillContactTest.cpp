#include <string>

#include "engine/foundation/GXArray.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "tests/game/skills/SkillFixture.h"

namespace {

class SkillContactTest : public SkillTest {
protected:
    // Between two points: the computer waits and only skill objects meet
    // anything, so a throw plays out alone.
    static void quietCourt(KZPlayLayer* match)
    {
        match->gameInfo->m_bRallyOver = true;
        for (KZMonster* fighter : match->monsters) {
            standStill(fighter);
        }
    }
};

// The first custom effect of that kind on show, or null.
gx::GXNode* shownEffect(KZPlayLayer* match, int effect)
{
    gx::GXArray* pool = match->customEffects[effect];
    for (unsigned int i = 0; pool && i < pool->count(); ++i) {
        auto* node = static_cast<gx::GXNode*>(pool->objectAtIndex(i));
        if (node->isVisible()) {
            return node;
        }
    }
    return nullptr;
}

TEST_F(SkillContactTest, AThrownObjectHurtsTheFighterItReachesAndNotItsCaster)
{
    const struct {
        short own, opponent;
        int thrower;
        int effect;
    } cases[] = {{0, 2, 0, 9}, {1, 2, 0, 9}, {6, 2, 0, 10}, {2, 1, 1, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.own * 100 + c.opponent);
        KZPlayLayer* match = playAgainstComputer(c.own, c.opponent);
        ASSERT_NE(match, nullptr);
        quietCourt(match);
        KZMonster* caster = match->monsters[c.thrower];
        KZMonster* target = caster->opponent;
        SpecialForce* force = match->specialForces[c.thrower];
        m_recorder.clear();
        gx::test::GXLogCapture log;
        caster->skillState = 1;
        ASSERT_GE(tickUntil([&] { return target->stunTimer > 0.0f; }, 3.0f), 0.0f) << "the object reached its target";
        EXPECT_GT(target->stunTimer, 0.6f) << "a fresh damage holds 0.7 s";
        EXPECT_EQ(caster->stunTimer, 0.0f);
        EXPECT_TRUE(played("CS_SkillHit.mp3"));
        EXPECT_TRUE(log.contains("SPI : " + std::to_string(c.thrower) + " , SKI : 0"));
        EXPECT_NE(shownEffect(match, c.effect), nullptr);
        EXPECT_FALSE(force->skillObjects[0]->isVisible()) << "the object is parked";
        EXPECT_EQ(force->skillObjectState[0], 0);
        EXPECT_LT(force->skillObjects[0]->getPositionY(), -900.0f);
    }
}

TEST_F(SkillContactTest, AGuardSendsTheObjectBackOnlyWhereTheRulesLetIt)
{
    const struct {
        const char* what;
        int thrower;
        // The caster plays as another character: 9 and 15 cannot be guarded.
        short casterAs;
        bool targetGuards;
        bool casterGuards;
        // Who takes the blow in the end: 0 the target, 1 the caster.
        int victim;
    } cases[] = {
        {"unguarded", 0, 0, false, false, 0},
        {"guarded back at the computer", 0, 0, true, false, 1},
        {"the own fighter sends it on again", 0, 0, true, true, 0},
        {"the computer cannot send it on again", 1, 0, true, true, 1},
        {"character 9 passes the guard", 1, 9, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KZPlayLayer* match = playAgainstComputer(0, 0);
        ASSERT_NE(match, nullptr);
        quietCourt(match);
        KZMonster* caster = match->monsters[c.thrower];
        KZMonster* target = caster->opponent;
        SpecialForce* force = match->specialForces[c.thrower];
        caster->character = c.casterAs;
        m_recorder.clear();
        caster->skillState = 1;
        int guards = 0;
        int reflected = 0;
        tickUntil(
            [&] {
                // Each side holds its guard up for one guard at most.
                target->justGuardWindow = c.targetGuards && guards == 0;
                caster->justGuardWindow = c.casterGuards && guards == 1 && reflected != 0;
                // Parking clears the mark too: only a turn in flight is a guard.
                if (force->skillObjectState[0] == 2 && force->skillObjectReflected[0] != reflected) {
                    reflected = force->skillObjectReflected[0];
                    ++guards;
                }
                return target->stunTimer > 0.0f || caster->stunTimer > 0.0f;
            },
            6.0f);
        caster->character = 0;
        KZMonster* victim = c.victim == 0 ? target : caster;
        EXPECT_GT(victim->stunTimer, 0.0f);
        EXPECT_EQ(victim->opponent->stunTimer, 0.0f);
        EXPECT_EQ(guards, (c.targetGuards && c.casterAs != 9 ? 1 : 0) + (c.casterGuards && c.thrower == 0 ? 1 : 0));
        EXPECT_EQ(played("CS_JustGuard.mp3"), guards > 0);
    }
}

TEST_F(SkillContactTest, TwoObjectsThatMeetBoomBetweenThemAndHurtNobody)
{
    KZPlayLayer* match = playAgainstComputer(0, 1);
    ASSERT_NE(match, nullptr);
    quietCourt(match);
    KZMonster* own = match->monsters[0];
    KZMonster* computer = match->monsters[1];
    m_recorder.clear();
    own->skillState = 1;
    computer->skillState = 1;
    SpecialForce* forces[2] = {match->specialForces[0], match->specialForces[1]};
    ASSERT_GE(
        tickUntil([&] { return forces[0]->skillObjectState[0] == 2 && forces[1]->skillObjectState[0] == 2; }, 0.1f),
        0.0f)
        << "both thrown";
    const float met =
        tickUntil([&] { return forces[0]->skillObjectState[0] == 0 && forces[1]->skillObjectState[0] == 0; }, 3.0f);
    ASSERT_GE(met, 0.0f) << "both objects retired";
    EXPECT_TRUE(played("CS_BoomAirLight.mp3"));
    EXPECT_FALSE(played("CS_SkillHit.mp3"));
    gx::GXNode* boom = shownEffect(match, 9);
    ASSERT_NE(boom, nullptr);
    EXPECT_GT(boom->getPositionX(), own->getPositionX()) << "between the fighters, where the objects met";
    EXPECT_LT(boom->getPositionX(), computer->getPositionX());
    for (SpecialForce* force : forces) {
        EXPECT_FALSE(force->skillObjects[0]->isVisible()) << "parked";
    }
    EXPECT_EQ(own->stunTimer, 0.0f);
    EXPECT_EQ(computer->stunTimer, 0.0f);
}

TEST_F(SkillContactTest, ABallSpecialReachesItsHitInARally)
{
    const struct {
        short character;
        // The computer where the special ball comes down, or pinned far away.
        bool inTheWay;
        const char* sound;
    } cases[] = {{0, true, "CF_0Crash.mp3"},
                 {0, false, "CF_0Crash.mp3"},
                 {1, true, "CF_1BigWind.mp3"},
                 {1, false, "CF_1BigWind.mp3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character * 10 + c.inTheWay);
        KZPlayLayer* match = playAgainstComputer(c.character, 2);
        ASSERT_NE(match, nullptr);
        KZMonster* own = match->monsters[0];
        KZMonster* computer = match->monsters[1];
        standStill(own);
        own->specialState = 2;
        ASSERT_GE(tickUntil([&] { return own->specialState == 5; }, 4.0f), 0.0f);
        m_recorder.clear();
        const int scored = m_pGameInfo->m_nScore[0];
        const float flight = tickUntil(
            [&] {
                if (!c.inTheWay) {
                    computer->setPosition(gx::GXPoint(900.0f, computer->startPosition.y));
                }
                return own->specialState == 0;
            },
            3.0f);
        ASSERT_GE(flight, 0.0f) << "the special ball reached its hit";
        EXPECT_TRUE(played(c.sound));
        if (c.inTheWay) {
            EXPECT_GT(computer->stunTimer, 2.5f) << "knocked down or stunned";
        } else {
            EXPECT_EQ(computer->stunTimer, 0.0f);
            EXPECT_EQ(m_pGameInfo->m_nScore[0], scored + 1) << "the special ball scored on the court";
        }
    }
}

}  // namespace
