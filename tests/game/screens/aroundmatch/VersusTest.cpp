#include <algorithm>
#include <string>
#include <vector>

#include "engine/foundation/GXDictionary.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionFade.h"
#include "engine/misc_nodes/GXProgressTimer.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/support/GXRandom.h"
#include "engine/textures/GXTextureCache.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "extensions/studio/Armature/utils/GXDataReaderHelper.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/UserAlert.h"
#include "game/screens/Versus.h"
#include "tests/game/match/PlayFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

using gx::GXPoint;

enum { kArcade = 0, kSurvival = 1, kNetwork = 2, kPractice = 3, kTournament = 4, kArena = 5 };

class VersusTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        m_pGameInfo->m_nMission = 0;
    }
    // Runs a versus screen for the match set so far; the intro starts at once.
    Versus* runVersus()
    {
        gx::GXScene* scene = Versus::scene();
        m_pDirector->replaceScene(scene);
        tick();
        return scene->getChildrenCount()
                   ? dynamic_cast<Versus*>(static_cast<gx::GXNode*>(scene->getChildren()->objectAtIndex(0)))
                   : nullptr;
    }
    static GXPoint worldOf(gx::GXNode* child) { return child->getParent()->convertToWorldSpace(child->getPosition()); }
    static bool shows(gx::GXSprite* sprite, const char* file)
    {
        return sprite && sprite->getTexture() == gx::GXTextureCache::sharedTextureCache()->textureForKey(file);
    }
    // The first frame named in a sheet, to ask the frame cache about it.
    static std::string firstFrameOf(const std::string& sheet)
    {
        gx::GXDictionary* dict = gx::GXDictionary::createWithContentsOfFile(sheet.c_str());
        auto* frames = dict ? dynamic_cast<gx::GXDictionary*>(dict->objectForKey("frames")) : nullptr;
        gx::GXArray* keys = frames ? frames->allKeys() : nullptr;
        return keys && keys->count() ? static_cast<gx::GXString*>(keys->objectAtIndex(0))->getCString() : "";
    }
    static char letterOf(int character)
    {
        return KZUserInfo::sharedInstance()->m_aMonsterInfo[character].m_cCharLetter;
    }
    static std::string characterSheet(int character) { return std::string("CEF_") + letterOf(character) + ".plist"; }
    // How many characters' effect sheets still have their frames.
    static int loadedCharacterSheets()
    {
        auto* cache = gx::GXSpriteFrameCache::sharedSpriteFrameCache();
        int loaded = 0;
        for (int character = 0; character < 16; ++character) {
            loaded += cache->spriteFrameByName(firstFrameOf(characterSheet(character)).c_str()) ? 1 : 0;
        }
        return loaded;
    }
    static void loadEveryCharacterSheet()
    {
        auto* cache = gx::GXSpriteFrameCache::sharedSpriteFrameCache();
        for (int character = 0; character < 16; ++character) {
            cache->addSpriteFramesWithFile(characterSheet(character).c_str());
        }
    }
};

// Own character 0 on the left against character 1: after the intro both
// plates and panels stand where the layout puts them, the right portrait is
// mirrored but not its plate, and the bars show the stats in their order.
TEST_F(VersusTest, ThePortraitsPlatesAndBarsStandInPlace)
{
    setMatch(0, 1, 1);
    m_pGameInfo->m_aMonsterInfo[0].m_nMagic = 0;
    Versus* versus = runVersus();
    ASSERT_NE(versus, nullptr);
    tick(70);
    ASSERT_NE(versus->characterSprites[0], nullptr);
    ASSERT_NE(versus->characterSprites[1], nullptr);
    const GXPoint leftPlate = worldOf(versus->nameSprites[0]);
    const GXPoint leftPanel = worldOf(versus->statPanels[0]);
    const GXPoint rightPlate = worldOf(versus->nameSprites[1]);
    const GXPoint rightPanel = worldOf(versus->statPanels[1]);
    EXPECT_NEAR(leftPlate.x, 929, 0.5f);
    EXPECT_NEAR(leftPlate.y, 13, 0.5f);
    EXPECT_NEAR(leftPanel.x, 578, 0.5f);
    EXPECT_NEAR(leftPanel.y, 94, 0.5f);
    EXPECT_NEAR(rightPlate.x, 30, 0.5f);
    EXPECT_NEAR(rightPlate.y, 472, 0.5f);
    EXPECT_NEAR(rightPanel.x, 376, 0.5f);
    EXPECT_NEAR(rightPanel.y, 545, 0.5f);
    EXPECT_TRUE(versus->characterSprites[1]->isFlipX());
    EXPECT_FALSE(versus->nameSprites[1]->isFlipX());
    EXPECT_FALSE(versus->characterSprites[0]->isFlipX());
    for (int side = 0; side < 2; ++side) {
        const KZMonsterInfo& record = m_pGameInfo->m_aMonsterInfo[side];
        const int stats[6] = {record.m_nPower, record.m_nHealth,  record.m_nSpeed,
                              record.m_nJump,  record.m_nControl, record.m_nMagic};
        for (int bar = 0; bar < 6; ++bar) {
            const float expected = stats[bar] == 0 ? 0.0f : stats[bar] / 30.0f * 100.0f - 1.0f;
            EXPECT_FLOAT_EQ(versus->statBars[side][bar]->getPercentage(), expected) << side << " " << bar;
        }
    }
    EXPECT_FLOAT_EQ(versus->statBars[0][5]->getPercentage(), 0) << "a stat of 0 shows an empty bar";
}

// The boss and the solo course's target have no stat panel; the course's
// target shows the sub mode's portrait and name plate.
TEST_F(VersusTest, TheBossAndThePracticeTargetHaveNoPanel)
{
    setMatch(0, 9, 4);
    Versus* versus = runVersus();
    EXPECT_FALSE(versus->statPanels[1]->isVisible()) << "'v' has no panel";
    EXPECT_TRUE(versus->statPanels[0]->isVisible());

    setMatch(5, 1, 0);
    m_pGameInfo->m_nGameMode = kPractice;
    m_pGameInfo->m_nSubMode = 2;
    versus = runVersus();
    EXPECT_TRUE(shows(versus->characterSprites[1], "UI/brimvale_versus/ch_p_1.png"));
    EXPECT_TRUE(shows(versus->nameSprites[1], "UI/brimvale_versus/chn_p_1.png"));
    EXPECT_FALSE(versus->statPanels[1]->isVisible());
    EXPECT_EQ(m_pGameInfo->m_aMonsterInfo[1].m_cCharLetter, '1') << "the opponent's record is left alone";
}

// Every character but the two that play loses its sheets and armature data;
// other stages lose theirs; the practice sets stay only for a practice course.
TEST_F(VersusTest, WhatTheMatchDoesNotUseIsUnloaded)
{
    struct Case {
        short own, opponent;
        int unloaded;
    };
    auto* frames = gx::GXSpriteFrameCache::sharedSpriteFrameCache();
    auto* reader = gx::extension::GXDataReaderHelper::sharedDataReaderHelper();
    for (const Case& c : {Case{0, 1, 14}, Case{3, 3, 15}}) {
        SCOPED_TRACE(c.unloaded);
        loadEveryCharacterSheet();
        ASSERT_EQ(loadedCharacterSheets(), 16);
        const std::string armature = std::string("Char") + letterOf(7) + "_0.ExportJson";
        gx::extension::GXArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(armature.c_str());
        setMatch(c.own, c.opponent, 1);
        runVersus();
        EXPECT_EQ(loadedCharacterSheets(), 16 - c.unloaded);
        EXPECT_NE(frames->spriteFrameByName(firstFrameOf(characterSheet(c.own)).c_str()), nullptr);
        const auto& list = reader->getConfigFileList();
        EXPECT_EQ(std::count(list.begin(), list.end(), armature), 0) << "the reader may read it again";
    }
    for (bool solo : {false, true}) {
        SCOPED_TRACE(solo ? "a solo course" : "a match");
        for (const char* sheet : {"Stage2.plist", "Stagea.plist", "Stageb.plist", "Stage1.plist"}) {
            frames->addSpriteFramesWithFile(sheet);
        }
        setMatch(0, 1, 1);
        m_pGameInfo->m_nGameMode = solo ? kPractice : kArcade;
        m_pGameInfo->m_nSubMode = solo ? 1 : -1;
        runVersus();
        EXPECT_EQ(frames->spriteFrameByName(firstFrameOf("Stage2.plist").c_str()), nullptr);
        EXPECT_NE(frames->spriteFrameByName(firstFrameOf("Stage1.plist").c_str()), nullptr) << "its own stage";
        EXPECT_EQ(frames->spriteFrameByName(firstFrameOf("Stagea.plist").c_str()) != nullptr, solo);
        EXPECT_EQ(frames->spriteFrameByName(firstFrameOf("Stageb.plist").c_str()) != nullptr, solo);
    }
}

TEST_F(VersusTest, ThePreloadOpensBothFightersTheCourseAndTheStage)
{
    setMatch(0, 9, 3);
    Versus* versus = runVersus();
    std::vector<const char*> expected = Versus::CharacterSounds(0);
    for (const char* file : Versus::CharacterSounds(9)) {
        expected.push_back(file);
    }
    for (const char* file : {"CB_3WaterDrop0.mp3", "CB_3WaterDrop1.mp3", "CB_3WaterDrop2.mp3"}) {
        expected.push_back(file);
    }
    std::vector<const char*> list = versus->SoundsToPreload();
    std::vector<std::string> got(list.begin(), list.end());
    EXPECT_EQ(got, std::vector<std::string>(expected.begin(), expected.end()));
    EXPECT_EQ(Versus::CharacterSounds(9).size(), 23u);
    EXPECT_EQ(Versus::CharacterSounds(14).size(), 16u);
    EXPECT_TRUE(Versus::CharacterSounds(16).empty());

    setMatch(5, 1, 0);
    m_pGameInfo->m_nGameMode = kPractice;
    m_pGameInfo->m_nSubMode = 2;
    versus = runVersus();
    expected = Versus::CharacterSounds(5);
    for (const char* file : {"CF_JPHit.mp3", "CF_JPMove.mp3", "CF_JPMoveStart.mp3", "CF_JPTargetSet.mp3"}) {
        expected.push_back(file);
    }
    list = versus->SoundsToPreload();
    got.assign(list.begin(), list.end());
    EXPECT_EQ(got, std::vector<std::string>(expected.begin(), expected.end())) << "only the own fighter in a course";
}

// Every row of the character sound table, against the list the game's
// sounds are made from.
TEST_F(VersusTest, EveryCharacterSoundExistsInTheBundle)
{
    for (int character = 0; character < 16; ++character) {
        ASSERT_FALSE(Versus::CharacterSounds(character).empty()) << character;
        for (const char* file : Versus::CharacterSounds(character)) {
            EXPECT_TRUE(files()->isFileExist(files()->fullPathForFilename(file))) << character << " " << file;
        }
    }
}

// Arcade and tournament draw a mission one time in five from the seeded
// source; the other modes never do.
TEST_F(VersusTest, AMissionIsDrawnOnlyInArcadeAndTournament)
{
    int drawn = 0;
    int seedWithMission = -1;
    for (int seed = 1; seed <= 12; ++seed) {
        for (int mode : {kArcade, kTournament}) {
            setMatch(0, 1, 1);
            m_pGameInfo->m_nGameMode = mode;
            Versus* versus = runVersus();
            gx::gxRandomSeed(seed);
            const bool chance = gx::gxRandomInt() % 5 == 0;
            const int expected = chance ? gx::gxRandomInt() % 6 + 1 : 0;
            gx::gxRandomSeed(seed);
            versus->DrawMission();
            EXPECT_EQ(m_pGameInfo->m_nMission, expected) << "seed " << seed;
            drawn += m_pGameInfo->m_nMission != 0 ? 1 : 0;
            seedWithMission = m_pGameInfo->m_nMission != 0 ? seed : seedWithMission;
            // The match takes over through its fade before the next screen replaces it.
            tick(15);
        }
    }
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 24);
    ASSERT_GT(seedWithMission, 0);
    for (int mode : {kSurvival, kNetwork, kPractice, kArena}) {
        setMatch(0, 1, 1);
        m_pGameInfo->m_nGameMode = mode;
        m_pGameInfo->m_nSubMode = mode == kPractice ? 0 : -1;
        Versus* versus = runVersus();
        gx::gxRandomSeed(seedWithMission);
        versus->DrawMission();
        EXPECT_EQ(m_pGameInfo->m_nMission, 0) << "mode " << mode;
        tick(15);
    }
}

// The match follows 1.3 s after the intro starts, or 2 s after a mission's
// alert, which stands at z 16.
TEST_F(VersusTest, TheMatchFollowsByItselfAfterTheIntroOrTheMissionAlert)
{
    for (bool mission : {false, true}) {
        SCOPED_TRACE(mission ? "with a mission" : "without");
        setMatch(0, 1, 1);
        m_pGameInfo->m_nGameMode = mission ? kArcade : kSurvival;
        int seed = 1;
        while (mission) {
            gx::gxRandomSeed(seed);
            if (gx::gxRandomInt() % 5 == 0) {
                break;
            }
            ++seed;
        }
        Versus* versus = runVersus();
        gx::GXScene* screen = m_pDirector->getRunningScene();
        // The draw comes from the seeded source just before the intro ends.
        tick(70);
        gx::gxRandomSeed(seed);
        bool alertAtSixteen = false;
        const int frames = framesUntil(
            [&] {
                for (gx::GXObject* child : *versus->getChildren()) {
                    if (dynamic_cast<UserAlert*>(child)) {
                        alertAtSixteen = static_cast<gx::GXNode*>(child)->getZOrder() == 16;
                    }
                }
                return m_pDirector->getRunningScene() != screen;
            },
            6);
        // The fade into the match begins the frame after the match is made.
        const float expected = (mission ? 1.3f + 2.0f : 1.3f) + 1.0f / 60;
        EXPECT_NEAR((70 + frames) / 60.0f, expected, 3.0f / 60);
        EXPECT_EQ(alertAtSixteen, mission);
        m_pDirector->replaceScene(gx::GXScene::create());
        tick(30);
    }
}

// The peer may leave, or the player go home, while the portraits show: the
// screen then asked for stands, whether its fade is under way or it was
// asked for in the same frame, and no match starts against nobody.
TEST_F(VersusTest, AScreenAskedForDuringTheIntroStandsAndNoMatchStarts)
{
    for (bool fading : {true, false}) {
        SCOPED_TRACE(fading ? "its fade under way" : "asked for in the same frame");
        setMatch(0, 1, 1);
        m_pGameInfo->m_nGameMode = kNetwork;
        Versus* versus = runVersus();
        ASSERT_NE(versus, nullptr);
        gx::GXScene* home = KZMainLayer::scene();
        m_pDirector->replaceScene(gx::GXTransitionFade::create(0.2f, home, gx::_gxColor3B{255, 255, 255}));
        if (fading) {
            tick();
        }
        versus->DrawMission();
        tick(60);
        EXPECT_EQ(m_pDirector->getRunningScene(), home);
    }
}

// Bad input: a portrait under neither name leaves its side empty; a stage
// out of range shows the first stage's background; a match that cannot be
// built goes home.
TEST_F(VersusTest, BadInputNeverStopsTheScreen)
{
    gx::test::GXLogCapture log;
    setMatch(0, 1, 7);
    m_pGameInfo->m_aMonsterInfo[1].m_cCharLetter = 'q';
    Versus* versus = runVersus();
    ASSERT_NE(versus, nullptr);
    EXPECT_EQ(versus->characterSprites[1], nullptr);
    EXPECT_EQ(versus->nameSprites[1], nullptr);
    EXPECT_EQ(versus->statPanels[1], nullptr);
    EXPECT_TRUE(log.contains("nil : UI/brimvale_versus/ch_q_0.png"));
    EXPECT_TRUE(log.contains("Stage 7 has no background"));
    EXPECT_TRUE(gx::GXTextureCache::sharedTextureCache()->textureForKey("UI/brimvale_versus/bg_0.png"));
    tick(60);
    EXPECT_NE(versus->characterSprites[0], nullptr) << "the other side plays its intro";

    setMatch(0, 1, 1);
    m_pGameInfo->m_nBallIndex = 99;
    m_pGameInfo->m_nGameMode = kSurvival;
    runVersus();
    tick(120);
    EXPECT_TRUE(log.contains("The match cannot start; back to the main menu"));
    gx::GXScene* running = m_pDirector->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(dynamic_cast<KZMainLayer*>(static_cast<gx::GXNode*>(running->getChildren()->objectAtIndex(0))), nullptr);
    m_pGameInfo->m_nBallIndex = 0;
}

// What a person sees once the portraits are in: both fighters over the
// stage, the sign in the middle and the bars filled to their stats.
TEST_F(VersusTest, TheScreenShowsBothFightersTheSignAndTheBars)
{
    setMatch(0, 1, 1);
    m_pGameInfo->m_aMonsterInfo[0].m_nPower = 15;
    Versus* versus = runVersus();
    tick(75);
    const std::vector<uint8_t> frame = drawFrame();
    keepPicture(frame, "versus.png");
    for (gx::GXNode* node :
         {static_cast<gx::GXNode*>(versus->characterSprites[0]), static_cast<gx::GXNode*>(versus->characterSprites[1]),
          static_cast<gx::GXNode*>(versus->vsSprite)}) {
        node->setVisible(false);
    }
    const std::vector<uint8_t> bare = drawFrame();
    EXPECT_GT(differing(frame, bare, 60, 40, 260, 300), 20000) << "the left fighter";
    EXPECT_GT(differing(frame, bare, 700, 260, 900, 500), 20000) << "the right fighter";
    EXPECT_GT(differing(frame, bare, 460, 300, 500, 340), 800) << "the sign";
    for (gx::GXNode* node : {static_cast<gx::GXNode*>(versus->characterSprites[0])}) {
        node->setVisible(true);
    }
    // The power bar is half full: its left half shows the bar, its right half does not.
    gx::GXProgressTimer* power = versus->statBars[0][0];
    const GXPoint start = power->getParent()->convertToWorldSpace(
        GXPoint(power->getPositionX() - power->getContentSize().width / 2, power->getPositionY()));
    const float width = power->getContentSize().width;
    const std::vector<uint8_t> withBar = drawFrame();
    power->setVisible(false);
    const std::vector<uint8_t> withoutBar = drawFrame();
    const int y = static_cast<int>(start.y);
    const int filled = static_cast<int>(start.x + width * 0.2f);
    const int empty = static_cast<int>(start.x + width * 0.8f);
    EXPECT_GT(differing(withBar, withoutBar, filled - 3, y - 2, filled + 3, y + 2), 10) << "filled";
    EXPECT_EQ(differing(withBar, withoutBar, empty - 3, y - 2, empty + 3, y + 2), 0) << "empty";
}

}  // namespace
