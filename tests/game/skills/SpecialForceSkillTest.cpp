/*
 * Checks the SpecialForce machinery shared by the three characters whose skills are built: 0, 1
 * and 6. It covers how setup parks each piece, how a queued skill runs and throws its object, and
 * how just guards reflect that object. It also covers unknown or unbuilt characters, step order,
 * vibration pulses, helpers and a second match. Each test opens a match against the computer and
 * drives it with tick, tickUntil or direct calls on the force, reading sounds from m_recorder,
 * packets from a KZTestTransport and messages from a GXLogCapture. Tests that change shared fields
 * such as character, specialState or g_vibrationOn put them back before they end.
 */
#include <cmath>
#include <set>
#include <utility>

#include "engine/foundation/GXArray.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/shell/HC.h"
#include "tests/game/skills/SkillFixture.h"
#include "tests/harness/KZTestTransport.h"

namespace {

using SpecialForceSkillTest = SkillTest;

// Characters whose skills are built; character 2 is used below as one that is not.
const short kBuilt[] = {0, 1, 6};

// A null pool counts as nothing visible.
bool anyVisible(gx::GXArray* pool)
{
    for (unsigned int i = 0; pool && i < pool->count(); ++i) {
        if (static_cast<gx::GXNode*>(pool->objectAtIndex(i))->isVisible()) {
            return true;
        }
    }
    return false;
}

TEST_F(SpecialForceSkillTest, SetUpParksEveryPieceOnBothSides)
{
    for (short character : kBuilt) {
        SCOPED_TRACE(character);
        KZPlayLayer* match = playAgainstComputer(character, character);
        ASSERT_NE(match, nullptr);
        for (int slot = 0; slot < 2; ++slot) {
            SpecialForce* force = match->specialForces[slot];
            ASSERT_NE(force, nullptr);
            // The two forces point at each other and share the match's ball; slot 0 faces +1 and
            // slot 1 faces -1.
            EXPECT_EQ(force->opponentForce, match->specialForces[1 - slot]);
            EXPECT_EQ(force->ball, match->ballSprite);
            EXPECT_EQ(force->direction, slot == 0 ? 1.0f : -1.0f);
            // Among the built characters, only 6 has specialOnBall off.
            EXPECT_EQ(force->specialOnBall, character != 6);
            for (int step : force->progress) {
                EXPECT_EQ(step, 1);
            }
            // The set keeps only distinct positions, so its size reaches 3 only when no two
            // objects share a parking point.
            std::set<std::pair<float, float>> parking;
            for (int i = 0; i < 3; ++i) {
                gx::GXSprite* object = force->skillObjects[i];
                ASSERT_NE(object, nullptr);
                EXPECT_EQ(object->getTag(), 1115);
                EXPECT_FALSE(object->isVisible());
                EXPECT_LT(object->getPositionX(), -1000.0f);
                parking.insert({object->getPositionX(), object->getPositionY()});
                // Each object's body is a dynamic circular sensor whose user data points back to
                // its sprite, so a contact can be traced to the object.
                b2Body* body = force->skillObjectBodies[i];
                ASSERT_NE(body, nullptr);
                EXPECT_EQ(body->GetType(), b2_dynamicBody);
                EXPECT_EQ(reinterpret_cast<gx::GXSprite*>(body->GetUserData().pointer), object);
                const b2Fixture* fixture = body->GetFixtureList();
                ASSERT_NE(fixture, nullptr);
                EXPECT_TRUE(fixture->IsSensor());
                EXPECT_EQ(fixture->GetShape()->m_type, b2Shape::e_circle);
                EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 0.890625f);
                EXPECT_FLOAT_EQ(fixture->GetDensity(), 1.2f);
            }
            EXPECT_EQ(parking.size(), 3u) << "each object has its own parking point";
            // Only character 0 has the ten shard bodies and sprites, which stay hidden on the
            // match layer.
            if (character == 0) {
                for (int i = 0; i < 10; ++i) {
                    ASSERT_NE(force->skillBodies[i], nullptr);
                    EXPECT_EQ(force->skillSprites[i]->getParent(), match);
                    EXPECT_FALSE(force->skillSprites[i]->isVisible());
                }
            }
        }
    }
}

// The skill of each character from the queue to its end, and its object's
// flight across the court.
TEST_F(SpecialForceSkillTest, AQueuedSkillStartsOnTheGroundAndItsObjectCrossesTheCourt)
{
    // The flight lasts the throw delay plus 1.7 s scaled by the distance left to 1060. Thrown from
    // about x 100, that is 960 * 1.7 / 1060, about 1.54 s. So the flight is about 1.69 s for
    // characters 0 and 1 and 2.24 s for character 6.
    const struct {
        short character;
        const char* sound;
        float throwDelay;
        float skillEnd;
        bool startEffect;
    } cases[] = {{0, "CF_0Skill.mp3", 0.15f, 0.3f, true},
                 {1, "CF_1SpikeSkill.mp3", 0.15f, 0.3f, true},
                 {6, "CF_6Skill.mp3", 0.7f, 1.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        KZPlayLayer* match = playAgainstComputer(c.character, 2);
        ASSERT_NE(match, nullptr);
        KZMonster* own = match->monsters[0];
        SpecialForce* force = match->specialForces[0];
        standStill(own);
        // Kept under the court, the computer is out of the object's way, so
        // the object crosses the whole court.
        KZMonster* computer = match->monsters[1];
        const auto keepOff = [computer] { computer->setPositionY(-300.0f); };
        own->setPositionX(100.0f);
        // A sliding fighter (bodyState 3) keeps the skill queued at 1; once back at bodyState 0,
        // the next update starts it.
        own->bodyState = 3;
        own->skillState = 1;
        force->update(kFrame);
        EXPECT_EQ(own->skillState, 1) << "a sliding fighter keeps its skill queued";
        own->bodyState = 0;
        m_recorder.clear();
        gx::test::KZTestTransport sent;
        // The network flag is raised for one update only, so the transport holds just the packets
        // of the frame that starts the skill.
        m_pGameInfo->m_nNetworkGame = 1;
        force->update(kFrame);
        m_pGameInfo->m_nNetworkGame = 0;
        EXPECT_EQ(own->skillState, 5);
        // The running skill sets every bit of the mask 103 and plays only the character's own
        // skill sound.
        EXPECT_EQ(own->lockBits & 103u, 103u);
        EXPECT_EQ(m_recorder.effects(), std::vector<std::string>{c.sound});
        ASSERT_EQ(sent.packets.size(), 1u);
        EXPECT_EQ(sent.packets[0].type(), 25) << "the own queue tells the peer";
        sent.packets.clear();
        const float thrownFrom = own->getPositionX();
        gx::GXSprite* object = force->skillObjects[0];
        EXPECT_TRUE(object->isVisible());
        // The thrown object shows and is in flight state 2.
        EXPECT_EQ(force->skillObjectState[0], 2);
        const float flight = c.throwDelay + (1060.0f - thrownFrom) * 1.7f / 1060.0f;
        const int thrown = m_frames;
        tickUntil(
            [&] {
                keepOff();
                return anyVisible(match->customEffects[12]);
            },
            0.5f);
        // Characters 0 and 1 show a start effect from customEffects[12] 0.3 s after the throw.
        // Character 6 shows none within the 0.5 s wait.
        if (c.startEffect) {
            EXPECT_NEAR(since(thrown), 0.3f, 2.5f * kFrame) << "the start effect";
        } else {
            EXPECT_FALSE(anyVisible(match->customEffects[12])) << "no start effect";
        }
        tickUntil(
            [&] {
                keepOff();
                return own->skillState == 0;
            },
            2.0f);
        // The skill ends 0.3 s after the throw for characters 0 and 1 and 1.0 s after it for 6.
        // That is well before the object is parked with its state reset to 0 at the end of its
        // flight.
        EXPECT_NEAR(since(thrown), c.skillEnd, 2.5f * kFrame) << "the skill ends";
        tickUntil(
            [&] {
                keepOff();
                return force->skillObjectState[0] == 0;
            },
            3.0f);
        EXPECT_NEAR(since(thrown), flight, 2.5f * kFrame) << "the flight time";
        EXPECT_FALSE(object->isVisible()) << "parked at its end";
        m_pGameInfo->m_nNetworkGame = 1;
        // A null argument is treated as a skill started by the peer; even in a network game it
        // sends nothing back.
        force->ExecuteSkill(nullptr);
        m_pGameInfo->m_nNetworkGame = 0;
        EXPECT_TRUE(sent.packets.empty()) << "a skill started by the peer sends nothing back";
    }
}

TEST_F(SpecialForceSkillTest, AJustGuardTurnsTheObjectAgainstItsCasterAndASecondSendsItOnAgain)
{
    const struct {
        short character;
        float scale;
    } cases[] = {{0, 2.0f}, {1, 1.0f}, {6, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        KZPlayLayer* match = playAgainstComputer(c.character, 2);
        ASSERT_NE(match, nullptr);
        KZMonster* own = match->monsters[0];
        KZMonster* opponent = match->monsters[1];
        SpecialForce* force = match->specialForces[0];
        standStill(own);
        standStill(opponent);
        own->skillState = 1;
        tick();
        ASSERT_EQ(force->skillObjectState[0], 2);
        // With false, the collision is one between two objects: the object is parked and the
        // opponent is unharmed.
        force->ExecuteSkillCollision(force->skillObjects[0], false);
        EXPECT_EQ(force->skillObjectState[0], 0) << "two objects that meet are parked";
        EXPECT_EQ(opponent->stunTimer, 0.0f) << "without damage";

        gx::GXSprite* object = force->skillObjects[0];
        // Each call with the object toggles skillObjectReflected and the sign of its x scale. The
        // scale's size is 2 for characters 0 and 6 and 1 for character 1.
        force->ExecuteSkill(object);
        EXPECT_EQ(force->skillObjectReflected[0], 1);
        EXPECT_FLOAT_EQ(object->getScaleX(), -c.scale);
        force->ExecuteSkill(object);
        EXPECT_EQ(force->skillObjectReflected[0], 0);
        EXPECT_FLOAT_EQ(object->getScaleX(), c.scale) << "guarded twice: forward again";
        // A third call leaves it reflected, so after 30 frames the hit lands on the caster instead
        // of the opponent.
        force->ExecuteSkill(object);
        tick(30);
        standStill(own);
        own->specialState = 0;
        force->ExecuteSkillCollision(object, true);
        EXPECT_GT(own->stunTimer, 0.0f) << "a reflected object hurts its caster";
        EXPECT_EQ(opponent->stunTimer, 0.0f);
        EXPECT_FALSE(object->isVisible());

        // A sprite outside the force's objects only logs the message and hurts nobody.
        gx::GXSprite* stranger = gx::GXSprite::create("Dot.png");
        gx::test::GXLogCapture log;
        force->ExecuteSkillCollision(stranger, true);
        EXPECT_TRUE(log.contains("NO SKILL INDEX FOUNDED"));
        EXPECT_EQ(opponent->stunTimer, 0.0f);
    }
}

TEST_F(SpecialForceSkillTest, ACharacterOutsideTheTableCallsNothing)
{
    KZPlayLayer* match = playAgainstComputer(0, 2);
    ASSERT_NE(match, nullptr);
    SpecialForce* force = match->specialForces[0];
    KZMonster* own = match->monsters[0];
    standStill(own);
    // Negative and too-large characters alike fall outside the skill table. Each entry point only
    // logs: no sound plays, nothing is locked and the object stays parked.
    for (short character : {short(-1), short(16), short(300)}) {
        SCOPED_TRACE(character);
        force->character = character;
        gx::test::GXLogCapture log;
        m_recorder.clear();
        force->ExecuteSkill(nullptr);
        force->ExecuteSpecialHit(true);
        force->RunSpecialStep1();
        EXPECT_TRUE(log.contains("No skills for character"));
        EXPECT_TRUE(m_recorder.effects().empty());
        EXPECT_EQ(own->lockBits, 0u);
        EXPECT_FALSE(force->skillObjects[0]->isVisible());
    }
    // Set back to the character the match was opened with.
    force->character = 0;
}

TEST_F(SpecialForceSkillTest, ACharacterNotBuiltYetEndsItsSkillAndSpecialAtOnce)
{
    // Character 2 has no skill or special built, so each ends on the next frame. It leaves no lock
    // bits and every step untouched.
    KZPlayLayer* match = playAgainstComputer(2, 0);
    ASSERT_NE(match, nullptr);
    SpecialForce* force = match->specialForces[0];
    ASSERT_NE(force, nullptr);
    KZMonster* own = match->monsters[0];
    standStill(own);
    own->skillState = 1;
    tick();
    EXPECT_EQ(own->skillState, 0);
    EXPECT_EQ(own->lockBits, 0u);
    standStill(own);
    own->specialState = 2;
    tick();
    EXPECT_EQ(own->specialState, 0);
    for (int step : force->progress) {
        EXPECT_EQ(step, 1);
    }
}

TEST_F(SpecialForceSkillTest, TheStepsRunInOrderAndTheAuraShowsAndHidesOnce)
{
    KZPlayLayer* match = playAgainstComputer(0, 2);
    ASSERT_NE(match, nullptr);
    SpecialForce* force = match->specialForces[0];
    KZMonster* own = match->monsters[0];
    standStill(own);
    // State 1 shows the aura at opacity 200. Once the state is 0, the next frame takes a single
    // step off the opacity, showing the fade started once, and within ten frames the aura is
    // hidden.
    own->specialState = 1;
    tick();
    gx::GXSprite* aura = own->specialBurstEffect;
    ASSERT_NE(aura, nullptr);
    EXPECT_TRUE(aura->isVisible());
    EXPECT_EQ(aura->getOpacity(), 200);
    own->specialState = 0;
    tick();
    EXPECT_EQ(aura->getOpacity(), 199) << "hidden once";
    tick(10);
    EXPECT_FALSE(aura->isVisible());
    // With step 1 still marked 2, step 2 stays at 1 through three frames of state 2.
    force->progress[0] = 2;
    own->specialState = 2;
    tick(3);
    EXPECT_EQ(force->progress[1], 1) << "step 2 waits for step 1";
    // A state of 0 with step 1 cleared must not be turned back on by update.
    force->progress[0] = 0;
    own->specialState = 0;
    force->update(kFrame);
    EXPECT_EQ(own->specialState, 0) << "a special that is not under way stays off";
    // After ResetProcess, state 5 leaves step 1 at its initial 1.
    force->ResetProcess();
    own->specialState = 5;
    force->update(kFrame);
    EXPECT_EQ(force->progress[0], 1) << "state 5 skips the steps";
    own->specialState = 0;
}

TEST_F(SpecialForceSkillTest, VibrationPulsesAreLoggedOnlyWithTheOption)
{
    KZPlayLayer* match = playAgainstComputer(0, 2);
    ASSERT_NE(match, nullptr);
    SpecialForce* force = match->specialForces[0];
    // Pairs of requested seconds and total pulses: 0 gives 1, 1 gives 3, 2 gives 5, and 9 is held
    // at 5. The first pulse comes within two frames and the second 17 frames later, hence min(2,
    // pulses), and the rest within 90 more.
    const std::pair<int64_t, size_t> cases[] = {{0, 1}, {1, 3}, {2, 5}, {9, 5}};
    for (const auto& [seconds, pulses] : cases) {
        SCOPED_TRACE(seconds);
        gx::test::GXLogCapture log;
        force->vibrate(seconds);
        tick(2);
        // Counts exact log lines only, so other messages in the capture do not add to the count.
        const auto count = [&] {
            return std::count(log.lines().begin(), log.lines().end(), std::string("Vibration pulse"));
        };
        EXPECT_EQ(count(), 1);
        tick(17);
        EXPECT_EQ(count(), std::min<long>(2, pulses)) << "the second pulse 0.3 s later";
        tick(90);
        EXPECT_EQ(static_cast<size_t>(count()), pulses);
    }
    // With the option off, neither vibrate nor vibration logs a pulse over 120 frames. The option
    // is turned back on afterwards.
    g_vibrationOn = false;
    gx::test::GXLogCapture quiet;
    force->vibrate(2);
    force->vibration();
    tick(120);
    EXPECT_FALSE(quiet.contains("Vibration pulse"));
    g_vibrationOn = true;
}

TEST_F(SpecialForceSkillTest, HelpersKeepLaterSpecialStatesAndTheKnockBackReference)
{
    KZPlayLayer* match = playAgainstComputer(0, 2);
    ASSERT_NE(match, nullptr);
    SpecialForce* force = match->specialForces[0];
    KZMonster* own = match->monsters[0];
    // States 4 and 5 are kept as they are, while state 1 is moved to 3.
    for (short state : {short(4), short(5)}) {
        own->specialState = state;
        force->SpikeCharacter();
        EXPECT_EQ(own->specialState, state);
    }
    own->specialState = 1;
    force->SpikeCharacter();
    EXPECT_EQ(own->specialState, 3);
    own->specialState = 0;
    // 333 is a marker put in by the test. BoomGround must leave ballMotion[2] as it found it while
    // still knocking the opponent down.
    match->ballForecast.ballMotion[2] = 333.0f;
    standStill(match->monsters[1]);
    force->BoomGround();
    EXPECT_EQ(match->ballForecast.ballMotion[2], 333.0f);
    EXPECT_GT(match->monsters[1]->stunTimer, 3.0f) << "knocked down";
}

// A match torn down and a second one opened in the same process.
TEST_F(SpecialForceSkillTest, ASecondMatchAfterTheFirstIsTornDown)
{
    KZPlayLayer* first = playAgainstComputer(0, 1);
    ASSERT_NE(first, nullptr);
    // The first match is left with a skill and a special under way when the second is opened.
    first->monsters[0]->skillState = 1;
    first->monsters[1]->specialState = 2;
    tick(30);
    KZPlayLayer* second = playAgainstComputer(6, 0);
    ASSERT_NE(second, nullptr);
    tick(30);
    // The global play layer now points at the second match, whose force carries the new character.
    EXPECT_EQ(g_currentPlayLayer, second);
    EXPECT_EQ(second->specialForces[0]->character, 6);
}

}  // namespace
