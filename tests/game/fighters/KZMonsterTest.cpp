/*
 * Tests for the KZMonster fighter, run on the FighterTest fixture, which builds fighters into a
 * Box2D world and scene and steps a virtual clock with tick. The tests build all sixteen
 * characters on both halves and check how record stats become speed, health and power. They also
 * cover dressing bones in set and part levels, the refusals and body states of PlayAnimation,
 * transformations, movement-completion events, and how failed bodies are retried. Several tests
 * change a fighter's record or action names in place and rely on the fixture giving each test
 * fresh records. The helpers read the frame a bone shows, strip contours from a rig file, and name
 * each parameterised build.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "extensions/studio/Armature/GXDecorativeDisplay.h"
#include "extensions/studio/Armature/GXDisplayManager.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "game/match/KZPlayLayer.h"
#include "tests/game/fighters/FighterFixture.h"
#include "tests/harness/GXAudioRecorder.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTempDir.h"

namespace {

using gx::extension::GXBone;

// Expected armature scale magnitude for each character index 0 to 15. IsBuiltWhole uses it as X
// scale on the left and its negative on the right, so character 15 on the right expects -0.795 and
// 0.795.
const float kStandardScales[16] = {0.65f, 0.69f, 0.69f, 0.73f, 0.7f,  0.82f, 0.65f, 0.74f,
                                   0.72f, 0.68f, 0.84f, 0.66f, 0.79f, 0.83f, 0.83f, 0.795f};

// Returns the display name of the bone's current decorative display. A missing bone or display
// gives a readable sentinel string, so a failed lookup shows in the assertion message instead of
// dereferencing null. WearsItsPartsLevels expects "(hidden)" for bones whose part is not worn.
std::string shownFrame(GXBone* bone)
{
    if (!bone) {
        return "(no bone)";
    }
    gx::extension::GXDecorativeDisplay* display = bone->getDisplayManager()->getCurrentDecorativeDisplay();
    if (!display || !display->getDisplayData()) {
        return "(hidden)";
    }
    return display->getDisplayData()->displayName;
}

// The rig's text with every contour list emptied.
std::string withoutContours(std::string rig)
{
    // The list is emptied in place, keeping its brackets, so the JSON stays well formed. The next
    // search starts just past the key, after the list that was just emptied.
    const std::string key = "\"contour_data\":[";
    for (size_t at = rig.find(key); at != std::string::npos; at = rig.find(key, at + key.size())) {
        size_t end = at + key.size();
        // Counts nested brackets until the one that closes the list. The loop's ++end also runs
        // after the closing ']', so end stops one past it. For `"contour_data":[[1,2],[3]]` the
        // depth goes 1,2,1,2,1,0, and the replace below removes `[1,2],[3]` to leave `[]`.
        for (int depth = 1; depth > 0 && end < rig.size(); ++end) {
            depth += rig[end] == '[' ? 1 : rig[end] == ']' ? -1 : 0;
        }
        rig.replace(at + key.size(), end - 1 - (at + key.size()), "");
    }
    return rig;
}

// Name of the movement the armature is playing, such as "0Idle" for character 0, which tests
// compare with the record's letter plus a movement name.
std::string movementOf(KZMonster* fighter)
{
    return fighter->armature->getAnimation()->getCurrentMovementID();
}

// One test parameter: a character index and whether the fighter stands on the left half.
struct Build {
    short character;
    bool left;
};

class EveryFighterTest : public FighterTest, public ::testing::WithParamInterface<Build> {};

// 32 builds, with each character on the left and then on the right. The instantiation below names
// them, for example Char6Right.
std::vector<Build> everyBuild()
{
    std::vector<Build> builds;
    for (short c = 0; c < 16; ++c) {
        builds.push_back({c, true});
        builds.push_back({c, false});
    }
    return builds;
}

}  // namespace

// Each of the sixteen on each half: the armature, the body, the dot, the
// marker and the effects, standing in its Idle, with the health its record gives.
TEST_P(EveryFighterTest, IsBuiltWhole)
{
    const Build build = GetParam();
    // Left fighters use side 0 and right fighters side 2. recordOf(side) reads that side's record,
    // and only side 0 gets a marker.
    const short side = build.left ? 0 : 2;
    KZMonster* fighter = makeFighter(side, build.character, build.left);
    ASSERT_NE(fighter, nullptr);
    tick(3);

    ASSERT_NE(fighter->armature, nullptr);
    EXPECT_EQ(fighter->getChildByTag(KZMonster::kArmatureTag), fighter->armature);
    EXPECT_EQ(fighter->armature->getZOrder(), 1);
    const float scale = kStandardScales[build.character];
    // The right half mirrors the armature with a negative X scale while Y keeps the positive
    // scale.
    EXPECT_FLOAT_EQ(fighter->armature->getScaleX(), build.left ? scale : -scale);
    EXPECT_FLOAT_EQ(fighter->armature->getScaleY(), scale);

    ASSERT_NE(fighter->body, nullptr);
    int fixtures = 0;
    // Every fixture of the fighter's body must be a sensor, and there must be at least one.
    for (b2Fixture* f = fighter->body->GetFixtureList(); f; f = f->GetNext()) {
        EXPECT_TRUE(f->IsSensor());
        ++fixtures;
    }
    EXPECT_GT(fixtures, 0);
    EXPECT_EQ(fighter->body->GetType(), b2_dynamicBody);

    // Character 6 is built with no dot sprite, no dot body and no child under the dot tag. Every
    // other character gets a hidden dot with a static circular sensor body.
    if (build.character == 6) {
        EXPECT_EQ(fighter->dotSprite, nullptr);
        EXPECT_EQ(fighter->dotBody, nullptr);
        EXPECT_EQ(fighter->getChildByTag(KZMonster::kDotTag), nullptr);
    } else {
        ASSERT_NE(fighter->dotSprite, nullptr);
        EXPECT_EQ(fighter->getChildByTag(KZMonster::kDotTag), fighter->dotSprite);
        EXPECT_FALSE(fighter->dotSprite->isVisible());
        ASSERT_NE(fighter->dotBody, nullptr);
        EXPECT_EQ(fighter->dotBody->GetType(), b2_staticBody);
        b2Fixture* dot = fighter->dotBody->GetFixtureList();
        ASSERT_NE(dot, nullptr);
        EXPECT_TRUE(dot->IsSensor());
        EXPECT_EQ(dot->GetType(), b2Shape::e_circle);
    }

    EXPECT_EQ(fighter->marker != nullptr, side == 0);

    gx::GXSprite* effects[] = {fighter->powerGatherEffect,  fighter->powerFullEffect,  fighter->powerBurstEffect,
                               fighter->specialBurstEffect, fighter->guardBurstEffect, fighter->stunEffect};
    for (gx::GXSprite* effect : effects) {
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->isVisible());
        EXPECT_EQ(effect->getOpacity(), 0);
        // Each effect is mirrored the same way as the armature, with a negative X scale on the
        // right.
        EXPECT_EQ(effect->getScaleX() < 0, !build.left) << "mirrored on the right";
    }

    EXPECT_EQ(movementOf(fighter), std::string(1, recordOf(side).m_cCharLetter) + "Idle");
    // 240 frames is four seconds on the fixture's 60-frame clock. Idle must still be the current
    // movement and not complete, so it loops.
    tick(240);
    EXPECT_EQ(movementOf(fighter), std::string(1, recordOf(side).m_cCharLetter) + "Idle") << "Idle loops";
    EXPECT_FALSE(fighter->armature->getAnimation()->isComplete());
    // Health is the record's m_nHealth times 3.4 plus 50. A record health of 10 gives 84, as
    // StatsDivideAsFloats checks.
    EXPECT_FLOAT_EQ(fighter->health, recordOf(side).m_nHealth * 3.4f + 50.0f);
}

INSTANTIATE_TEST_SUITE_P(SixteenBothWays, EveryFighterTest, ::testing::ValuesIn(everyBuild()),
                         [](const ::testing::TestParamInfo<Build>& info) {
                             return "Char" + std::to_string(info.param.character) +
                                    (info.param.left ? "Left" : "Right");
                         });

// The expected values keep their fractions, such as a power bonus of 0.2 from a power of 5 and
// 180/1.4 ≈ 128.57 added to the move speed. Integer division would round these away.
TEST_F(FighterTest, StatsDivideAsFloats)
{
    KZMonster* fighter = makeFighter(0, 0, true);
    ASSERT_NE(fighter, nullptr);
    KZMonsterInfo& record = recordOf(0);
    record.m_nSpeed = 15;
    record.m_nHealth = 10;
    record.m_nPower = 5;
    fighter->SetMonsterStat();
    EXPECT_FLOAT_EQ(fighter->speedFactor, 1.0f);
    EXPECT_FLOAT_EQ(fighter->health, 84.0f);
    EXPECT_FLOAT_EQ(fighter->powerBonus, 0.2f);
    EXPECT_FLOAT_EQ(fighter->moveSpeed, 180.0f + 180.0f / 1.4f);
}

// Dressing: the body bones show the set level worn, the other levels leave
// the frame cache, and the armature file is no longer registered.
TEST_F(FighterTest, WearsItsSetLevelAndDropsTheOthers)
{
    // The fourth argument is the set level. Bones named for level 0 must show the level-2 frames,
    // for example "0bd0_0" showing "0bd2_0.png".
    KZMonster* fighter = makeFighter(0, 0, true, 2);
    ASSERT_NE(fighter, nullptr);
    EXPECT_EQ(shownFrame(fighter->armature->getBone("0bd0_0")), "0bd2_0.png");
    EXPECT_EQ(shownFrame(fighter->armature->getBone("0hd0_0")), "0hd2_0.png");
    gx::GXSpriteFrameCache* cache = gx::GXSpriteFrameCache::sharedSpriteFrameCache();
    // The frames of the levels not worn are removed from the shared frame cache once the fighter
    // is dressed.
    for (int level : {0, 1, 3, 4}) {
        const std::string frame = "0bd" + std::to_string(level) + "_0.png";
        EXPECT_EQ(cache->spriteFrameByName(frame.c_str()), nullptr) << frame;
    }
    // After the build the armature file's data is no longer registered in the data manager.
    EXPECT_EQ(gx::extension::GXArmatureDataManager::sharedArmatureDataManager()->getAnimationData("Char0_0"), nullptr);

    ASSERT_NE(fighter->headBones, nullptr);
    ASSERT_GT(fighter->headBones->count(), 0u);
    // Head bone names carry "hd" right after the character letter.
    EXPECT_EQ(static_cast<GXBone*>(fighter->headBones->objectAtIndex(0))->getName().substr(1, 2), "hd");
    EXPECT_EQ(fighter->bodyBone, fighter->armature->getBone("0bd0_0"));
    EXPECT_NE(fighter->bodySkin, nullptr);
    EXPECT_NE(fighter->headSkin, nullptr);
    EXPECT_NE(fighter->handSkin, nullptr);

    // A second fighter of the same character on the other half must still build and dress, because
    // building registers the armature file again.
    KZMonster* second = makeFighter(2, 0, false, 2);
    ASSERT_NE(second, nullptr) << "the file registers again for a second fighter";
    EXPECT_EQ(shownFrame(second->armature->getBone("0bd0_0")), "0bd2_0.png");
    EXPECT_NE(second->bodySkin, nullptr);
}

TEST_F(FighterTest, CharactersNineAndFifteenKeepTheirFileDisplays)
{
    // At set level 3, characters 9 and 15 still show the level-0 frame named after the bone
    // itself, while all three skins are still found.
    for (short character : {9, 15}) {
        KZMonster* fighter = makeFighter(0, character, true, 3);
        ASSERT_NE(fighter, nullptr);
        const char letter = recordOf(0).m_cCharLetter;
        const std::string bone = std::string(1, letter) + "bd0_0";
        EXPECT_EQ(shownFrame(fighter->armature->getBone(bone.c_str())), bone + ".png");
        EXPECT_NE(fighter->bodySkin, nullptr);
        EXPECT_NE(fighter->headSkin, nullptr);
        EXPECT_NE(fighter->handSkin, nullptr);
    }
}

// The parts show the level worn on both layers and both sides; a part not
// worn (or worn at a level the rig lacks) hides its bones, and the frames of
// the levels not worn leave the cache.
TEST_F(FighterTest, WearsItsPartsLevels)
{
    KZMonsterInfo& record = recordOf(0);
    // Parts 1 and 2 are set to levels 3 and 5 and part 4 to 0, and the bone cases below expect
    // what each level shows or hides.
    record.ResetMonsterInfo(0);
    record.m_nParts[1] = 3;
    record.m_nParts[2] = 5;
    record.m_nParts[4] = 0;
    KZMonster* fighter = KZMonster::create(world(), 0, 0, true);
    ASSERT_NE(fighter, nullptr);
    scene()->addChild(fighter);
    const struct {
        const char* bone;
        const char* shown;
    } cases[] = {
        {"0acbd0_1", "0acbd3_1.png"}, {"0acbd0_0", "0acbd3_0.png"}, {"0achl0_1", "0achl5_1.png"},
        {"0achr0_0", "0achr5_0.png"}, {"0acet0_1", "0acet0_1.png"}, {"0achd0_1", "(hidden)"},
        {"0acfl0_0", "(hidden)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shownFrame(fighter->armature->getBone(c.bone)), c.shown) << c.bone;
    }
    gx::GXSpriteFrameCache* cache = gx::GXSpriteFrameCache::sharedSpriteFrameCache();
    // Frames of levels not worn are gone from the cache, including "0acbd0_0.png", since that part
    // is worn at level 3.
    for (const char* gone : {"0acbd2_1.png", "0acbd0_0.png", "0achl4_0.png", "0achd0_1.png", "0acet5_1.png"}) {
        EXPECT_EQ(cache->spriteFrameByName(gone), nullptr) << gone;
    }
    // A bone the armature lacks makes EquipPartsItemSetting return false.
    EXPECT_FALSE(fighter->EquipPartsItemSetting("0nobone0_0", "0bd0_0.png"));
}

// A bone name from the file that does not fit the 20-character buffer is
// left out with a line, never written past the buffer.
TEST_F(FighterTest, ASkinNameTooLongIsSkipped)
{
    KZMonster* fighter = makeFighter(0, 0, true);
    ASSERT_NE(fighter, nullptr);
    gx::test::GXLogCapture log;
    char name[20] = {};
    // The 33-character name cannot fit the 20-byte buffer. The buffer must stay empty and the name
    // must be logged.
    fighter->GetNewSkin("0averyveryveryverylongbone0_0.png", name, 2);
    EXPECT_STREQ(name, "");
    EXPECT_TRUE(log.contains("SKIN NAME TOO LONG [0averyveryveryverylongbone0_0.png]"));
    // A name that fits gets its level digit replaced, so level 3 turns "0bd0_0.png" into
    // "0bd3_0.png".
    fighter->GetNewSkin("0bd0_0.png", name, 3);
    EXPECT_STREQ(name, "0bd3_0.png");
}

// The refusals of a stunned, locked fighter, and the body states the hit
// actions give.
TEST_F(FighterTest, PlayAnimationRefusesAndSetsStates)
{
    KZMonster* fighter = makeFighter(0, 0, true);
    ASSERT_NE(fighter, nullptr);
    // Each round first forces action 10, the Idle, with the second argument 1, then stuns and
    // locks the fighter. The requested action must leave both the movement and bodyState 5
    // unchanged. Stun and locks are cleared afterwards so the next forced Idle plays.
    for (int action : {0, 1, 3, 4, 5, 6, 10, 11}) {
        fighter->PlayAnimation(10, 1);
        fighter->stunTimer = 2.0f;
        fighter->lockBits = KZMonster::kAllLocks;
        fighter->bodyState = 5;
        fighter->PlayAnimation(action, 0);
        EXPECT_EQ(movementOf(fighter), "0Idle") << "action " << action;
        EXPECT_EQ(fighter->bodyState, 5) << "action " << action;
        fighter->stunTimer = 0.0f;
        fighter->lockBits = 0;
    }
    const struct {
        int action;
        int bodyState;
    } hits[] = {{12, 6}, {13, 8}, {17, 10}};
    for (const auto& hit : hits) {
        fighter->stunTimer = 2.0f;
        fighter->lockBits = KZMonster::kAllLocks;
        fighter->PlayAnimation(hit.action, 0);
        EXPECT_EQ(fighter->bodyState, hit.bodyState) << "action " << hit.action;
        EXPECT_EQ(movementOf(fighter), fighter->actionNames[hit.action]);
    }
}

TEST_F(FighterTest, RunAndSpikePlayFasterWithTheStats)
{
    KZMonster* fighter = makeFighter(0, 0, true);
    ASSERT_NE(fighter, nullptr);
    fighter->speedFactor = 1.5f;
    fighter->powerBonus = 0.6f;
    // Action 0, the run, plays at speedFactor, here 1.5, and sets body state 1.
    fighter->PlayAnimation(0, 0);
    EXPECT_FLOAT_EQ(fighter->armature->getAnimation()->getSpeedScale(), 1.5f);
    EXPECT_EQ(fighter->bodyState, 1);
    // Action 8 with powerBonus 0.6 plays at 1.2, sets spiking, and sets bit 2 of moveFlags. The
    // forced Idle afterwards returns the speed scale to 1.0.
    fighter->PlayAnimation(8, 0);
    EXPECT_FLOAT_EQ(fighter->armature->getAnimation()->getSpeedScale(), 1.2f);
    EXPECT_TRUE(fighter->spiking);
    EXPECT_EQ(fighter->moveFlags & 2u, 2u);
    fighter->PlayAnimation(10, 1);
    EXPECT_FLOAT_EQ(fighter->armature->getAnimation()->getSpeedScale(), 1.0f);
}

TEST_F(FighterTest, TransformHoldsTheClockAndLocks)
{
    KZMonster* fighter = makeFighter(0, 9, true);
    ASSERT_NE(fighter, nullptr);
    // Character 9's action 18 holds the match clock through m_bSkillTime. It also sets a
    // ten-second stun and all locks, and turns animations off.
    fighter->PlayAnimation(18, 0);
    EXPECT_TRUE(gameInfo()->m_bSkillTime);
    EXPECT_FLOAT_EQ(fighter->stunTimer, 10.0f);
    EXPECT_EQ(fighter->lockBits, KZMonster::kAllLocks);
    EXPECT_FALSE(fighter->animationsEnabled);
    // Even a forced Idle cannot replace "vTransform" while the transformation runs.
    fighter->PlayAnimation(10, 1);
    EXPECT_EQ(movementOf(fighter), "vTransform") << "nothing plays over a transformation";
}

// A movement missing from the file is logged and the rest of the step runs:
// the stun hides and the voice is asked for.
TEST_F(FighterTest, AMissingMovementIsLoggedAndTheStepGoesOn)
{
    KZMonster* fighter = makeFighter(0, 0, true);
    ASSERT_NE(fighter, nullptr);
    // Action 13 with the second argument 1 shows the stun effect, so the step after it has a stun
    // to hide.
    fighter->PlayAnimation(13, 1);
    ASSERT_TRUE(fighter->stunEffect->isVisible());
    std::strcpy(fighter->actionNames[15], "0Nowhere");
    gx::test::GXLogCapture log;
    gx::test::GXAudioRecorder sounds;
    // The voice file name is "CV_" plus the movement name and ".mp3", so the renamed action asks
    // for "CV_0Nowhere.mp3" even though the movement is missing.
    fighter->PlayAnimation(15, 0);
    EXPECT_TRUE(log.contains("NO ANIMATION FOUND [0Nowhere] [15]"));
    EXPECT_EQ(sounds.effects(), std::vector<std::string>{"CV_0Nowhere.mp3"});
    tick(12);
    EXPECT_FALSE(fighter->stunEffect->isVisible());
}

// Without a Transform movement nothing would end the transformation: it ends
// at once instead of leaving the fighter locked and the clock held.
TEST_F(FighterTest, ATransformationWithoutItsMovementEndsAtOnce)
{
    KZMonster* fighter = makeFighter(0, 0, true);
    ASSERT_NE(fighter, nullptr);
    std::strcpy(fighter->actionNames[18], "0Nowhere");
    // With no movement to complete, the transformation's end runs at once. Locks and stun are
    // cleared, animations are turned back on, the record is marked transformed, and action 10
    // becomes "0Idle2".
    fighter->PlayAnimation(18, 0);
    EXPECT_EQ(fighter->lockBits, 0u);
    EXPECT_TRUE(fighter->animationsEnabled);
    EXPECT_FLOAT_EQ(fighter->stunTimer, 0.0f);
    EXPECT_TRUE(recordOf(0).m_bTransformed);
    EXPECT_STREQ(fighter->actionNames[10], "0Idle2");
}

TEST_F(FighterTest, StopCompletingGivesIdleOnceEventsAreOn)
{
    KZMonster* fighter = makeFighter(0, 0, true);
    ASSERT_NE(fighter, nullptr);
    // True once the Stop movement has played through to its end.
    auto stopped = [&] { return movementOf(fighter) == "0Stop" && fighter->armature->getAnimation()->isComplete(); };

    fighter->walkType = KZE_MWALK_RIGHT;
    fighter->PlayAnimation(1, 0);
    // Action 1 plays "0Stop" and the test waits up to 300 frames for it to complete. While
    // movementEventsEnabled is off, the completion must change neither the movement nor walkType.
    ASSERT_TRUE(tickUntil(stopped, 300));
    tick(2);
    EXPECT_EQ(movementOf(fighter), "0Stop") << "events are ignored until the match turns them on";
    EXPECT_EQ(fighter->walkType, KZE_MWALK_RIGHT);

    // With events on, the Stop completion switches to Idle. It also ends the walk, zeroes
    // walkSpeed, sets ballTouchArmed again after it was cleared here, and resets the body state to
    // 0.
    fighter->movementEventsEnabled = true;
    fighter->ballTouchArmed = false;
    fighter->PlayAnimation(1, 0);
    ASSERT_TRUE(tickUntil([&] { return movementOf(fighter) == "0Idle"; }, 300));
    EXPECT_EQ(fighter->walkType, KZE_MWALK_STOP);
    EXPECT_FLOAT_EQ(fighter->walkSpeed, 0.0f);
    EXPECT_TRUE(fighter->ballTouchArmed);
    EXPECT_EQ(fighter->bodyState, 0);
}

TEST_F(FighterTest, NineTransformsAndTakesItsSecondForm)
{
    KZMonster* fighter = makeFighter(0, 9, true);
    ASSERT_NE(fighter, nullptr);
    fighter->movementEventsEnabled = true;
    fighter->PlayAnimation(18, 0);
    // The transformation runs through its real movement, so the test waits, up to 900 frames, for
    // animations to be turned back on.
    ASSERT_TRUE(tickUntil([&] { return fighter->animationsEnabled; }, 900));
    EXPECT_TRUE(recordOf(0).m_bTransformed);
    EXPECT_EQ(fighter->lockBits, 0u);
    EXPECT_FLOAT_EQ(fighter->stunTimer, 0.0f);
    // After transforming, the run and idle movements carry the "2" suffix and the record's set
    // level is 0.
    EXPECT_STREQ(fighter->actionNames[0], "vRun2");
    EXPECT_EQ(movementOf(fighter), "vIdle2");
    EXPECT_EQ(recordOf(0).m_nSetLevel, 0) << "the second form's record";
}

TEST_F(FighterTest, WinCompletingMarksTheFinishAfterAPause)
{
    KZMonster* fighter = makeFighter(0, 0, true);
    ASSERT_NE(fighter, nullptr);
    fighter->movementEventsEnabled = true;
    // The Win completion is called directly. finishDone is still false after 15 frames and true by
    // 20, so the pause lies between a quarter and a third of a second.
    fighter->OnMovementComplete("0Win");
    tick(15);
    EXPECT_FALSE(fighter->finishDone);
    tick(5);
    EXPECT_TRUE(fighter->finishDone);
}

TEST_F(FighterTest, TheMatchLayerIsReachedOnlyWhenItRuns)
{
    KZMonster* fighter = makeFighter(0, 0, true);
    ASSERT_NE(fighter, nullptr);
    gx::test::GXLogCapture log;
    // With no current play layer the call only logs "PLAY IS NIL".
    fighter->ShowEffectOnPlayLayer(3);
    EXPECT_TRUE(log.contains("PLAY IS NIL"));
    KZPlayLayer* layer = KZPlayLayer::create();
    ASSERT_NE(layer, nullptr);
    // A layer that exists but has not been added to a scene logs "PLAY IS NOT FOUND". The global
    // is cleared afterwards so later tests start with no layer.
    g_currentPlayLayer = layer;
    fighter->ShowEffectOnPlayLayer(3);
    EXPECT_TRUE(log.contains("PLAY IS NOT FOUND"));
    g_currentPlayLayer = nullptr;
}

// A rig whose displays carry no contours gives a body without fixtures: the
// fighter retries twice with a fresh armature, then is given up.
TEST_F(FighterTest, ABodyWithoutFixturesIsGivenUpAfterTwoRetries)
{
    gx::test::GXTempDir folder;
    // The sprite sheet is copied unchanged and only the rig has its contours emptied, so the
    // armature loads but its body gets no fixtures.
    for (const char* name : {"Char0_00.plist", "Char0_00.png"}) {
        std::filesystem::copy_file(std::string(GX_RESOURCES_DIR) + "/" + name, folder.file(name));
    }
    std::string rig = gx::test::readFile(std::string(GX_RESOURCES_DIR) + "/Char0_0.ExportJson");
    rig = withoutContours(rig);
    folder.write("Char0_0.ExportJson", rig);
    files()->setResourceRootPath(folder.path());
    recordOf(0).ResetMonsterInfo(0);
    gx::test::GXLogCapture log;
    KZMonster* fighter = KZMonster::create(world(), 0, 0, true);
    // The resource root is restored straight after the create call, so the checks below and later
    // tests read the normal resources.
    files()->setResourceRootPath(GX_RESOURCES_DIR);
    EXPECT_EQ(fighter, nullptr);
    // Three failure lines mean the first attempt plus two retries. A body count of zero means each
    // failed body was destroyed.
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "BODY CREATE FAILURE"), 3);
    EXPECT_EQ(world()->GetBodyCount(), 0);
}

TEST_F(FighterTest, HalvesMarksAndSkinsOfEachSide)
{
    KZMonster* own = makeFighter(0, 0, true);
    KZMonster* computer = makeFighter(2, 3, false);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(computer, nullptr);
    // The left half covers x from 0 to 480 and the right half from 480 to 960, so both include
    // 480. The home x of each half is its middle, 240 or 720.
    EXPECT_TRUE(own->IsInMyArea(0.0f));
    EXPECT_TRUE(own->IsInMyArea(480.0f));
    EXPECT_FALSE(own->IsInMyArea(480.5f));
    EXPECT_TRUE(computer->IsInMyArea(480.0f));
    EXPECT_TRUE(computer->IsInMyArea(960.0f));
    EXPECT_FLOAT_EQ(own->homeX, 240.0f);
    EXPECT_FLOAT_EQ(computer->homeX, 720.0f);

    own->UpdateMyMark(1.0f, 30.0f);
    EXPECT_EQ(own->marker->getOpacity(), 255);
    EXPECT_FLOAT_EQ(own->marker->getRotation(), 30.0f);
    EXPECT_TRUE(own->marker->isFlipX() == false && own->marker->getAnchorPoint().x < 0);
    own->HideMyMark(false);
    EXPECT_EQ(own->marker->getOpacity(), 0);
    // The computer's side has no marker, so updating or hiding it must not fail and the marker
    // stays null.
    computer->UpdateMyMark(1.0f, 30.0f);
    computer->HideMyMark(true);
    EXPECT_EQ(computer->marker, nullptr);

    const gx::GXPoint head = own->GetHeadSkinPos();
    // The head position must not sit more than one point below the hand position.
    EXPECT_GT(head.y, own->GetHandSkinPos().y - 1.0f) << "the head stands above the hand";
    gx::test::GXLogCapture log;
    // With the head skin cleared, the position call logs the null skin instead of reading it.
    own->headSkin = nullptr;
    own->GetHeadSkinPos();
    EXPECT_TRUE(log.contains("HEAD SKIN IS NULL"));
}

// The snowman's body: a static sensor of its seven vertices; a polygon Box2D
// cannot hold is refused with a line.
TEST_F(FighterTest, SensorBodiesAreStaticSensors)
{
    KZMonster* fighter = makeFighter(0, 0, true);
    ASSERT_NE(fighter, nullptr);
    const b2Vec2 snowman[] = {{1.234375f, -2.14375f}, {2.096875f, -0.090625f}, {1.3f, 1.75625f},
                              {-0.021875f, 2.20625f}, {-1.271875f, 1.596875f}, {-2.05f, 0.134375f},
                              {-1.078125f, -2.16875f}};
    // Seven vertices give a static sensor body with density 3. The body is destroyed again so
    // later bodies start from a clean world.
    b2Body* body = fighter->MakeSensorBody(snowman, 7);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_staticBody);
    EXPECT_TRUE(body->GetFixtureList()->IsSensor());
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetDensity(), 3.0f);
    world()->DestroyBody(body);
    gx::test::GXLogCapture log;
    // Two vertices are too few for a polygon, and nine exceed the eight vertices Box2D allows by
    // default. Both return null, and only the nine-vertex refusal's log line is checked.
    EXPECT_EQ(fighter->MakeSensorBody(snowman, 2), nullptr);
    EXPECT_EQ(fighter->MakeSensorBody(snowman, 9), nullptr);
    EXPECT_TRUE(log.contains("KZMonster: no sensor body of 9 vertices"));
}
