/*
 * Covers the specials of characters 0, 1 and 6, plus character 6's stone runner skill. These are
 * the metal sword that strikes at the ball and throws shards, the wind head whose landing the walk
 * steers, and the stone pillars that start without the ball. Each test opens a match against the
 * computer, sets specialState or skillState and steps frames. It then checks how long each step
 * takes with since(), where sprites land, which sounds and effect pools show, stun values, and
 * pictures through pixelsOf. ExecuteSpecialHit is also called directly, with false for the hit on
 * the opponent and true for the boom on the court.
 */
#include <cmath>
#include <vector>

#include "engine/foundation/GXArray.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "tests/game/skills/SkillFixture.h"
#include "tests/game/skills/SkillPicture.h"

namespace {

using SpecialForceSpecialTest = SkillTest;

TEST_F(SpecialForceSpecialTest, TheMetalSwordSmashesTheBallAndKnocksTheOpponentDown)
{
    KZPlayLayer* match = playAgainstComputer(0, 2);
    ASSERT_NE(match, nullptr);
    SpecialForce* force = match->specialForces[0];
    KZMonster* own = match->monsters[0];
    KZMonster* opponent = match->monsters[1];
    standStill(own);
    own->specialState = 2;
    const int started = m_frames;
    // State 2 gives way to 3 within 0.1 s. Step 4 comes at least 1.05 s after the start while the
    // sword pulses, and step 5 about 0.3 s after that.
    tickUntil([&] { return own->specialState >= 3; }, 0.1f);
    EXPECT_EQ(own->specialState, 3);
    tickUntil([&] { return own->specialState >= 4; }, 3.0f);
    const float secondStep = since(started);
    EXPECT_GE(secondStep, 1.05f - kFrame) << "the sword has pulsed first";
    tickUntil([&] { return own->specialState >= 5; }, 2.0f);
    EXPECT_NEAR(since(started) - secondStep, 0.3f, 2.5f * kFrame);
    EXPECT_TRUE(played("CF_0SwordFire.mp3"));
    tick();
    // The first entry of the effect list is the sword.
    auto* sword = static_cast<gx::GXSprite*>(force->effectList->objectAtIndex(0));
    EXPECT_TRUE(sword->isVisible());
    EXPECT_FLOAT_EQ(sword->getRotation(), -45.0f);
    const b2Vec2 ballAt = match->ballBody->GetPosition();
    // The sprite sits on the ball body's position times 32, tilted -45 degrees.
    EXPECT_NEAR(sword->getPositionX(), ballAt.x * 32.0f, 0.5f);
    EXPECT_NEAR(sword->getPositionY(), ballAt.y * 32.0f, 0.5f);
    EXPECT_GT(pixelsOf(m_pDirector, sword, sword->getPosition(), "skills-metal-sword-over-ball.png"), 20)
        << "the sword is seen over the ball";

    standStill(opponent);
    opponent->justGuardWindow = false;
    m_recorder.clear();
    // With no just guard, the hit ends the special and sets a stun of 4 less the opponent's
    // controlFactor.
    force->ExecuteSpecialHit(false);
    EXPECT_TRUE(played("CF_0Crash.mp3"));
    EXPECT_EQ(own->specialState, 0);
    EXPECT_NEAR(opponent->stunTimer, 4.0f - opponent->controlFactor, 1e-4) << "knocked down";
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        b2Body* shard = force->skillBodies[i];
        // Shards start at rest, so mass times velocity is the push each one got. That push is x
        // from -5/250 to 4/250 and y from 0 to 19/250, within a small tolerance.
        const b2Vec2 push = shard->GetMass() * shard->GetLinearVelocity();
        EXPECT_GE(push.x, -5.0f / 250.0f - 1e-5f);
        EXPECT_LE(push.x, 4.0f / 250.0f + 1e-5f);
        EXPECT_GE(push.y, -1e-5f);
        EXPECT_LE(push.y, 19.0f / 250.0f + 1e-5f) << "from rest: a parked shard gathers no speed";
        EXPECT_TRUE(force->skillSprites[i]->isVisible());
    }
    // The always-false condition makes tickUntil run its full time. After 0.45 s every shard still
    // shows; after 2.6 s more, all are hidden.
    tickUntil([] { return false; }, 0.45f);
    for (gx::GXSprite* shard : force->skillSprites) {
        EXPECT_TRUE(shard->isVisible()) << "no shard goes before 0.5 s";
    }
    tickUntil([] { return false; }, 2.6f);
    for (gx::GXSprite* shard : force->skillSprites) {
        EXPECT_FALSE(shard->isVisible()) << "every shard gone by 2.9 s";
    }
}

TEST_F(SpecialForceSpecialTest, TheMetalSpecialIsJustGuardedOrBoomsOnTheCourt)
{
    KZPlayLayer* match = playAgainstComputer(0, 2);
    ASSERT_NE(match, nullptr);
    SpecialForce* force = match->specialForces[0];
    KZMonster* opponent = match->monsters[1];
    standStill(opponent);
    opponent->justGuardWindow = true;
    // Inside the just-guard window, the hit stuns for less than the 3 s of a knock-down.
    force->ExecuteSpecialHit(false);
    EXPECT_LT(opponent->stunTimer, 3.0f) << "a just guard is no knock-down";
    // A ball at y 300 gives the ordinary ground boom and effect pool 8; one at y 70 gives the big
    // boom and pool 11.
    const struct {
        float ballY;
        const char* sound;
        int effect;
    } cases[] = {{300.0f, "CS_BoomGround.mp3", 8}, {70.0f, "CS_BoomGroundBig.mp3", 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ballY);
        m_recorder.clear();
        match->ballSprite->setPosition(gx::GXPoint(600.0f, c.ballY));
        force->ExecuteSpecialHit(true);
        EXPECT_TRUE(played(c.sound));
        bool shown = false;
        for (unsigned int i = 0; i < match->customEffects[c.effect]->count(); ++i) {
            shown |= static_cast<gx::GXNode*>(match->customEffects[c.effect]->objectAtIndex(i))->isVisible();
        }
        EXPECT_TRUE(shown) << "effect " << c.effect;
    }
}

TEST_F(SpecialForceSpecialTest, TheWindHeadLandsWhereTheWalkSteersIt)
{
    // The walk moves the landing 190 px either way from the standing landing, which is 720 for
    // slot 0 and 240 for slot 1.
    const struct {
        int slot;
        KZE_MWALK_TYPE walk;
        float landing;
    } cases[] = {{0, KZE_MWALK_LEFT, 530.0f}, {0, KZE_MWALK_STOP, 720.0f}, {0, KZE_MWALK_RIGHT, 910.0f},
                 {1, KZE_MWALK_LEFT, 50.0f},  {1, KZE_MWALK_STOP, 240.0f}, {1, KZE_MWALK_RIGHT, 430.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.landing);
        KZPlayLayer* match = playAgainstComputer(1, 1);
        ASSERT_NE(match, nullptr);
        KZMonster* fighter = match->monsters[c.slot];
        SpecialForce* force = match->specialForces[c.slot];
        standStill(fighter);
        // The standing landings are where the other fighter waits at its
        // start, and the ball would hit it there, a little short of the
        // curve's end: kept under the court, it lets the ball land.
        KZMonster* other = fighter->opponent;
        const auto keepOff = [&] { other->setPositionY(-300.0f); };
        // The walk at the third step steers the landing.
        fighter->specialState = 2;
        tickUntil(
            [&] {
                keepOff();
                // Set on every frame so the walk is in place whichever frame reads it.
                fighter->walkType = c.walk;
                return fighter->specialState == 5;
            },
            3.0f);
        ASSERT_EQ(fighter->specialState, 5);
        keepOff();
        // One frame into state 5, the first puff of the trail is still hidden.
        tick();
        EXPECT_FALSE(static_cast<gx::GXNode*>(force->effectList->objectAtIndex(0))->isVisible())
            << "no puff in the first 0.03 s";
        // Runs 29.5 frames with nothing to wait for, reaching the point on the curve where the
        // head is pictured and checked above y 200.
        tickUntil(
            [&] {
                keepOff();
                return false;
            },
            29.5f * kFrame);
        if (c.slot == 0 && c.walk == KZE_MWALK_STOP) {
            gx::GXSprite* head = force->effectSprites[0];
            EXPECT_GT(pixelsOf(m_pDirector, head, head->getPosition(), "skills-wind-head-on-curve.png"), 20)
                << "the head is seen on its curve";
            EXPECT_GT(head->getPositionY(), 200.0f) << "high on its curve";
        }
        // The result must not be below zero, with the message naming the landing: the special has
        // to end within the 0.6 s.
        ASSERT_GE(tickUntil(
                      [&] {
                          keepOff();
                          return fighter->specialState == 0;
                      },
                      0.6f),
                  0.0f)
            << "the ball landed and the special hit";
        EXPECT_NEAR(match->ballSprite->getPositionX(), c.landing, 1.0f);
        // Counts the visible puffs laid along the path: more than one and no more than 20.
        int laid = 0;
        for (unsigned int i = 0; i < force->effectList->count(); ++i) {
            laid += static_cast<gx::GXNode*>(force->effectList->objectAtIndex(i))->isVisible() ? 1 : 0;
        }
        EXPECT_GT(laid, 1);
        EXPECT_LE(laid, 20);
    }
}

TEST_F(SpecialForceSpecialTest, TheWindLandingStunsUnderTheWhirlUnlessGuarded)
{
    for (bool guarding : {false, true}) {
        SCOPED_TRACE(guarding);
        KZPlayLayer* match = playAgainstComputer(1, 2);
        ASSERT_NE(match, nullptr);
        SpecialForce* force = match->specialForces[0];
        KZMonster* opponent = match->monsters[1];
        standStill(opponent);
        opponent->justGuardWindow = guarding;
        m_recorder.clear();
        force->ExecuteSpecialHit(false);
        // A guarded landing leaves no stun and no whirl. An unguarded one stuns for 3 s with the
        // whirl over the opponent. Both play the wind and ground sounds.
        if (guarding) {
            EXPECT_EQ(opponent->stunTimer, 0.0f);
            EXPECT_FALSE(force->extraSprites[0]->isVisible()) << "no whirl";
        } else {
            EXPECT_NEAR(opponent->stunTimer, 3.0f, 1e-4);
            EXPECT_TRUE(force->extraSprites[0]->isVisible());
            EXPECT_NEAR(force->extraSprites[0]->getPositionX(), opponent->getPositionX(), 1e-3);
        }
        EXPECT_TRUE(played("CF_1BigWind.mp3"));
        EXPECT_TRUE(played("CS_BoomGround.mp3"));
    }
}

TEST_F(SpecialForceSpecialTest, TheStonePillarsStartWithoutTheBallAndStunTheOpponent)
{
    KZPlayLayer* match = playAgainstComputer(6, 2);
    ASSERT_NE(match, nullptr);
    SpecialForce* force = match->specialForces[0];
    KZMonster* own = match->monsters[0];
    KZMonster* opponent = match->monsters[1];
    standStill(own);
    // State 1, not 2, is enough. Within 0.2 s the special is at step 3 and the opponent has every
    // bit of the lock mask 103 set.
    own->specialState = 1;
    tickUntil([&] { return own->specialState >= 3; }, 0.2f);
    ASSERT_EQ(own->specialState, 3) << "started on the spot, without a touch of the ball";
    EXPECT_EQ(opponent->lockBits, 103u);
    tickUntil([&] { return own->specialState >= 4; }, 3.0f);
    ASSERT_EQ(own->specialState, 4);
    const int second = m_frames;
    // The first pillar in the effect list rises at the opponent's x.
    auto* pillar = static_cast<gx::GXSprite*>(force->effectList->objectAtIndex(0));
    EXPECT_NEAR(pillar->getPositionX(), opponent->getPositionX(), 1e-3);
    tick(2);
    // The court shakes with the pillars' quake: the picture follows the layer.
    const gx::GXPoint shaken = match->getPosition();
    EXPECT_GT(pixelsOf(m_pDirector, pillar, gx::GXPoint(pillar->getPositionX() + 70.0f + shaken.x, 180.0f + shaken.y),
                       "skills-stone-pillar-under-opponent.png"),
              20)
        << "the pillar rises under the opponent";
    // The two plain ticks are counted by hand for since().
    m_frames += 2;
    // A fresh stun holds for 3 s.
    tickUntil([&] { return opponent->stunTimer > 2.9f; }, 1.0f);
    EXPECT_NEAR(since(second), 0.3f, 2.5f * kFrame) << "stunned 0.3 s after the second step starts";
    // The special ends 0.7 s after the second step starts.
    tickUntil([&] { return own->specialState == 0; }, 1.0f);
    EXPECT_NEAR(since(second), 0.7f, 2.5f * kFrame) << "the special ends 0.7 s after";
}

TEST_F(SpecialForceSpecialTest, TheStoneRunnerRaisesSpikesApartAndNeverMoreThanTwenty)
{
    KZPlayLayer* match = playAgainstComputer(6, 2);
    ASSERT_NE(match, nullptr);
    SpecialForce* force = match->specialForces[0];
    KZMonster* own = match->monsters[0];
    standStill(own);
    own->setPositionX(100.0f);
    own->skillState = 1;
    tick();
    // Spikes may come from either sprite pool, so both pools are watched together.
    std::vector<gx::GXSprite*> spikes(std::begin(force->effectSprites), std::end(force->effectSprites));
    spikes.insert(spikes.end(), std::begin(force->extraSprites), std::end(force->extraSprites));
    int most = 0;
    // Over 150 frames, each pair of standing spikes must stay at least half a spike's width apart.
    // At most 20 may stand at once.
    for (int frame = 0; frame < 150; ++frame) {
        tick();
        std::vector<gx::GXSprite*> standing;
        for (gx::GXSprite* spike : spikes) {
            if (spike->isVisible()) {
                standing.push_back(spike);
            }
        }
        most = std::max<int>(most, static_cast<int>(standing.size()));
        for (size_t i = 0; i < standing.size(); ++i) {
            for (size_t j = i + 1; j < standing.size(); ++j) {
                const float apart = std::fabs(standing[i]->getPositionX() - standing[j]->getPositionX());
                EXPECT_GE(apart, standing[i]->getBoundingBox().size.width / 2.0f - 1e-3f);
            }
        }
    }
    EXPECT_GT(most, 1) << "spikes rose along the runner's path";
    EXPECT_LE(most, 20);
    EXPECT_TRUE(played("CF_6PowerSpikeHit.mp3"));
}

}  // namespace
