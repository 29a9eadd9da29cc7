#include <functional>

#include "engine/platform/linux/GXLifeCycle.h"
#include "engine/text_input_node/GXTextFieldTTF.h"
#include "game/screens/ADBanner.h"
#include "game/screens/Achievement.h"
#include "game/screens/DailyBonus.h"
#include "game/screens/KZPauseLayer.h"
#include "game/screens/KZSelectLayer.h"
#include "game/screens/MessageBox.h"
#include "game/screens/MultiplayerMode.h"
#include "game/screens/Option.h"
#include "game/screens/PracticeMode.h"
#include "game/screens/TourLayer.h"
#include "game/screens/UserStat.h"
#include "game/screens/online/BoardPopup.h"
#include "game/screens/online/MatchmakerPopup.h"
#include "game/screens/online/PeerPicker.h"
#include "tests/game/screens/TutorialFixture.h"

namespace {

// Escape on a desktop is "back": it pauses a match, closes a pop-up, and on
// the title asks before the game ends.
class EscapeTest : public TutorialTest {
protected:
    void TearDown() override
    {
        gx::GXLifeCycle::sharedLifeCycle()->reset();
        TutorialTest::TearDown();
    }
    void escape()
    {
        key(SDLK_ESCAPE, true);
        key(SDLK_ESCAPE, false);
        tickFor(0.5f);
    }
    // A pop-up over the menu, placed as its opener places it.
    template <typename T>
    static T* over(gx::GXNode* parent, T* popup, int z)
    {
        if (popup) {
            parent->addChild(popup, z);
            popup->MakeInitialPos();
        }
        return popup;
    }
    KZPlayLayer* startPlainMatch()
    {
        startMatch(1);
        m_pUser->SetTutorialState(-1);
        m_pDirector->replaceScene(KZPlayLayer::scene());
        tickFor(5.0f);
        return g_currentPlayLayer;
    }
};

TEST_F(EscapeTest, OnTheMenuItAsksBeforeTheGameEnds)
{
    KZMainLayer* layer = runMenu();
    ASSERT_NE(layer, nullptr);
    escape();
    MessageBox* box = childOf<MessageBox>(layer);
    ASSERT_NE(box, nullptr) << "a question, not an end";
    EXPECT_STREQ(box->getTitle(), "Leave Brimvale?");
    EXPECT_FALSE(gx::GXLifeCycle::sharedLifeCycle()->isEndRequested());

    escape();
    EXPECT_EQ(childOf<MessageBox>(layer), nullptr) << "a second Escape answers no";
    EXPECT_FALSE(gx::GXLifeCycle::sharedLifeCycle()->isEndRequested());

    escape();
    box = childOf<MessageBox>(layer);
    ASSERT_NE(box, nullptr);
    box->MenuCallback(box->getAcceptItem());
    tickFor(0.5f);
    EXPECT_TRUE(gx::GXLifeCycle::sharedLifeCycle()->isEndRequested()) << "yes ends the game";
}

TEST_F(EscapeTest, APopUpClosesAndTheScreenUnderItStays)
{
    KZMainLayer* layer = runMenu();
    ASSERT_NE(layer, nullptr);
    Option* option = Option::create();
    ASSERT_NE(option, nullptr);
    layer->addChild(option, 20);
    tickFor(0.5f);
    escape();
    EXPECT_EQ(childOf<Option>(layer), nullptr) << "the options closed";
    EXPECT_EQ(childOf<MessageBox>(layer), nullptr) << "and the menu did not ask to quit";
    EXPECT_EQ(menu(), layer);
}

TEST_F(EscapeTest, InAMatchItOpensThePausePanelAndThenResumes)
{
    KZPlayLayer* match = startPlainMatch();
    ASSERT_NE(match, nullptr);
    ASSERT_EQ(match->tutorial, nullptr);
    EXPECT_FALSE(match->pauseShown);
    escape();
    EXPECT_TRUE(match->pauseShown);
    EXPECT_NE(childOf<KZPauseLayer>(match), nullptr);
    EXPECT_FALSE(gx::GXLifeCycle::sharedLifeCycle()->isEndRequested());
    escape();
    tickFor(1.0f);
    EXPECT_FALSE(match->pauseShown) << "Escape on the pause panel goes back to the match";
    EXPECT_EQ(childOf<KZPauseLayer>(match), nullptr);
}

// A screen goes back a screen: the arcade's selection goes back to the menu,
// which is not asked to quit.
TEST_F(EscapeTest, OnAScreenItGoesBackAScreen)
{
    runMenu();
    m_pGameInfo->m_nGameMode = 0;
    m_pGameInfo->m_nNetworkGame = 0;
    m_pDirector->replaceScene(KZSelectLayer::scene());
    tickFor(1.0f);
    ASSERT_NE(runningLayer<KZSelectLayer>(), nullptr);
    escape();
    tickFor(1.0f);
    ASSERT_NE(menu(), nullptr) << "back on the menu";
    EXPECT_EQ(childOf<MessageBox>(menu()), nullptr);
}

// Each pop-up of the menu closes on Escape as its close button does; what
// is under it stays, and the menu is not asked to quit. The daily bonus
// keeps Escape from the menu until its exit button shows.
TEST_F(EscapeTest, EachMenuPopUpClosesAsItsCloseButtonDoes)
{
    const int kTag = 7007;
    const struct {
        const char* name;
        // Opens the pop-up over the menu; `under` is what should stay.
        std::function<gx::GXNode*(KZMainLayer* menu, gx::GXNode** under)> open;
        bool closesAtOnce;
    } popups[] = {
        {"achievements", [](KZMainLayer* menu, gx::GXNode**) { return over(menu, Achievement::create(), 14); }, true},
        {"statistics",
         [](KZMainLayer* menu, gx::GXNode** under) -> gx::GXNode* {
             Option* option = over(menu, Option::create(), 16);
             *under = option;
             return option ? over(option, UserStat::create(), 14) : nullptr;
         },
         true},
        {"boards", [](KZMainLayer*, gx::GXNode**) -> gx::GXNode* { return BoardPopup::Show(0); }, true},
        {"daily bonus", [](KZMainLayer* menu, gx::GXNode**) { return over(menu, DailyBonus::create(), 13); }, false},
        {"practice", [](KZMainLayer* menu, gx::GXNode**) { return over(menu, PracticeMode::create(nullptr), 14); },
         true},
        {"multiplayer",
         [](KZMainLayer* menu, gx::GXNode**) { return over(menu, MultiplayerMode::create(nullptr), 14); }, true},
        {"play with a friend",
         [](KZMainLayer* menu, gx::GXNode** under) -> gx::GXNode* {
             MultiplayerMode* modes = over(menu, MultiplayerMode::create(nullptr), 14);
             *under = modes;
             return modes ? over(menu, MatchmakerPopup::create(2, 2), 16) : nullptr;
         },
         true},
        {"games nearby",
         [](KZMainLayer* menu, gx::GXNode** under) -> gx::GXNode* {
             MultiplayerMode* modes = over(menu, MultiplayerMode::create(nullptr), 14);
             *under = modes;
             return modes ? over(menu, PeerPicker::create(), 16) : nullptr;
         },
         true},
    };
    for (const auto& c : popups) {
        SCOPED_TRACE(c.name);
        KZMainLayer* layer = runMenu();
        ASSERT_NE(layer, nullptr);
        gx::GXNode* under = layer;
        gx::GXNode* popup = c.open(layer, &under);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(under, nullptr);
        // Held here, so that a wrong close frees nothing the checks read.
        gx::GXNode* parent = popup->getParent();
        parent->retain();
        under->retain();
        popup->setTag(kTag);
        if (!c.closesAtOnce) {
            escape();
            EXPECT_NE(parent->getChildByTag(kTag), nullptr) << "closed before its exit button showed";
            EXPECT_EQ(childOf<MessageBox>(layer), nullptr) << "the menu under it asked to quit";
        }
        tickFor(1.5f);
        escape();
        tickFor(1.0f);
        EXPECT_EQ(parent->getChildByTag(kTag), nullptr) << "still open";
        EXPECT_EQ(childOf<MessageBox>(layer), nullptr) << "the menu asked to quit";
        EXPECT_TRUE(under == layer || under->getParent() == layer) << "what was under it closed too";
        EXPECT_EQ(menu(), layer);
        under->release();
        parent->release();
    }
}

// The open banner is closed by Escape as by its tag, and the menu does not
// ask to quit; with the banner closed, Escape asks again.
TEST_F(EscapeTest, TheOpenBannerClosesFirst)
{
    KZMainLayer* layer = runMenu();
    ASSERT_NE(layer, nullptr);
    ADBanner* banner = layer->getBanner();
    banner->SetState(0, false);
    tickFor(0.5f);
    ASSERT_TRUE(banner->isShown());
    escape();
    EXPECT_EQ(banner->getState(), 1) << "closed";
    EXPECT_FALSE(banner->isShown());
    EXPECT_EQ(childOf<MessageBox>(layer), nullptr) << "and nothing asked";
    escape();
    EXPECT_NE(childOf<MessageBox>(layer), nullptr) << "then Escape is the menu's again";
}

// Escape closes the friend dialog while the player types in its address:
// the field gives the key back rather than keep the dialog up.
TEST_F(EscapeTest, TheFriendDialogClosesWhileItsAddressIsTyped)
{
    KZMainLayer* layer = runMenu();
    ASSERT_NE(layer, nullptr);
    MatchmakerPopup* popup = over(layer, MatchmakerPopup::create(2, 2), 16);
    ASSERT_NE(popup, nullptr);
    tickFor(0.5f);
    popup->retain();
    ASSERT_TRUE(popup->getAddressField()->attachToInput());
    escape();
    EXPECT_EQ(popup->getParent(), nullptr) << "still open";
    EXPECT_EQ(childOf<MessageBox>(layer), nullptr);
    popup->release();
}

// The tournament goes back to the menu as its home button does, once the
// end menu brings that button in; before, Escape leaves the tournament be.
TEST_F(EscapeTest, TheTournamentGoesHomeOnlyFromItsEndMenu)
{
    runMenu();
    m_pGameInfo->ResetGameInformation(true);
    m_pGameInfo->m_nGameMode = 4;
    m_pGameInfo->m_aMonsterInfo[0].ResetMonsterInfo(0);
    m_pDirector->replaceScene(TourLayer::scene());
    tickFor(0.5f);
    TourLayer* tour = runningLayer<TourLayer>();
    ASSERT_NE(tour, nullptr);
    escape();
    EXPECT_EQ(runningLayer<TourLayer>(), tour) << "left before the end";
    EXPECT_EQ(childOf<MessageBox>(tour), nullptr);

    tour->ShowEndMenu();
    tickFor(0.5f);
    escape();
    MessageBox* box = childOf<MessageBox>(tour);
    ASSERT_NE(box, nullptr) << "a tournament under way asks before it is given up, as the home button does";
    escape();
    EXPECT_EQ(childOf<MessageBox>(tour), nullptr) << "a second Escape answers no";
    EXPECT_EQ(runningLayer<TourLayer>(), tour);
    tour->m_pGameInfo->m_nTourState = 1;
    escape();
    tickFor(1.0f);
    EXPECT_NE(menu(), nullptr) << "back on the menu";
    EXPECT_EQ(childOf<MessageBox>(menu()), nullptr);
    m_pGameInfo->ResetGameInformation(true);
}

}  // namespace
