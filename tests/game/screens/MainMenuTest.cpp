#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/textures/GXTextureCache.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXBone.h"
#include "extensions/studio/Armature/GXDisplayManager.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/KZLeaderBoard.h"
#include "game/online/MXEntry.h"
#include "game/online/URLOpener.h"
#include "game/screens/ADBanner.h"
#include "game/screens/DailyBonus.h"
#include "game/screens/KZSelectLayer.h"
#include "game/screens/MainScroll.h"
#include "game/screens/MessageBox.h"
#include "game/screens/Option.h"
#include "game/screens/PracticeMode.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/TutorialMaster.h"
#include "game/screens/online/BoardPopup.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

class MainMenuTest : public ScreensTest {
protected:
    bool selectionRuns() const
    {
        // True only when the running scene's first child is a select layer; the null and empty
        // checks make it answer false on a scene with no children instead of reading past them.
        gx::GXScene* scene = m_pDirector->getRunningScene();
        return scene && scene->getChildren() && scene->getChildren()->count() > 0 &&
               dynamic_cast<KZSelectLayer*>(static_cast<gx::GXNode*>(scene->getChildren()->objectAtIndex(0)));
    }
};

::testing::AssertionResult at(gx::GXNode* node, float x, float y)
{
    const gx::GXPoint position = node->getPosition();
    // Each axis must match within 0.01; on failure the message gives both the real and the wanted
    // position, which EXPECT_TRUE(at(...)) then prints.
    if (std::fabs(position.x - x) < 0.01f && std::fabs(position.y - y) < 0.01f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "at (" << position.x << ", " << position.y << "), not (" << x << ", " << y
                                         << ")";
}

TEST_F(MainMenuTest, TheFirstStartIsATitleUntilTheFirstTouch)
{
    m_pGameInfo->m_bMenuEntered = false;
    // The time scale and ground height are set away from their usual values first, so the checks
    // after runMenu show that the menu itself puts them back to 1 and 50.
    m_pDirector->getScheduler()->setTimeScale(0.2f);
    g_groundHeight = 0;
    KZMainLayer* layer = runMenu(false);
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(m_pDirector->getScheduler()->getTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(g_groundHeight, 50);
    tickFor(1.0f);
    EXPECT_TRUE(heard("music:CM_Intro.mp3"));
    EXPECT_FALSE(layer->isMenuShown());
    // On the title the mode strip waits off screen at x 1460, scaled to 0.83.
    EXPECT_FLOAT_EQ(layer->getModeScroll()->getPositionX(), 1460);
    EXPECT_FLOAT_EQ(layer->getModeScroll()->getPositionY(), 243);
    EXPECT_FLOAT_EQ(layer->getModeScroll()->getScale(), 0.83f);
    keepFrame("title");

    m_sounds.clear();
    tap(700, 500);
    tickFor(1.0f);
    EXPECT_TRUE(layer->isMenuShown());
    EXPECT_TRUE(heard("music:CM_IntroSwitch.mp3"));
    EXPECT_FLOAT_EQ(layer->getModeScroll()->getPositionX(), 930);
    EXPECT_FLOAT_EQ(layer->getModeScroll()->getPositionY(), 243);
    EXPECT_TRUE(at(layer->getSideMenu(), 130, 260));
    EXPECT_TRUE(at(layer->getBottomMenu(), 130, 40));
    const gx::GXSize counter = g_magicStone->getContentSize();
    EXPECT_EQ(g_magicStone->getParent(), layer);
    // The stone counter is centred half its size in from the top right corner of the 960 by 640
    // screen.
    EXPECT_TRUE(at(g_magicStone, 960 - counter.width / 2, 640 - counter.height / 2));
    keepFrame("menu-after-first-click");

    m_sounds.clear();
    // Sounds were cleared 1 s after the tap, so no stop is heard up to 15.5 s after the tap and
    // one is heard by 16.5 s.
    tickFor(14.5f);
    EXPECT_FALSE(heard("music:stop")) << "the menu loop plays for 16 s";
    tickFor(1.0f);
    EXPECT_TRUE(heard("music:stop"));

    // The first run left the menu entered, so this second menu opens straight onto the buttons.
    KZMainLayer* next = runMenu(false);
    EXPECT_TRUE(next->isMenuShown()) << "later menus skip the title";
}

// The title's first frame reads only the pictures it shows; the menu waiting
// behind it is made after that frame, or by a touch that comes first, and
// it is the same menu either way, down to the pixel two seconds on.
TEST_F(MainMenuTest, TheTitleReadsOnlyWhatItShowsAndTheMenuBehindItComesAllTheSame)
{
    // The three pictures the title shows must be loaded at once; the eight the menu alone uses
    // must not be, until the menu is made.
    const char* const shown[] = {"ma_bg_title.png", "ma_logo.png", "ma_text_1.png"};
    const char* const behind[] = {"ma_st_arca_bns.png", "ma_st_arena_bns.png", "SelectScrollFrame.png",
                                  "cm_arrow.png",       "ma_op_bn.png",        "ma_rank_bn.png",
                                  "ma_fb_bn.png",       "ma_char_0.png"};
    gx::GXTextureCache* cache = gx::GXTextureCache::sharedTextureCache();
    const struct {
        const char* what;
        int framesBeforeTouch;
    } cases[] = {
        {"touched once the menu was made behind the title", 5},
        {"touched right after the title's first frame", 1},
    };
    // The last drawn frame of each case, compared byte for byte at the end.
    std::vector<std::vector<uint8_t>> menus;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Replacing the scene and then dropping unused textures empties the cache of the previous
        // case's pictures, so the lookups below see only what this run loads.
        if (m_pDirector->getRunningScene()) {
            m_pDirector->replaceScene(gx::GXScene::create());
            tick();
        }
        cache->removeUnusedTextures();
        m_pGameInfo->m_bMenuEntered = false;
        // Both cases use the same random seed, so random choices cannot make the two menus differ
        // in the pixel comparison.
        gx::gxRandomSeed(11);
        KZMainLayer* layer = runMenu(false);
        ASSERT_NE(layer, nullptr);
        for (const char* file : shown) {
            EXPECT_NE(cache->textureForKey(file), nullptr) << "the title shows " << file;
        }
        for (const char* file : behind) {
            EXPECT_EQ(cache->textureForKey(file), nullptr) << "the title's first frame does not show " << file;
        }
        // The loop ticks framesBeforeTouch - 1 more frames: four for the first case, none for the
        // second, whose touch comes right after the title's first frame.
        for (int frame = 1; frame < c.framesBeforeTouch; ++frame) {
            tick();
        }
        if (c.framesBeforeTouch > 1) {
            ASSERT_NE(layer->getModeScroll(), nullptr);
            EXPECT_FLOAT_EQ(layer->getModeScroll()->getPositionX(), 1460) << "off screen, waiting";
            for (const char* file : behind) {
                EXPECT_NE(cache->textureForKey(file), nullptr) << "made behind the title: " << file;
            }
        }
        m_sounds.clear();
        tap(700, 500);
        tickFor(2.0f);
        ASSERT_TRUE(layer->isMenuShown());
        // An early touch begins the title's music and ends it, in that order.
        const auto intro = std::find(m_sounds.begin(), m_sounds.end(), "music:CM_Intro.mp3");
        // The title's music is heard after the cleared list only in the early case; in the later
        // case it began before the list was cleared.
        EXPECT_EQ(intro != m_sounds.end(), c.framesBeforeTouch == 1);
        // The search for the switch music starts at the intro when there is one, so in the early
        // case the switch must come after the intro.
        EXPECT_NE(
            std::find(intro == m_sounds.end() ? m_sounds.begin() : intro, m_sounds.end(), "music:CM_IntroSwitch.mp3"),
            m_sounds.end());
        EXPECT_FLOAT_EQ(layer->getModeScroll()->getPositionX(), 930);
        EXPECT_TRUE(at(layer->getSideMenu(), 130, 260));
        EXPECT_TRUE(at(layer->getBottomMenu(), 130, 40));
        // The stone counter is kept from test to test, and its pictures were
        // made in an earlier test's GL context: it is left out of the picture.
        g_magicStone->setVisible(false);
        drawFrame();
        g_magicStone->setVisible(true);
        menus.push_back(m_pView->lastFrame());

        // Where the open banner's corner reaches into the mode strip, the
        // menu answers first, however late the strip was made.
        layer->getBanner()->SetState(0, false);
        tickFor(0.3f);
        ASSERT_TRUE(layer->getBanner()->isShown());
        // The last address is forgotten first, so a non-empty one afterwards can only come from
        // this tap.
        URLOpener::forgetLastURL();
        tap(500, 500);
        EXPECT_FALSE(URLOpener::lastURL().empty()) << "the banner leads to the store page";
    }
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_TRUE(menus[0] == menus[1]) << "the menu looks the same whenever the title was passed";
}

// The open banner answers where its pieces are drawn: "Get it!" on the
// board leads to the store page and leaves the banner open; the round tag
// closes it.
TEST_F(MainMenuTest, TheBannersGetItLeadsToTheStoreAndItsTagCloses)
{
    KZMainLayer* layer = runMenu();
    ASSERT_NE(layer, nullptr);
    ADBanner* banner = layer->getBanner();
    ASSERT_NE(banner->getArmature(), nullptr);
    banner->SetState(0, false);
    tickFor(1.5f);
    ASSERT_TRUE(banner->isShown());
    auto middleOf = [banner](const char* bone) {
        gx::extension::GXArmature* armature = banner->getArmature();
        // The bone's box is taken in armature space and moved into world space by the armature's
        // transform.
        const gx::GXRect box = gx::GXRectApplyAffineTransform(
            armature->getBone(bone)->getDisplayManager()->getBoundingBox(), armature->getNodeToWorldTransform());
        // In design points, as the fixture's touches take them.
        return gx::GXPoint((box.origin.x + box.size.width / 2) * 960.0f / 1024.0f,
                           (box.origin.y + box.size.height / 2) * 640.0f / 768.0f);
    };
    // The board's art puts "Get it!" 64 to 106 points below the board's
    // middle, from 23 points left of it to 128 right.
    const gx::GXPoint board = middleOf("ban_board");
    URLOpener::forgetLastURL();
    // 85 points below the board's middle lies inside the 64 to 106 point band of the button.
    tap(board.x, board.y - 85);
    EXPECT_FALSE(URLOpener::lastURL().empty()) << "Get it! leads to the store page";
    EXPECT_EQ(banner->getState(), 0) << "and leaves the banner open";

    URLOpener::forgetLastURL();
    const gx::GXPoint tag = middleOf("ban_close");
    tap(tag.x, tag.y);
    EXPECT_EQ(banner->getState(), 1) << "the tag closes the banner";
    EXPECT_TRUE(URLOpener::lastURL().empty());
}

// Which one thing a menu entry opens: the first rule that applies wins.
TEST_F(MainMenuTest, TheEntryDecision)
{
    // Each case gives exactly one expected outcome; kNothing means neither a bonus, an offer count
    // nor a cleared first-entry flag.
    enum Outcome { kDaily, kOffer, kHighlight, kNothing };
    const struct {
        const char* what;
        bool dailyDue;
        bool tutorial;
        int offers;
        bool firstEntry;
        Outcome expected;
    } cases[] = {
        {"a due bonus wins over all", true, false, 0, true, kDaily},
        {"no offer counted yet", false, false, 0, true, kOffer},
        {"the first entry flashes", false, false, 20, true, kHighlight},
        {"the tutorial decides nothing", true, true, 0, true, kNothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a reset player, so one case's bonus time, tutorial or coins do not
        // carry into the next.
        resetPlayer();
        if (c.dailyDue) {
            m_pUser->m_nDailyTime = kNow - 53990;
        }
        if (c.tutorial) {
            m_pUser->SetTutorialState(1);
            // Adding the difference sets the balance to exactly 100, whatever it was.
            m_pUser->UpdateCoin(100 - m_pUser->m_nCoin);
        }
        m_pUser->m_nPurchaseCount = c.offers;
        g_bFirstEntry = c.firstEntry;
        KZMainLayer* layer = runMenu(false);
        // At 0.05 s no box has opened yet; the bonus is looked for only after 0.3 s in all.
        tickFor(0.05f);
        EXPECT_EQ(childOf<MessageBox>(layer), nullptr);
        tickFor(0.25f);
        DailyBonus* bonus = childOf<DailyBonus>(layer);
        EXPECT_EQ(bonus != nullptr, c.expected == kDaily);
        if (bonus) {
            EXPECT_EQ(bonus->getZOrder(), 13);
        }
        // The purchase count rises by one only in the offer case: the "no offer counted yet" case
        // starts at 0 and expects 1, the first-entry case keeps 20.
        EXPECT_EQ(m_pUser->m_nPurchaseCount, c.offers + (c.expected == kOffer ? 1 : 0));
        // The first-entry flag is cleared only by the highlight; every other outcome leaves it as
        // the case set it.
        EXPECT_EQ(g_bFirstEntry, c.expected != kHighlight && c.firstEntry);
        if (c.tutorial) {
            EXPECT_NE(childOf<TutorialMaster>(layer), nullptr) << "the tutorial's overlay came at 0.1 s";
        }
    }
}

TEST_F(MainMenuTest, TheBannerOpensByItselfOncePerProcess)
{
    // The static counter is reset, so the one opening expected is the one these 16 menus cause.
    KZMainLayer::s_nBannerOpenings = 0;
    int opened = 0;
    for (int entry = 0; entry < 16; ++entry) {
        KZMainLayer* layer = runMenu(false);
        tickFor(0.4f);
        // A banner counts as opened when its state is 0 after 0.4 s.
        opened += layer->getBanner()->getState() == 0;
    }
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(KZMainLayer::s_nBannerOpenings, 1);
}

TEST_F(MainMenuTest, BannerAreasOpenCloseAndLeadToTheStore)
{
    KZMainLayer* layer = runMenu();
    ADBanner* banner = layer->getBanner();
    URLOpener::forgetLastURL();
    // The first tap on the closed banner only opens it: state 0, but no address yet, and it is
    // shown only after 0.3 s.
    tap(500, 600);
    EXPECT_EQ(banner->getState(), 0);
    EXPECT_TRUE(URLOpener::lastURL().empty());
    tickFor(0.3f);
    EXPECT_TRUE(banner->isShown());
    // The same spot on the now open banner leads to the store instead; a tap at (300, 400) then
    // closes it.
    tap(500, 600);
    EXPECT_FALSE(URLOpener::lastURL().empty()) << "the open banner leads to the store page";
    tap(300, 400);
    EXPECT_EQ(banner->getState(), 1);
    EXPECT_FALSE(banner->isShown());
}

// The board's "Get it!" button is drawn where a tap leads to the store,
// above the strip whose taps close the board, so the close tag never
// stands on it.
TEST_F(MainMenuTest, TheBannersGetItButtonLiesWhereATapLeadsToTheStore)
{
    KZMainLayer* layer = runMenu();
    layer->getBanner()->SetState(0, false);
    tickFor(0.6f);
    drawFrame();
    float lowest = 640;
    int seen = 0;
    // The scan covers x 230 to 420 in steps of 2 and y 396 to 520; a pixel counts when each
    // channel is within 14 of the button's colour, and the lowest y of such a pixel is kept.
    for (float y = 396; y < 520; y += 1) {
        for (float x = 230; x < 420; x += 2) {
            const Rgb pixel = pixelAt(x, y);
            if (std::abs(pixel.r - 255) < 14 && std::abs(pixel.g - 224) < 14 && std::abs(pixel.b - 102) < 14) {
                lowest = std::min(lowest, y);
                ++seen;
            }
        }
    }
    EXPECT_GT(seen, 100) << "the button shows on the open board";
    EXPECT_GE(lowest, 450) << "the button reaches down into the strip that closes the board";
}

TEST_F(MainMenuTest, ArenaEntryCostsExactlyOneHundredStones)
{
    const struct {
        int balance;
        int after;
        int mode;
    } cases[] = {{100, 0, 5}, {99, 99, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balance);
        m_pUser->UpdateCoin(c.balance - m_pUser->m_nCoin);
        KZMainLayer* layer = runMenu();
        layer->StartMode(layer, 5);
        MessageBox* question = childOf<MessageBox>(layer);
        ASSERT_NE(question, nullptr);
        // The cost question stands at z 46, over the boxes and overlays the menu puts at z 16.
        EXPECT_EQ(question->getZOrder(), 46);
        tickFor(0.4f);
        keepFrame("message-box");
        tapNode(question->getAcceptItem());
        tick();
        EXPECT_EQ(m_pUser->m_nCoin, c.after);
        EXPECT_EQ(m_pGameInfo->m_nGameMode, c.mode);
        // A newly created user record is read to check the coins as saved, not only as held in
        // memory.
        KZUserInfo* saved = KZUserInfo::create();
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->m_nCoin, c.after) << "as saved";
        saved->release();
        // In the unpaid case a second box at z 16 asks to buy stones, with the localized buy-stone
        // title.
        if (c.mode < 0) {
            MessageBox* next = childOf<MessageBox>(layer);
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->getZOrder(), 16);
            EXPECT_STREQ(next->getTitle(), GetLocalizedString("equip", "buystone")->getCString());
        }
        tickFor(0.5f);
        EXPECT_EQ(selectionRuns(), c.mode == 5) << "the paid arena goes on to the selection";
    }
}

TEST_F(MainMenuTest, AnOpenPracticeMenuHoldsTournamentAndArenaButNotArcade)
{
    KZMainLayer* layer = runMenu();
    auto* practice = gx::GXNode::create();
    // A plain node takes tag 1111 at z 14, the tag the practice menu is found by in the next test.
    layer->addChild(practice, 14, 1111);
    const int before = countOf<MessageBox>(layer);
    // Tournament and arena open no box while that tag is present, so the count of boxes stays as
    // before.
    layer->StartMode(layer, 4);
    layer->StartMode(layer, 5);
    EXPECT_EQ(countOf<MessageBox>(layer), before);
    layer->StartMode(layer, 0);
    EXPECT_EQ(m_pGameInfo->m_nGameMode, 0) << "arcade goes on";
    tickFor(0.5f);
    EXPECT_TRUE(selectionRuns()) << "to the character selection";
}

// Every practice course is played by the fighter the player picks: the
// course chosen on the scroll leads on to the character selection.
TEST_F(MainMenuTest, APracticeCourseGoesOnToTheSelection)
{
    KZMainLayer* layer = runMenu();
    layer->StartMode(layer, 3);
    // Starting mode 3 puts the practice menu under tag 1111.
    auto* practice = dynamic_cast<PracticeMode*>(layer->getChildByTag(1111));
    ASSERT_NE(practice, nullptr);
    tickFor(0.8f);
    // After 0.8 s for the menu to open, its third course item is picked straight through its
    // callback, giving mode 3 and sub mode 2.
    practice->MenuCallback(practice->choiceItems[2]);
    EXPECT_EQ(m_pGameInfo->m_nGameMode, 3);
    EXPECT_EQ(m_pGameInfo->m_nSubMode, 2);
    tickFor(1.0f);
    EXPECT_TRUE(selectionRuns()) << "to the character selection";
    EXPECT_EQ(m_pGameInfo->m_nSubMode, 2) << "the course is kept for the match";
}

TEST_F(MainMenuTest, EachSocialRewardPaysOnce)
{
    // Both reward flags start unpaid, and three presses must still add only 2000 stones and set
    // each flag to 1.
    m_pUser->m_nSocialReward1 = 0;
    m_pUser->m_nSocialReward2 = 0;
    const int start = m_pUser->m_nCoin;
    for (int press = 0; press < 3; ++press) {
        KZMainLayer* layer = runMenu();
        layer->SocialMenuCallback(layer->getSocialItem(1));
        EXPECT_FALSE(URLOpener::lastURL().empty());
        EXPECT_EQ(URLOpener::lastURL().rfind("https://", 0), 0u) << "the web page, as no social app answers";
    }
    EXPECT_EQ(m_pUser->m_nCoin, start + 2000);
    EXPECT_EQ(m_pUser->m_nSocialReward1, 1);
    EXPECT_EQ(m_pUser->m_nSocialReward2, 1);
}

TEST_F(MainMenuTest, TheOptionsButtonOpensTheOptionsOverTheMenu)
{
    KZMainLayer* layer = runMenu();
    tapNode(layer->getSideItem(2));
    Option* option = childOf<Option>(layer);
    ASSERT_NE(option, nullptr);
    // The options panel stands at z 16 over the menu, and the sub button sound plays.
    EXPECT_EQ(option->getZOrder(), 16);
    EXPECT_TRUE(heard("ButtonSub.mp3"));
}

// The leaderboards are the game's own pop-up; the other outside services are
// logged intents on the desktop, and pages go through the one opener, which
// keeps the address.
TEST_F(MainMenuTest, TheOutsideServicesReachTheirDesktopStandIns)
{
    KZMainLayer* layer = runMenu();
    gx::test::GXLogCapture log;
    URLOpener::forgetLastURL();
    tapNode(layer->getBottomItem(1));
    BoardPopup* board = childOf<BoardPopup>(layer);
    ASSERT_NE(board, nullptr) << "the leaderboard button opens the boards";
    // The board pop-up is freed at once, so it does not stand over the buttons tapped next.
    board->FreeMe();
    // The video community is the recordings folder, handed to the desktop's
    // opener; with none on PATH that is one line and nothing starts.
    const char* searchPath = std::getenv("PATH");
    const std::string savedPath = searchPath ? searchPath : "";
    // PATH is emptied only around the one tap and put back right after, so no desktop opener can
    // be found and nothing starts.
    setenv("PATH", "", 1);
    tapNode(layer->getSideItem(1));
    setenv("PATH", savedPath.c_str(), 1);
    // The recordings line is required only where the device counts as speedy.
    EXPECT_TRUE(!MXEntry::isSpeedyDevice() || log.contains("recordings"));
    // Without a player the button says so in a notice, which is closed before going on.
    if (MessageBox* notice = childOf<MessageBox>(layer)) {
        EXPECT_STREQ(notice->getTitle(), "No video player");
        notice->onKeyBack();
        tickFor(0.5f);
    }
    tapNode(layer->getBottomItem(0));
    // The share button must leave an image at the controller's share path.
    EXPECT_TRUE(std::filesystem::exists(AppController::shareImagePath()));
    IOS_TO_CPP::KZLeaderBoard* bridge = IOS_TO_CPP::KZLeaderBoard::sharedInstance();
    bridge->SubmitScore(12345, 5);
    EXPECT_TRUE(log.contains("Score : 12345 , Type : 5"));
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    // With a room transport picked, closing the connection leaves the network flag at 1; with none
    // picked it resets the flag to 0.
    gameInfo->m_nNetworkGame = 1;
    IOS_TO_CPP::KZLeaderBoard::sharedInstance()->PickTransport(IOS_TO_CPP::KZLeaderBoard::RoomTransport());
    bridge->CloseConnection();
    EXPECT_EQ(gameInfo->m_nNetworkGame, 1) << "the room closes itself";
    IOS_TO_CPP::KZLeaderBoard::sharedInstance()->PickTransport(nullptr);
    bridge->CloseConnection();
    EXPECT_EQ(gameInfo->m_nNetworkGame, 0);
    URLOpener::forgetLastURL();
    // Rating the app goes through the same opener, which keeps the address.
    bridge->RateThisApp();
    EXPECT_FALSE(URLOpener::lastURL().empty());
}

}  // namespace
