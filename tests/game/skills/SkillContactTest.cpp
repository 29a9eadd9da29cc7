/*
 * Checks the rules the match applies when skill objects, special balls and fighters meet,
 * including the packets each rule sends in a network match. Thrown objects hurt their target or
 * are guarded back, two objects that meet cancel, and special balls are checked in a rally, at the
 * net and at the floor. A floor guard and a bump are covered too. ballMeets feeds a chosen contact
 * list straight into ProcessContacts, quietCourt ends the rally and stills the fighters so a throw
 * plays out alone, and shownEffect finds a visible node in an effect pool.
 */
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/foundation/GXArray.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/match/KZContactListner.h"
#include "tests/game/skills/SkillFixture.h"
#include "tests/harness/KZTestTransport.h"

namespace {

// Adds contact-feeding and court-quieting helpers, and a play counter, to the shared skill
// fixture.
class SkillContactTest : public SkillTest {
protected:
    // The pass over exactly these contacts of the ball, as if the world had
    // just reported them.
    static void ballMeets(KZPlayLayer* match, std::initializer_list<b2Body*> bodies)
    {
        // Clearing the old contacts and floorTouched keeps an earlier pass from leaking into this
        // one.
        match->contactListener->contacts.clear();
        match->floorTouched = false;
        for (b2Body* body : bodies) {
            // Each contact pairs the ball's first fixture with the first fixture of the given
            // body.
            match->contactListener->contacts.push_back(
                KZContact{match->ballBody->GetFixtureList(), body->GetFixtureList()});
        }
        match->ProcessContacts();
    }

    // Unlike played(), this counts how many times a file was played, so one crash can be told from
    // two.
    int timesPlayed(const std::string& file) const
    {
        const auto effects = m_recorder.effects();
        return static_cast<int>(std::count(effects.begin(), effects.end(), file));
    }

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
    // The pool for an effect may be null. The loop condition then ends at once and null is
    // returned.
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
        // The test reads a negative result from tickUntil as the condition never coming true
        // within the limit.
        ASSERT_GE(tickUntil([&] { return target->stunTimer > 0.0f; }, 3.0f), 0.0f) << "the object reached its target";
        EXPECT_GT(target->stunTimer, 0.6f) << "a fresh damage holds 0.7 s";
        EXPECT_EQ(caster->stunTimer, 0.0f);
        EXPECT_TRUE(played("CS_SkillHit.mp3"));
        // The log line names the thrower's slot and skill 0.
        EXPECT_TRUE(log.contains("SPI : " + std::to_string(c.thrower) + " , SKI : 0"));
        EXPECT_NE(shownEffect(match, c.effect), nullptr);
        // After the hit the object is parked: hidden, state 0 and moved below -900.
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
        // The character is swapped only for the throw and put back to 0, which both fighters play
        // here.
        caster->character = c.casterAs;
        m_recorder.clear();
        caster->skillState = 1;
        int guards = 0;
        int reflected = 0;
        tickUntil(
            [&] {
                // Each side holds its guard up for one guard at most.
                target->justGuardWindow = c.targetGuards && guards == 0;
                // The caster may guard only after the object has been turned once, which would be
                // the second guard.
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
        // The target's guard counts unless the caster plays character 9, and a second guard counts
        // only when the thrower is the own fighter. For example, the computer throwing at a
        // guarding own fighter gives 1 + 0 = 1 guard, and the blow lands on the computer.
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
    // Both objects must be thrown (state 2) within 0.1 s, then both must be back at 0 within 3 s.
    ASSERT_GE(
        tickUntil([&] { return forces[0]->skillObjectState[0] == 2 && forces[1]->skillObjectState[0] == 2; }, 0.1f),
        0.0f)
        << "both thrown";
    const float met =
        tickUntil([&] { return forces[0]->skillObjectState[0] == 0 && forces[1]->skillObjectState[0] == 0; }, 3.0f);
    ASSERT_GE(met, 0.0f) << "both objects retired";
    EXPECT_TRUE(played("CS_BoomAirLight.mp3"));
    EXPECT_FALSE(played("CS_SkillHit.mp3"));
    ASSERT_NE(shownEffect(match, 9), nullptr);
    // The boom fades in over its first frames.
    tick(4);
    gx::GXNode* boom = shownEffect(match, 9);
    ASSERT_NE(boom, nullptr);
    EXPECT_GT(boom->getPositionX(), own->getPositionX()) << "between the fighters, where the objects met";
    EXPECT_LT(boom->getPositionX(), computer->getPositionX());
    // pixelsOf must report more than 20 for the boom at its own position.
    EXPECT_GT(pixelsOf(m_pDirector, boom, boom->getPosition(), "skills-objects-boom-between-fighters.png"), 20)
        << "the boom is seen where the objects met";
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
        // The computer under the special ball, or pinned far away.
        bool inTheWay;
        const char* sound;
    } cases[] = {{0, true, "CF_0Crash.mp3"},
                 {0, false, "CF_0Crash.mp3"},
                 {1, true, "CF_1BigWind.mp3"},
                 {1, false, "CF_1BigWind.mp3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character * 10 + c.inTheWay);
        // The computer guards a special at random when it meets it: the
        // seeded draws here make it take the blow.
        gx::gxRandomSeed(7);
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
                // Placed, not left to the computer's own walk.
                const float x = c.inTheWay ? std::max(match->ballSprite->getPositionX(), 540.0f) : 900.0f;
                computer->setPosition(gx::GXPoint(x, computer->startPosition.y));
                return own->specialState == 0;
            },
            3.0f);
        ASSERT_GE(flight, 0.0f) << "the special ball reached its hit";
        EXPECT_TRUE(played(c.sound));
        if (c.inTheWay) {
            EXPECT_GT(computer->stunTimer, 2.5f) << "knocked down or stunned";
        } else {
            EXPECT_EQ(computer->stunTimer, 0.0f);
            // With nobody under it, the special ball scores a point for side 0.
            EXPECT_EQ(m_pGameInfo->m_nScore[0], scored + 1) << "the special ball scored on the court";
        }
    }
}

TEST_F(SkillContactTest, TheNetStopsABallSpecialOfCharacterZeroAndLetsOneOfCharacterOnePass)
{
    const struct {
        const char* what;
        int slot;
        short state;
        bool bounces;
        bool hit;
    } cases[] = {
        {"no special", 0, 0, true, false},
        {"character 1 in its special", 1, 2, false, false},
        {"the smash of character 0", 0, 5, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KZPlayLayer* match = playAgainstComputer(0, 1);
        ASSERT_NE(match, nullptr);
        // The ball is put at (480, 200) moving right at 2.
        putBallInPlay(match, gx::GXPoint(480, 200), b2Vec2(2, 0));
        match->monsters[c.slot]->specialState = c.state;
        // All touches are disarmed first, so a bounce shows in ballTouchArmed becoming true again.
        for (KZMonster* fighter : match->monsters) {
            fighter->ballTouchArmed = false;
        }
        m_recorder.clear();
        ballMeets(match, {match->netBody});
        EXPECT_EQ(played("CS_BallWallBounce.mp3"), c.bounces);
        EXPECT_EQ(match->monsters[0]->ballTouchArmed, c.bounces) << "a bounce re-arms the fighters";
        EXPECT_EQ(played("CF_0Crash.mp3"), c.hit);
        if (c.hit) {
            EXPECT_EQ(match->monsters[0]->specialState, 0);
        }
    }
}

TEST_F(SkillContactTest, ASpecialBallThatHitsTheFloorCarriesNoSpecialIntoAFighterInTheSamePass)
{
    KZPlayLayer* match = playAgainstComputer(0, 2);
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    KZMonster* computer = match->monsters[1];
    standStill(computer);
    computer->ballTouchArmed = true;
    computer->justGuardWindow = false;
    own->specialState = 5;
    // Over the own half: the floor rule runs, then the computer's.
    putBallInPlay(match, gx::GXPoint(300, 120), b2Vec2(0, -5));
    m_recorder.clear();
    // The floor and the computer are fed in the same pass, with the floor first.
    ballMeets(match, {match->wallBodies[3], computer->body});
    EXPECT_EQ(timesPlayed("CF_0Crash.mp3"), 1) << "one special, one hit";
    EXPECT_EQ(computer->stunTimer, 0.0f) << "the landing on the court knocks nobody down";
    EXPECT_EQ(own->specialState, 0);
}

TEST_F(SkillContactTest, ARaisedFloorGuardSavesTheBallOnceAndKeepsItsHalfFromScoring)
{
    KZPlayLayer* match = playAgainstComputer(0, 2);
    ASSERT_NE(match, nullptr);
    KZMonster* computer = match->monsters[1];
    SpecialForce* guard = match->specialForces[1];
    // The floor guard belongs to character 14, built elsewhere: the computer
    // plays as it with its guard up.
    computer->character = 14;
    // flags[0] raises the guard and flags[1] marks it spent. The ball lands at x 700, on the
    // computer's half.
    guard->flags[0] = true;
    const int scores[2] = {m_pGameInfo->m_nScore[0], m_pGameInfo->m_nScore[1]};
    for (int landing = 0; landing < 2; ++landing) {
        SCOPED_TRACE(landing);
        putBallInPlay(match, gx::GXPoint(700, 110), b2Vec2(0, -5));
        m_recorder.clear();
        ballMeets(match, {match->wallBodies[3]});
        EXPECT_TRUE(guard->flags[1]) << "the guard is spent";
        // The first landing bounces off the guard. The second plays no bounce, yet it still scores
        // for neither side.
        EXPECT_EQ(timesPlayed("CS_BallWallBounce.mp3"), landing == 0 ? 1 : 0) << "saved once, then only held";
        EXPECT_EQ(m_pGameInfo->m_nScore[0], scores[0]);
        EXPECT_EQ(m_pGameInfo->m_nScore[1], scores[1]);
    }
    // A landing at x 300, on the own half, still scores for side 1.
    putBallInPlay(match, gx::GXPoint(300, 110), b2Vec2(0, -5));
    ballMeets(match, {match->wallBodies[3]});
    EXPECT_EQ(m_pGameInfo->m_nScore[1], scores[1] + 1) << "the other half still scores";
    // The computer's character is put back to 2, the one it was built with.
    computer->character = 2;
}

TEST_F(SkillContactTest, AnArmedBumpKnocksTheOpponentDownOnce)
{
    KZPlayLayer* match = playAgainstComputer(0, 2);
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    KZMonster* computer = match->monsters[1];
    standStill(computer);
    // The bump belongs to character 15, built elsewhere.
    own->character = 15;
    // Both sides are armed, yet a single CheckMonsterBump disarms both, so the second call does
    // nothing.
    own->bumpArmed = true;
    computer->bumpArmed = true;
    gx::test::GXLogCapture log;
    match->CheckMonsterBump();
    own->character = 0;
    EXPECT_TRUE(log.contains("MONSTER BUMP"));
    // The knockdown stun must be more than 3 less the computer's controlFactor.
    EXPECT_GT(computer->stunTimer, 3.0f - computer->controlFactor) << "knocked down";
    EXPECT_FALSE(own->bumpArmed);
    EXPECT_FALSE(computer->bumpArmed) << "the bumped side cannot bump back";
    computer->stunTimer = 0.0f;
    match->CheckMonsterBump();
    EXPECT_EQ(computer->stunTimer, 0.0f) << "disarmed";
}

TEST_F(SkillContactTest, TheSkillRulesTellThePeerOfANetworkMatch)
{
    KZPlayLayer* match = playAgainstComputer(0, 1);
    ASSERT_NE(match, nullptr);
    quietCourt(match);
    const struct {
        const char* what;
        int packet;
        int position;
    } cases[] = {{"a boom, by the host", 26, 1}, {"a guard", 27, 1}, {"a hit", 28, 2}, {"no boom off the host", 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pGameInfo->m_nNetworkGame = 1;
        m_pGameInfo->m_nPosition = c.position;
        gx::test::KZTestTransport transport;
        // SkillBoom takes an array of two, passed here as zeros.
        int both[2] = {0, 0};
        if (c.packet == 27) {
            match->SkillJustGuard(0, 0, true);
        } else if (c.packet == 28) {
            match->SkillCollision(0, 0, true);
        } else {
            match->SkillBoom(both);
        }
        // Only the skill packets: a blow also sends its victim's health.
        std::vector<int> sent;
        for (const auto& packet : transport.packets) {
            if (packet.type() >= 26 && packet.type() <= 28) {
                sent.push_back(packet.type());
            }
        }
        EXPECT_EQ(sent, c.packet ? std::vector<int>{c.packet} : std::vector<int>{});
        // What the receiver plays out tells nobody.
        transport.packets.clear();
        // With false as the last argument, SkillCollision and SkillJustGuard play out a received
        // event and send no skill packet.
        match->SkillCollision(0, 0, false);
        match->SkillJustGuard(0, 0, false);
        EXPECT_TRUE(std::none_of(transport.packets.begin(), transport.packets.end(),
                                 [](const auto& packet) { return packet.type() >= 26 && packet.type() <= 28; }));
        // Network and position are put back to 0 and 1 after each case.
        m_pGameInfo->m_nNetworkGame = 0;
        m_pGameInfo->m_nPosition = 1;
    }
}

}  // namespace
