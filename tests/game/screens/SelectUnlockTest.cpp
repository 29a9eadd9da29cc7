/*
 * Tests the unlock box that opens when a locked character's lock is tapped on the selection
 * screen. It checks the conditions and price the box lists, the three outcomes of accepting it,
 * how unlocks and equipment survive a reload and a damaged save, and how the screen copes with a
 * layout lacking a button and an unreadable armature. SetUp copies the user's statistics aside.
 * TearDown puts them back and saves them with the current coins, so statistics a test sets do not
 * carry into later tests. openBox centres a character, taps its lock and returns the message box
 * under that entry, or null when the entry has no lock. afterReload, from the shared fixture,
 * passes the user data as saved to a check.
 */
#include <filesystem>
#include <fstream>

#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "extensions/studio/widgets/LoadingBar.h"
#include "game/screens/KZEquipLayer.h"
#include "game/screens/MessageBox.h"
#include "game/screens/UserAlert.h"
#include "tests/game/screens/SelectFixture.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTempDir.h"

namespace {

class SelectUnlockTest : public SelectTest {
protected:
    void SetUp() override
    {
        SelectTest::SetUp();
        // Copies all kStatCount statistics, the size m_nStats is declared with.
        std::copy(std::begin(m_pUser->m_nUserStat), std::end(m_pUser->m_nUserStat), std::begin(m_nStats));
    }
    void TearDown() override
    {
        // The statistics set here for a condition were saved with the coins:
        // the save gets its own values back, so that it stays consistent.
        std::copy(std::begin(m_nStats), std::end(m_nStats), std::begin(m_pUser->m_nUserStat));
        m_pUser->UpdateUserStat(0, m_pUser->m_nCoin);
        // Search paths are emptied in every teardown, so a test that pointed them at a temporary
        // folder does not leave that folder in place.
        files()->setSearchPaths({});
        SelectTest::TearDown();
    }
    // Opens the unlock box of a character by tapping its lock.
    MessageBox* openBox(KZSelectLayer* layer, int character)
    {
        // The strip is centred first because only the centred entry's lock takes a tap.
        centre(layer, character);
        KZSelectNode* entry = layer->getScroll()->getEntry(character);
        EXPECT_NE(entry->getLockButton(), nullptr);
        if (!entry->getLockButton()) {
            return nullptr;
        }
        tapNode(entry->getLockButton());
        // 0.4 s of ticks lets the box open before the test looks for it.
        tickFor(0.4f);
        // The box is looked for as a child of the entry, not of the layer.
        return childOf<MessageBox>(entry);
    }
    static std::string text(const char* format, int number)
    {
        char key[32];
        // The format is filled with "userStat" and the number. For example, "%s%dd" with 7 gives
        // the key "userStat7d".
        std::snprintf(key, sizeof(key), format, "userStat", number);
        return GetLocalizedString("userstat", key)->m_sString;
    }
    int m_nStats[KZUserInfo::kStatCount] = {};
};

TEST_F(SelectUnlockTest, TheBoxListsEachConditionAndItsState)
{
    // Stat 1 at 0, stat 7 at 4 and stat 8 at 2 give the three states the box must show: 0/1,
    // Complete and 2/5.
    m_pUser->m_nUserStat[1] = 0;
    m_pUser->m_nUserStat[7] = 4;
    m_pUser->m_nUserStat[8] = 2;
    m_pUser->m_aMonsterInfo[1].m_bUnlocked = false;
    // UpdateCoin takes a change, so passing the difference sets the coins to exactly 20000.
    g_magicStone->UpdateCoin(20000 - m_pUser->m_nCoin);
    KZSelectLayer* layer = runSelect();
    MessageBox* box = openBox(layer, 1);
    ASSERT_NE(box, nullptr);
    const std::string body = box->getText();
    EXPECT_NE(body.find(text("%s%dd", 1) + " [0/1]"), std::string::npos) << body;
    EXPECT_NE(body.find(text("%s%dd", 7) + " [Complete]"), std::string::npos) << body;
    EXPECT_NE(body.find(text("%s%dd", 8) + " [2/5]"), std::string::npos) << body;
    EXPECT_NE(body.find("10,000"), std::string::npos) << "the price where the number goes: " << body;
    EXPECT_NE(body.find(m_pUser->m_aMonsterInfo[1].m_szName), std::string::npos) << body;
    EXPECT_FALSE(layer->getScroll()->getArrow(0)->isVisible()) << "the arrows hide under the box";
    keepFrame("selection-unlock-box");
    tapNode(box->getCancelItem());
    tickFor(0.5f);
    EXPECT_TRUE(layer->getScroll()->getArrow(0)->isVisible());
    EXPECT_FALSE(m_pUser->m_aMonsterInfo[1].m_bUnlocked);
}

TEST_F(SelectUnlockTest, MetConditionsUnlockFreeElseThePriceIsPaidOrThePurchaseOffered)
{
    // Each case gives a character, the statistics to set, the starting coins, whether accepting
    // unlocks it, the coins afterward and the key of the box's closing line.
    const struct {
        int character;
        std::vector<std::pair<int, int>> stats;
        int coins;
        bool unlocked;
        int after;
        const char* closing;
    } cases[] = {
        {1, {{1, 1}, {7, 1}, {8, 5}}, 5000, true, 5000, "userStat0du"},
        {2, {}, 20000, true, 0, "userStat0d"},
        {3, {}, 29999, false, 29999, "userStat0db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        // The save must still hold the character as locked before anything happens. The later
        // reload check then proves that accepting the box is what saved the unlock.
        afterReload([&](KZUserInfo* saved) { ASSERT_FALSE(saved->m_aMonsterInfo[c.character].m_bUnlocked); });
        // Statistics from index 1 on are zeroed so that only the case's own values count; index 0
        // keeps its value.
        std::fill(std::begin(m_pUser->m_nUserStat) + 1, std::end(m_pUser->m_nUserStat), 0);
        for (const auto& [stat, value] : c.stats) {
            m_pUser->m_nUserStat[stat] = value;
        }
        g_magicStone->UpdateCoin(c.coins - m_pUser->m_nCoin);
        // Making the character the try-out offer lets the test check that an unlock clears the
        // offer.
        m_pGameInfo->m_bTryOut = true;
        m_pGameInfo->m_nTryOutChar = c.character;
        KZSelectLayer* layer = runSelect();
        MessageBox* box = openBox(layer, c.character);
        ASSERT_NE(box, nullptr);
        const std::string closing = GetLocalizedString("userstat", c.closing)->m_sString;
        EXPECT_NE(std::string(box->getText()).find(closing.substr(0, 6)), std::string::npos) << box->getText();
        tapNode(box->getAcceptItem());
        tickFor(0.5f);
        EXPECT_EQ(m_pUser->m_nCoin, c.after);
        EXPECT_EQ(m_pUser->m_aMonsterInfo[c.character].m_bUnlocked, c.unlocked);
        afterReload([&](KZUserInfo* saved) {
            EXPECT_EQ(saved->m_aMonsterInfo[c.character].m_bUnlocked, c.unlocked) << "as saved";
            EXPECT_EQ(saved->m_nCoin, c.after) << "as saved";
        });
        KZSelectNode* entry = layer->getScroll()->getEntry(c.character);
        EXPECT_TRUE(layer->getScroll()->getArrow(1)->isVisible());
        // When nothing was bought, the lock stays and no alert appears. The checks after this
        // point are only for an unlock.
        if (!c.unlocked) {
            EXPECT_NE(entry->getLockButton(), nullptr);
            EXPECT_EQ(childOf<UserAlert>(layer), nullptr);
            continue;
        }
        EXPECT_EQ(entry->getLockButton(), nullptr) << "the lock is gone for good";
        EXPECT_EQ(entry->getPortrait()->getColor().r, 250);
        EXPECT_EQ(layer->getPreview()->getColor().r, 250) << "the silhouette lights up";
        EXPECT_FALSE(m_pGameInfo->m_bTryOut) << "the try-out offer of this character is cleared";
        EXPECT_TRUE(layer->isReadyEnabled());
        EXPECT_TRUE(layer->isEquipEnabled());
        EXPECT_NE(childOf<UserAlert>(layer), nullptr);
    }
}

// The save holds the unlock and the equipment; a save that is later damaged
// is kept beside its replacement, so nothing of it is lost.
TEST_F(SelectUnlockTest, UnlocksAndEquipmentLiveInTheSaveAndADamagedSaveIsKept)
{
    // With 60000 coins, accepting the box unlocks character 5.
    g_magicStone->UpdateCoin(60000 - m_pUser->m_nCoin);
    m_pUser->m_aMonsterInfo[5].m_bUnlocked = false;
    KZSelectLayer* layer = runSelect();
    MessageBox* box = openBox(layer, 5);
    ASSERT_NE(box, nullptr);
    tapNode(box->getAcceptItem());
    tickFor(0.5f);
    ASSERT_TRUE(m_pUser->m_aMonsterInfo[5].m_bUnlocked) << box->getText();
    // Equipment is first made usable and then equipped, so the reload can check that part 1 of
    // character 5 reads 2.
    m_pUser->MakeEquipUsable(5, 17, 1, 2);
    layer->EquipPartsItem(5, '5', 1, 2, true);
    afterReload([](KZUserInfo* saved) {
        EXPECT_TRUE(saved->m_aMonsterInfo[5].m_bUnlocked);
        EXPECT_EQ(saved->m_aMonsterInfo[5].m_nParts[1], 2);
    });
    const std::string path = m_pUser->getSavePath();
    // The intact save bytes are kept, to build the damaged copy from, to compare against and to
    // write back at the end.
    const std::string good = saveFile();
    {
        // Cuts the save down to its first half, so it can no longer be read whole.
        std::ofstream damage(path, std::ios::binary | std::ios::trunc);
        damage << good.substr(0, good.size() / 2);
    }
    gx::test::GXLogCapture log;
    afterReload([](KZUserInfo*) {});
    bool kept = false;
    // Searches every file in the save's folder for one, other than the save itself, whose bytes
    // equal the damaged half.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        kept = kept || (entry.path() != path && bytes.str() == good.substr(0, good.size() / 2));
    }
    EXPECT_TRUE(kept) << "the damaged save is kept beside its replacement";
    // The intact save is written back so later tests start from it.
    std::ofstream restore(path, std::ios::binary | std::ios::trunc);
    restore << good;
}

TEST_F(SelectUnlockTest, ALayoutWithoutAButtonAndAMissingArmatureLeaveTheirPartOut)
{
    // The temporary folder holds an edited copy of the layout and a broken armature file; the
    // search path is then set to this folder.
    gx::test::GXTempDir folder;
    const std::filesystem::path layouts = std::filesystem::path(folder.path()) / "UI" / "brimvaleUI";
    std::filesystem::create_directories(layouts);
    std::ifstream in(std::string(GX_RESOURCES_DIR) + "/UI/brimvaleUI/CharSelect.json", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string layout = bytes.str();
    const size_t at = layout.find("\"Button_eq\"");
    ASSERT_NE(at, std::string::npos);
    // 11 is the length of "\"Button_eq\"" including its quotes, so exactly that name is replaced.
    layout.replace(at, 11, "\"Button_gone\"");
    std::ofstream(layouts / "CharSelect.json") << layout;
    // A file that is not valid JSON stands where character 3's armature is looked for.
    std::ofstream(std::filesystem::path(folder.path()) / "Char3_0.ExportJson") << "{ not an armature";
    files()->setSearchPaths({folder.path()});
    // Dropping any armature info already loaded from this file makes the screen read the broken
    // one.
    gx::extension::GXArmatureDataManager::sharedArmatureDataManager()->removeArmatureFileInfo("Char3_0.ExportJson");
    m_pUser->m_aMonsterInfo[3].m_bUnlocked = true;

    gx::test::GXLogCapture log;
    KZSelectLayer* layer = runSelect();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getEquipButton(), nullptr);
    EXPECT_TRUE(log.contains("Button_eq")) << "one line names what is missing";
    centre(layer, 3);
    EXPECT_EQ(layer->getSelectedIndex(), 3);
    EXPECT_EQ(layer->getPreview(), nullptr) << "no preview without an armature";
    EXPECT_TRUE(log.contains("Char3_0"));
    // The ready button is pressed directly while the equip button and the preview are both
    // missing.
    layer->buttonClick(layer->getReadyButton(), gx::ui::kTouchEventEnded);
    EXPECT_TRUE(layer->isStarted()) << "the rest of the screen still works";
    files()->setSearchPaths({});
    // Removed again so the broken armature info does not stay loaded for later tests.
    gx::extension::GXArmatureDataManager::sharedArmatureDataManager()->removeArmatureFileInfo("Char3_0.ExportJson");
}

}  // namespace
