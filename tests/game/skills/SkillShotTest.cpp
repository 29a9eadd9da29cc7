/*
 * Checks each covered character's basic shot from setup to landing. kCharacters pairs each
 * character with its expected specialOnBall flag; the first test loads each against itself and
 * inspects the three parked shot sprites, their Box2D sensor fixtures and, for character 3, the
 * snowman every fighter carries. The timing test throws a shot by setting skillState to 1 and
 * times, with since(), the end of the skill, the climb past x 300 and the return of
 * skillObjectState to 0, while the opponent is held high. Two further tests call ExecuteSkill and
 * ExecuteSkillCollision directly on a thrown shot to check scale flips, sounds, stuns and log
 * lines.
 */
#include <set>
#include <utility>

#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/SnowMan.h"
#include "tests/game/skills/SkillFixture.h"

namespace {

using SkillShotTest = SkillTest;

// The characters whose shots and specials this file covers, and whether the
// match reports the ball of their special to them.
const std::pair<short, bool> kCharacters[] = {{3, false},  {7, true},  {8, false}, {10, true},
                                              {12, false}, {13, true}, {15, false}};

TEST_F(SkillShotTest, SetUpParksEveryShotOnBothSides)
{
    for (const auto& [character, onBall] : kCharacters) {
        SCOPED_TRACE(character);
        // Each character plays itself, so both slots carry that character's special force.
        KZPlayLayer* match = playAgainstComputer(character, character);
        ASSERT_NE(match, nullptr);
        for (int slot = 0; slot < 2; ++slot) {
            SpecialForce* force = match->specialForces[slot];
            ASSERT_NE(force, nullptr) << "every piece of the set loads";
            EXPECT_EQ(force->specialOnBall, onBall);
            // Three distinct positions in the set mean the three shots are parked apart.
            std::set<std::pair<float, float>> parking;
            for (int i = 0; i < 3; ++i) {
                gx::GXSprite* shot = force->skillObjects[i];
                ASSERT_NE(shot, nullptr);
                EXPECT_EQ(shot->getTag(), 1115);
                EXPECT_FALSE(shot->isVisible());
                parking.insert({shot->getPositionX(), shot->getPositionY()});
                const b2Fixture* fixture = force->skillObjectBodies[i]->GetFixtureList();
                ASSERT_NE(fixture, nullptr);
                EXPECT_TRUE(fixture->IsSensor());
                // Character 15's sensor radius is exactly twice everyone else's: 1.78125 = 2 ×
                // 0.890625.
                EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, character == 15 ? 1.78125f : 0.890625f);
            }
            EXPECT_EQ(parking.size(), 3u);
            // Only a fighter facing character 3 can be frozen into a snowman.
            KZMonster* fighter = match->monsters[slot];
            // With both fighters being the same character, either both get a snowman (character 3)
            // or neither does.
            EXPECT_EQ(fighter->snowman != nullptr, character == 3);
            if (fighter->snowman) {
                EXPECT_FALSE(fighter->snowman->isVisible());
                EXPECT_NE(fighter->snowmanBody, nullptr);
                EXPECT_NE(fighter->snowman->snowPieces[14], nullptr);
            }
        }
    }
}

TEST_F(SkillShotTest, EachShotFliesItsOwnLineInItsOwnTime)
{
    const struct {
        short character;
        const char* sound;
        float throwDelay;
        float skillEnd;
        float crossing;
        // The height it flies at; negative: the caster's own height; zero:
        // from the caster down to the ground as it goes.
        float height;
    } cases[] = {
        {3, "CF_3Skill.mp3", 0.15f, 0.3f, 1.7f, -1.0f},          {7, "CF_7Skill.mp3", 0.15f, 0.3f, 1.7f, -1.0f},
        {8, "CF_8Skill.mp3", 0.15f, 0.3f, 1.7f, -1.0f},          {10, nullptr, 0.15f, 0.3f, 1.7f, 0.0f},
        {12, "CF_6PowerSpikeHit.mp3", 0.15f, 0.3f, 1.7f, 65.0f}, {13, "CF_5PowerSpike.mp3", 0.7f, 0.5f, 1.3f, 105.0f},
        {15, "CF_15SkillVoice.mp3", 0.15f, 0.8f, 1.0f, 115.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        KZPlayLayer* match = playAgainstComputer(c.character, 2);
        ASSERT_NE(match, nullptr);
        KZMonster* own = match->monsters[0];
        SpecialForce* force = match->specialForces[0];
        standStill(own);
        // Every case throws from x 100, so the x-300 check below is 200 into the flight.
        own->setPositionX(100.0f);
        m_recorder.clear();
        own->skillState = 1;
        // One direct update after clearing, not counted in m_frames, so the first recorded effect
        // is the one the throw asks for.
        force->update(kFrame);
        const auto effects = m_recorder.effects();
        if (c.sound) {
            ASSERT_FALSE(effects.empty());
            EXPECT_EQ(effects.front(), c.sound);
        } else {
            EXPECT_TRUE(effects.empty()) << "this character's shot has no voice";
        }
        gx::GXSprite* shot = force->skillObjects[0];
        const float ownHeight = own->getPositionY();
        // The direct update above is not in m_frames, so flight times below run from the first
        // ticked frame.
        const int thrown = m_frames;
        // The opponent keeps out of the shot's way, high over its half.
        KZMonster* opponent = match->monsters[1];
        // Reapplied every frame, since the match would otherwise move the opponent back.
        const auto away = [&] {
            opponent->bodyState = 2;
            opponent->setPositionY(620.0f);
        };
        tickUntil(
            [&] {
                away();
                return own->skillState == 0;
            },
            2.0f);
        // For characters 13 and 15 the skill ends after 0.5 and 0.8 s; the others after 0.3 s.
        EXPECT_NEAR(since(thrown), c.skillEnd, 2.5f * kFrame) << "the skill ends";
        tickUntil(
            [&] {
                away();
                return shot->getPositionX() > 300.0f;
            },
            2.0f);
        // Height 0 (character 10) means a falling line: below the caster's height yet still more
        // than half its own height above 65.
        if (c.height == 0.0f) {
            EXPECT_LT(shot->getPositionY(), ownHeight) << "on its way down";
            EXPECT_GT(shot->getPositionY(), shot->getContentSize().height / 2.0f + 65.0f);
        } else {
            // A negative height means the caster's own height at the throw; otherwise the fixed
            // line, within 0.5.
            EXPECT_NEAR(shot->getPositionY(), c.height < 0.0f ? ownHeight : c.height, 0.5f) << "its line";
        }
        tickUntil(
            [&] {
                away();
                return force->skillObjectState[0] == 0;
            },
            3.0f);
        // Expected flight time is the throw delay plus the crossing scaled by 960/1060: for
        // character 3, 0.15 + 960 × 1.7 / 1060 ≈ 1.69 s; for 13, 0.7 + 1.18 ≈ 1.88 s.
        EXPECT_NEAR(since(thrown), c.throwDelay + 960.0f * c.crossing / 1060.0f, 2.5f * kFrame) << "its flight";
    }
}

TEST_F(SkillShotTest, TheBossShotBoomsOnEveryContactAndComesBackNarrower)
{
    KZPlayLayer* match = playAgainstComputer(15, 2);
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    KZMonster* opponent = match->monsters[1];
    SpecialForce* force = match->specialForces[0];
    standStill(own);
    standStill(opponent);
    // The capture records only log lines written after it is created.
    gx::test::GXLogCapture quake;
    own->skillState = 1;
    tick(2);
    EXPECT_TRUE(quake.contains("Earthquake of 0.5 s, strength 10")) << "a new shot shakes the court";
    EXPECT_TRUE(played("CF_15SkillVoice.mp3"));
    tick(15);
    // playedAt gives -1 for a missing sound, so an absent boom makes the difference far outside
    // 0.02.
    EXPECT_NEAR(playedAt("CS_BoomGround.mp3") - playedAt("CF_15SkillVoice.mp3"), 0.1, 0.02);
    EXPECT_NEAR(playedAt("C15_Skill.mp3") - playedAt("CF_15SkillVoice.mp3"), 0.2, 0.02);
    gx::GXSprite* shot = force->skillObjects[0];
    // Two successive ExecuteSkill calls must give scale -1 and then 1.5.
    force->ExecuteSkill(shot);
    EXPECT_FLOAT_EQ(shot->getScaleX(), -1.0f) << "sent back narrower";
    force->ExecuteSkill(shot);
    EXPECT_FLOAT_EQ(shot->getScaleX(), 1.5f);
    m_recorder.clear();
    // A shot-against-shot contact plays only the ground boom and stuns nobody.
    force->ExecuteSkillCollision(shot, false);
    EXPECT_EQ(m_recorder.effects(), std::vector<std::string>{"CS_BoomGround.mp3"}) << "two shots meeting boom too";
    EXPECT_EQ(opponent->stunTimer, 0.0f);
    gx::test::GXLogCapture log;
    m_recorder.clear();
    // A sprite that is not one of the force's shots must only log and stay silent.
    force->ExecuteSkillCollision(gx::GXSprite::create("Dot.png"), true);
    EXPECT_TRUE(log.contains("NO SKILL INDEX FOUNDED"));
    EXPECT_TRUE(m_recorder.effects().empty()) << "no boom for a stranger";
}

TEST_F(SkillShotTest, TheStoneShotHumsAsItFliesAndAReflectedFlameBurnsItsCaster)
{
    KZPlayLayer* match = playAgainstComputer(12, 2);
    ASSERT_NE(match, nullptr);
    standStill(match->monsters[0]);
    match->monsters[0]->skillState = 1;
    tick();
    m_recorder.clear();
    // 40 frames, about 0.67 s of flight, must repeat the follow sound at least twice.
    tick(40);
    const auto effects = m_recorder.effects();
    EXPECT_GE(std::count(effects.begin(), effects.end(), std::string("CF_6SkillFollow.mp3")), 2);

    // A second match in the same test; the checks below use only its own pointers.
    KZPlayLayer* fire = playAgainstComputer(10, 2);
    ASSERT_NE(fire, nullptr);
    KZMonster* own = fire->monsters[0];
    SpecialForce* force = fire->specialForces[0];
    standStill(own);
    own->skillState = 1;
    tick();
    tick(20);
    gx::GXSprite* flame = force->skillObjects[0];
    // Sending the flame back flips its scale to -1.3.
    force->ExecuteSkill(flame);
    EXPECT_FLOAT_EQ(flame->getScaleX(), -1.3f);
    // Clearing the caster's state again means any stun found below can only come from the
    // returning flame.
    standStill(own);
    // In play the flame sent back runs into its own caster.
    tickUntil([&] { return force->skillObjectState[0] == 0; }, 2.0f);
    EXPECT_GT(own->stunTimer, 0.0f) << "the caster is hurt by its own flame";
    EXPECT_EQ(fire->monsters[1]->stunTimer, 0.0f);
}

}  // namespace
