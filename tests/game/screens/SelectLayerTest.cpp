/*
 * Drives the real character selection layer headless on the virtual clock and checks what it
 * shows, what it stores and which scene follows it. Each test builds the layer with runSelect,
 * moves the strip with centre or presses buttons through buttonClick and taps, then reads the
 * layer, the shared game info, the user record and the save file. The helper class sets the
 * game-info flags a case needs before runSelect, so the new scene starts from them. lockAllBut
 * changes unlock flags in memory only, and the fixture's TearDown puts back the flags the save
 * holds.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "extensions/studio/widgets/LoadingBar.h"
#include "game/match/KZPeerPauseWatch.h"
#include "game/online/PacketRecords.h"
#include "game/online/PacketRouter.h"
#include "game/online/PacketTypes.h"
#include "game/screens/MessageBox.h"
#include "game/screens/TopMessage.h"
#include "game/screens/TourLayer.h"
#include "game/screens/Versus.h"
#include "tests/game/screens/SelectFixture.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/KZTestTransport.h"

namespace {

class SelectLayerTest : public SelectTest {
protected:
    // A bar's fill as a whole percent. Bars 0 to 5 follow power, health, speed, jump, control and
    // magic, in the order the first test's table uses.
    static int percent(KZSelectLayer* layer, int bar) { return layer->getStatBar(bar)->getPercent(); }
    // The offer drawn by a new selection, or -1.
    int offerAfterVisit(int seed)
    {
        // Clearing any earlier offer and fixing the seed means the offer drawn on entry depends
        // only on the seed, the lock set and the time away.
        m_pGameInfo->m_bTryOut = false;
        m_pGameInfo->m_nTryOutChar = 0;
        gx::gxRandomSeed(seed);
        runSelect();
        return m_pGameInfo->m_bTryOut ? m_pGameInfo->m_nTryOutChar : -1;
    }
    // A network game's selection, readied, with the peer's record come: what
    // is left to wait for is the election of the sides.
    KZSelectLayer* readyAwaitingTheSides()
    {
        // Mode 2 as a network game with no sides elected; Ready sends the own record, and marking
        // the peer's record as come leaves only the election to wait for.
        m_pGameInfo->m_nGameMode = 2;
        m_pGameInfo->m_nNetworkGame = 1;
        m_pGameInfo->m_bSidesElected = false;
        KZSelectLayer* layer = runSelect();
        if (layer) {
            layer->buttonClick(layer->getReadyButton(), gx::ui::kTouchEventEnded);
            // Index 1 is the peer's record; index 0 is set by the layer on Ready, as the network
            // test asserts.
            m_pGameInfo->m_bInfoExchanged[1] = true;
        }
        return layer;
    }
    void lockAllBut(const std::vector<int>& open)
    {
        // Exactly the listed characters end up unlocked and every other one locked.
        for (int i = 0; i < KZMonStd::kCharacterCount; ++i) {
            m_pUser->m_aMonsterInfo[i].m_bUnlocked = std::find(open.begin(), open.end(), i) != open.end();
        }
    }
};

TEST_F(SelectLayerTest, TheFirstVisitShowsCharacterZeroDressedWithItsStatsAndStone)
{
    KZSelectLayer* layer = runSelect();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getSelectedIndex(), 0);
    const KZMonsterInfo& record = m_pUser->m_aMonsterInfo[0];
    const int stats[6] = {record.m_nPower, record.m_nHealth,  record.m_nSpeed,
                          record.m_nJump,  record.m_nControl, record.m_nMagic};
    for (int bar = 0; bar < 6; ++bar) {
        // Each bar shows its stat out of 30 as a percent truncated toward zero: a stat of 15 gives
        // 15 / 30 * 100 = 50.
        EXPECT_EQ(percent(layer, bar), static_cast<int>(stats[bar] / 30.0 * 100)) << bar;
    }
    EXPECT_EQ(layer->getNoCharacterSign()->getOpacity(), 0);
    EXPECT_EQ(layer->getStoneSlot()->getChildrenCount(), 1u) << "the element stone sits in its slot";
    gx::extension::GXArmature* preview = layer->getPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->getAnimation()->getCurrentMovementID(), "0Win");
    EXPECT_FLOAT_EQ(preview->getScale(), 1.4f);
    EXPECT_TRUE(layer->isReadyEnabled());
    EXPECT_TRUE(layer->isEquipEnabled());
    // Six seconds, 360 ticks at 60 per second, leave time for the win movement and its cancel to
    // finish.
    tickFor(6.0f);
    EXPECT_EQ(preview->getAnimation()->getCurrentMovementID(), "0Idle") << "win, win-cancel, then idle";
    EXPECT_FLOAT_EQ(preview->getAnimation()->getSpeedScale(), 0.5f);
}

TEST_F(SelectLayerTest, TheRandomEntryEmptiesTheScreenAndItsButtonPicksAnUnlockedCharacter)
{
    // With only 0 and 5 open, the random pick must land on one of them.
    lockAllBut({0, 5});
    KZSelectLayer* layer = runSelect();
    const gx::GXPoint home = layer->getEquipButton()->getPosition();
    // The random entry selects nothing: no preview, Ready off, the no-character sign fully opaque,
    // every bar empty and the equip button moved 200 points to the right.
    centre(layer, KZSelectScroll::kRandomEntry);
    EXPECT_EQ(layer->getSelectedIndex(), -1);
    EXPECT_EQ(layer->getPreview(), nullptr);
    EXPECT_FALSE(layer->isReadyEnabled());
    EXPECT_EQ(layer->getNoCharacterSign()->getOpacity(), 255);
    for (int bar = 0; bar < 6; ++bar) {
        EXPECT_EQ(percent(layer, bar), 0);
    }
    EXPECT_FLOAT_EQ(layer->getEquipButton()->getPositionX(), home.x + 200);
    ASSERT_NE(layer->getRandomMenu(), nullptr);
    EXPECT_TRUE(layer->getRandomMenu()->isVisible());
    EXPECT_FLOAT_EQ(layer->getRandomItem()->getScale(), 1.0f) << "after its pop-in";

    // Tapping the random item sets the random flag and starts the match as Ready would.
    tapNode(layer->getRandomItem());
    EXPECT_TRUE(m_pGameInfo->m_bRandomCharacter);
    const short picked = m_pGameInfo->m_aMonsterInfo[0].m_nCharIndex;
    EXPECT_TRUE(picked == 0 || picked == 5) << picked;
    EXPECT_TRUE(layer->isStarted());
    tickFor(0.5f);
    EXPECT_NE(runningLayer<Versus>(), nullptr) << "it goes on as ready, to the versus screen";
}

TEST_F(SelectLayerTest, ReadyFillsBothRecordsAndGoesOnOnlyExitWorksAfterwards)
{
    // A different character is stored and saved first, so the test can see Ready overwrite it with
    // the centred character 0, in memory and in the file.
    m_pUser->m_nSelectedChar = 3;
    m_pUser->SaveEnv();
    KZSelectLayer* layer = runSelect();
    layer->buttonClick(layer->getReadyButton(), gx::ui::kTouchEventEnded);
    EXPECT_TRUE(layer->isStarted());
    EXPECT_EQ(m_pGameInfo->m_nPosition, 1);
    EXPECT_EQ(m_pGameInfo->m_aMonsterInfo[0].m_nCharIndex, 0);
    EXPECT_EQ(m_pUser->m_nSelectedChar, 0) << "stored as the current character";
    const short opponent = m_pGameInfo->m_aMonsterInfo[1].m_nCharIndex;
    // The opponent marks its own used slot, except that index 15 is counted under slot 8.
    EXPECT_TRUE(m_pGameInfo->m_bCharUsed[opponent == 15 ? 8 : opponent]);
    EXPECT_EQ(m_pGameInfo->m_nMatchCount, 1);
    // Counting message boxes before and after the press shows that the equip button opens none
    // once the match has started.
    const size_t boxes = countOf<MessageBox>(layer);
    layer->buttonClick(layer->getEquipButton(), gx::ui::kTouchEventEnded);
    EXPECT_EQ(countOf<MessageBox>(layer), boxes) << "and the equipment button does nothing";
    // Reading the save back shows the choice was written to the file, not only held in memory.
    afterReload([](KZUserInfo* saved) { EXPECT_EQ(saved->m_nSelectedChar, 0); });
    tickFor(0.5f);
    EXPECT_NE(runningLayer<Versus>(), nullptr);
}

// Both records exchanged do not start a network match before the handshake
// has elected the sides: a peer that holds its handshake back until the
// match runs would otherwise play it on the side it pleases.
TEST_F(SelectLayerTest, ANetworkMatchStartsOnlyOnceTheSidesAreElected)
{
    // The test transport carries whatever the layer sends for the length of this test.
    gx::test::KZTestTransport transport;
    ASSERT_NE(readyAwaitingTheSides(), nullptr);
    ASSERT_TRUE(m_pGameInfo->m_bInfoExchanged[0]) << "the own record went to the peer";
    // A full second with both records in but no sides keeps the selection running; setting the
    // flag lets the next half second reach the versus screen.
    tickFor(1.0f);
    EXPECT_EQ(runningLayer<Versus>(), nullptr) << "no sides yet";
    m_pGameInfo->m_bSidesElected = true;
    tickFor(0.5f);
    EXPECT_NE(runningLayer<Versus>(), nullptr);
    // The game info outlives the test, so the network flags are put back.
    m_pGameInfo->m_bSidesElected = false;
    m_pGameInfo->m_nNetworkGame = 0;
}

// A peer that answers the handshake only with numbers this side refuses
// elects no sides, and the selection waited for them for ever. It waits as
// long as the peer's pauses may hold a match; then the network game ends as
// if the peer had left, and the banner takes the player home.
TEST_F(SelectLayerTest, APeerThatNeverElectsTheSidesHoldsTheSelectionNoLongerThanAPause)
{
    gx::test::KZTestTransport transport;
    KZSelectLayer* layer = readyAwaitingTheSides();
    ASSERT_NE(layer, nullptr);
    // Skipping draws keeps the long wait of ticks cheap.
    m_pDirector->setSkipDraw(true);
    // A zeroed handshake of the current protocol version that carries random number -1, which this
    // side refuses, so no election can follow it.
    PT_Handshake refused;
    std::memset(&refused, 0, sizeof(refused));
    refused.header.type = PacketNumber(PacketType::Handshake);
    refused.randomNumber = -1;
    refused.version = kPacketProtocolVersion;
    gx::test::GXLogCapture log;
    // One refused handshake goes in per half second of virtual time. With a limit of 60 s, the
    // first call below runs 118 rounds to 59 s and the second runs 4 more to 61 s, one second past
    // the limit.
    const auto sendRefusedFor = [&](float seconds) {
        for (float sent = 0.0f; sent < seconds; sent += 0.5f) {
            ReceivePacket(&refused, sizeof(refused));
            tickFor(0.5f);
        }
    };
    // One second short of the pause limit, the layer still runs and the game is still networked.
    sendRefusedFor(KZPeerPauseWatch::Limit() - 1.0f);
    EXPECT_EQ(selection(), layer) << "still waiting, a second before the bound";
    EXPECT_EQ(m_pGameInfo->m_nNetworkGame, 1);
    sendRefusedFor(2.0f);
    EXPECT_TRUE(log.contains("The peer has not elected the sides in 60 s"));
    EXPECT_EQ(m_pGameInfo->m_nNetworkGame, 0) << "the connection is closed";
    // The top message is set to leave on hide, and five seconds later the main menu runs instead
    // of the versus screen.
    EXPECT_TRUE(g_topMessage->leavesOnHide()) << "the peer is gone, as message 8 says";
    tickFor(5.0f);
    EXPECT_NE(runningLayer<KZMainLayer>(), nullptr);
    EXPECT_EQ(runningLayer<Versus>(), nullptr);
    m_pDirector->setSkipDraw(false);
}

TEST_F(SelectLayerTest, TheTournamentsReadyTakesTheStoredFighterToTheBracket)
{
    // Fresh game info in tournament mode with 0 and 5 open; Ready on 5 copies that character's set
    // level into the own record.
    m_pGameInfo->ResetGameInformation(true);
    m_pGameInfo->m_nGameMode = 4;
    lockAllBut({0, 5});
    KZSelectLayer* layer = runSelect();
    centre(layer, 5);
    layer->buttonClick(layer->getReadyButton(), gx::ui::kTouchEventEnded);
    EXPECT_TRUE(layer->isStarted());
    EXPECT_EQ(m_pGameInfo->m_nPosition, 1);
    EXPECT_EQ(m_pGameInfo->m_aMonsterInfo[0].m_nCharIndex, 5);
    EXPECT_EQ(m_pGameInfo->m_aMonsterInfo[0].m_nSetLevel, m_pUser->m_aMonsterInfo[5].m_nSetLevel);
    tickFor(0.5f);
    // The tournament goes on to the bracket rather than to versus, and the player's slot in the
    // tour table holds the chosen fighter.
    ASSERT_NE(runningLayer<TourLayer>(), nullptr) << "the bracket follows, with no opponent chosen here";
    const int mine = m_pGameInfo->m_nTourMySlot;
    ASSERT_GE(mine, 0);
    EXPECT_EQ(m_pGameInfo->m_aTourInfo[mine].m_nCharIndex, 5) << "the player's entrant is the chosen fighter";
}

TEST_F(SelectLayerTest, ExitAsksOnlyInTheArena)
{
    // Mode 0 leaves at once. Mode 5 first asks with message 0 as its title, and accepting after
    // the box's 0.4 s entrance also ends at the main menu.
    for (int mode : {0, 5}) {
        SCOPED_TRACE(mode);
        m_pGameInfo->m_nGameMode = mode;
        KZSelectLayer* layer = runSelect();
        layer->buttonClick(layer->getExitButton(), gx::ui::kTouchEventEnded);
        MessageBox* question = childOf<MessageBox>(layer);
        EXPECT_EQ(question != nullptr, mode == 5);
        if (question) {
            EXPECT_STREQ(question->getTitle(), GameMessage(0, false)->getCString());
            tickFor(0.4f);
            tapNode(question->getAcceptItem());
        }
        tickFor(1.0f);
        EXPECT_NE(runningLayer<KZMainLayer>(), nullptr);
    }
}

TEST_F(SelectLayerTest, TheTryOutOfferFollowsTheTimeAway)
{
    // Finds, among seeds 1 to 39, one whose first draw is even and one whose first draw is odd.
    // With only 0 open, the cases below show the even draw offering 10 and the odd one offering 8.
    int bitZero = -1;
    int bitOne = -1;
    for (int seed = 1; seed < 40 && (bitZero < 0 || bitOne < 0); ++seed) {
        gx::gxRandomSeed(seed);
        (gx::gxRandomInt() % 2 == 0 ? bitZero : bitOne) = seed;
    }
    ASSERT_GE(bitZero, 0);
    ASSERT_GE(bitOne, 0);
    const int64_t day = 24 * 3600;
    // Each case gives the last time away, the open characters, the seed and the expected offer. A
    // last time of 0 counts as long away. With 10 open the offer is 8, with 8 and 10 open there is
    // none, and half a day away gives none.
    const struct {
        int64_t lastTime;
        std::vector<int> open;
        int seed;
        int offer;
    } cases[] = {
        {0, {0}, bitZero, 10},        {0, {0}, bitOne, 8},          {0, {0, 10}, bitZero, 8},
        {0, {0, 8, 10}, bitZero, -1}, {kNow - day / 2, {0}, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offer);
        lockAllBut(c.open);
        m_pUser->m_nLastTime = c.lastTime;
        EXPECT_EQ(offerAfterVisit(c.seed), c.offer);
    }
    // Just over a day away with 0 to 3 open, every offer is a locked character and never 9.
    m_pUser->m_nLastTime = kNow - day - 1;
    lockAllBut({0, 1, 2, 3});
    for (int seed = 1; seed < 6; ++seed) {
        const int offer = offerAfterVisit(seed);
        EXPECT_TRUE(offer > 3 && offer != 9) << offer;
    }
    // With only 9 locked nothing is left to offer, because 9 is never offered.
    lockAllBut({0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15});
    EXPECT_EQ(offerAfterVisit(3), -1) << "character 9 is never offered";
    // Mode 1 gets no offer even after the longest absence.
    m_pGameInfo->m_nGameMode = 1;
    lockAllBut({0});
    m_pUser->m_nLastTime = 0;
    EXPECT_EQ(offerAfterVisit(bitZero), -1) << "arcade only";
}

TEST_F(SelectLayerTest, TheTryOutCharacterPlaysInALoanOutfitAndIsNotStored)
{
    lockAllBut({0});
    // An earlier test of the program may have stored another fighter.
    m_pUser->m_nSelectedChar = 0;
    // The offer is set directly rather than drawn, so the layer opens with 10 as its try-out.
    m_pGameInfo->m_bTryOut = true;
    m_pGameInfo->m_nTryOutChar = 10;
    KZSelectLayer* layer = runSelect();
    centre(layer, 10);
    EXPECT_TRUE(layer->isReadyEnabled());
    EXPECT_TRUE(layer->isTryOutLook());
    EXPECT_TRUE(layer->getScroll()->getEntry(10)->getTryOutMark()->isVisible());
    layer->buttonClick(layer->getReadyButton(), gx::ui::kTouchEventEnded);
    const KZMonsterInfo& own = m_pGameInfo->m_aMonsterInfo[0];
    EXPECT_EQ(own.m_nCharIndex, 10);
    // The loan outfit is one of two: set level 4 with item 5 in part 0, or set level 3 with item
    // 3.
    EXPECT_TRUE((own.m_nSetLevel == 4 && own.m_nParts[0] == 5) || (own.m_nSetLevel == 3 && own.m_nParts[0] == 3));
    EXPECT_EQ(m_pUser->m_nSelectedChar, 0) << "not stored as the current character";
    tickFor(0.5f);
    EXPECT_NE(runningLayer<Versus>(), nullptr);
}

TEST_F(SelectLayerTest, ALockedCharacterIsABlackSilhouette)
{
    // A locked character's preview is tinted pure black, so its colour channels sum to 0.
    lockAllBut({0});
    KZSelectLayer* layer = runSelect();
    centre(layer, 6);
    ASSERT_NE(layer->getPreview(), nullptr);
    const gx::_gxColor3B colour = layer->getPreview()->getColor();
    EXPECT_EQ(colour.r + colour.g + colour.b, 0);
    // After three seconds one full frame is drawn, and the pixel at the middle of the preview's
    // box must have a channel sum under 60.
    tickFor(3.0f);
    drawFrame();
    // The middle of the preview's box is its body: dark, not the sky.
    const gx::GXRect box = layer->getPreview()->getBoundingBox();
    const Rgb body = pixelAt((box.getMinX() + box.getMaxX()) / 2, (box.getMinY() + box.getMaxY()) / 2);
    EXPECT_LT(body.r + body.g + body.b, 60) << body.r << "," << body.g << "," << body.b;
    // Character 9 shows the hidden-stats sign and empty bars.
    centre(layer, 9);
    EXPECT_EQ(layer->getHiddenStatsSign()->getOpacity(), 255) << "character 9 keeps its stats hidden";
    EXPECT_EQ(percent(layer, 0), 0);
}

TEST_F(SelectLayerTest, SetLevelThreeDressesTheHeadAndPreviewingSavesNothing)
{
    KZSelectLayer* layer = runSelect();
    // The save's bytes are taken before any dressing, so the end can show that they did not
    // change.
    const std::string before = saveFile();
    // Passing false previews without storing; set level 3 turns the head bone's frame into
    // 0hd3_0.png.
    layer->EquipSetItem(0, 3, false);
    EXPECT_EQ(shownFrame(layer->getPreview(), "0hd0_0"), "0hd3_0.png");
    // Item 4 in slot 2 dresses both the left and the right bones of that slot.
    layer->EquipPartsItem(0, '0', 2, 4, false);
    EXPECT_EQ(shownFrame(layer->getPreview(), "0achl0_0"), "0achl4_0.png");
    EXPECT_EQ(shownFrame(layer->getPreview(), "0achr0_0"), "0achr4_0.png");
    // The other slots get item 5 before the frame is kept for the PNG folder.
    for (short slot : {1, 0, 3, 4}) {
        layer->EquipPartsItem(0, '0', slot, 5, false);
    }
    tickFor(1.0f);
    keepFrame("selection-dressed");
    // Item 78 in slot 2 leaves both layers of the left bone showing nothing.
    layer->EquipPartsItem(0, '0', 2, 78, false);
    EXPECT_EQ(shownFrame(layer->getPreview(), "0achl0_0"), "") << "item 78 hides both bones";
    EXPECT_EQ(shownFrame(layer->getPreview(), "0achl0_1"), "");
    EXPECT_EQ(saveFile(), before) << "previewing writes nothing";
    EXPECT_EQ(m_pUser->m_aMonsterInfo[0].m_nSetLevel, 0);
}

TEST_F(SelectLayerTest, EveryDressedCharacterHasItsPartBonesAndTheirSixItems)
{
    // The five part-slot stems; slots 2 and 3 come as a left and a right bone, the others once.
    static const char* const kSlots[5] = {"achd", "acbd", "ach", "acf", "acet"};
    lockAllBut({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    KZSelectLayer* layer = runSelect();
    gx::GXSpriteFrameCache* frames = gx::GXSpriteFrameCache::sharedSpriteFrameCache();
    for (int character = 0; character < KZMonStd::kCharacterCount; ++character) {
        // Characters 9 and 15 are left out of this check.
        if (character == 9 || character == 15) {
            continue;
        }
        SCOPED_TRACE(character);
        centre(layer, character);
        gx::extension::GXArmature* preview = layer->getPreview();
        ASSERT_NE(preview, nullptr);
        const char letter = m_pUser->m_aMonsterInfo[character].m_cCharLetter;
        for (int slot = 0; slot < 5; ++slot) {
            for (const std::string& side :
                 slot == 2 || slot == 3 ? std::vector<std::string>{"l", "r"} : std::vector<std::string>{""}) {
                // For a letter A and slot 2 left, the stem is Aachl. The bones Aachl0_1 and
                // Aachl0_0 must exist, and the cache must hold the frames Aachl0_1.png through
                // Aachl5_0.png.
                const std::string stem = std::string(1, letter) + kSlots[slot] + side;
                for (const char* layerName : {"0_1", "0_0"}) {
                    EXPECT_NE(preview->getBone((stem + layerName).c_str()), nullptr) << stem << layerName;
                }
                for (int item = 0; item < 6; ++item) {
                    for (const char* end : {"_1.png", "_0.png"}) {
                        const std::string frame = stem + std::to_string(item) + end;
                        EXPECT_NE(frames->spriteFrameByName(frame.c_str()), nullptr) << frame;
                    }
                }
            }
        }
    }
}

TEST_F(SelectLayerTest, SkinNamesPutTheLevelBeforeEachUnderscore)
{
    const struct {
        const char* name;
        short level;
        const char* skin;
    } cases[] = {
        {"0hd0_0.png", 3, "0hd3_0.png"},
        {"Abd0_1.png", 4, "Abd4_1.png"},
        {"0averyveryverylongbone0_0.png", 2, "0averyveryverylongbone2_0.png"},
        {"_", 1, "_"},
        {"", 1, ""},
    };
    for (const auto& c : cases) {
        // The level replaces the character just before the underscore: 0hd0_0.png with level 3
        // gives 0hd3_0.png. A name made only of its underscore, and an empty name, come back as
        // they were.
        EXPECT_EQ(KZSelectLayer::GetNewSkin(c.name, c.level), c.skin) << c.name;
    }
}

TEST_F(SelectLayerTest, AStatOverThirtyFillsTheBarInsteadOfKeepingTheLastOne)
{
    // Centring 1 first means the bars for 2 are drawn on a change of selection.
    m_pUser->m_aMonsterInfo[1].m_bUnlocked = true;
    KZSelectLayer* layer = runSelect();
    centre(layer, 1);
    KZMonsterInfo& record = m_pUser->m_aMonsterInfo[2];
    const int16_t power = record.m_nPower;
    const int16_t jump = record.m_nJump;
    record.m_bUnlocked = true;
    record.m_nPower = 45;
    record.m_nJump = -3;
    centre(layer, 2);
    // A power of 45 fills its bar to 100 and a jump of -3 shows 0, so the fill is held between 0
    // and 100.
    EXPECT_EQ(percent(layer, 0), 100);
    EXPECT_EQ(percent(layer, 3), 0);
    // The user record outlives the test, so the real stats go back; TearDown restores the unlock
    // flags.
    record.m_nPower = power;
    record.m_nJump = jump;
}

}  // namespace
