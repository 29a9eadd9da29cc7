/*
 * Checks several pop-ups on the main menu. For the statistics screen: number format, the balloon
 * while a medal is held, the title band, and a missing layout. For achievement alerts: rewards,
 * flying stones, when the alert closes and when the follow-up runs, and leaving early. For the
 * daily bonus: where amounts sit, the payout ladder, paying once through a fade, the Enter key,
 * and a step off the ladder. For the ad banner: a missing armature, and its states and sound.
 * FollowUp counts the runs of the call-func given to an alert. Each pop-up is added to a menu from
 * runMenu and advanced with tick or tickFor.
 */
#include "engine/actions/GXActionInstant.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/platform/GXApplicationProtocol.h"
#include "engine/platform/GXTouchBindings.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "extensions/studio/widgets/Label.h"
#include "extensions/studio/widgets/TouchGroup.h"
#include "game/screens/ADBanner.h"
#include "game/screens/DailyBonus.h"
#include "game/screens/UserAlert.h"
#include "game/screens/UserStat.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/harness/GXKeyPress.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTempDir.h"

namespace {

// A follow-up step that counts its calls.
class FollowUp : public gx::GXLayer {
public:
    void Step() { ++calls; }
    // Binds Step on this FollowUp into a call-func, so calls counts how often an alert ran its
    // follow-up.
    gx::GXCallFunc* action()
    {
        return gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&FollowUp::Step));
    }
    int calls = 0;
};

using UserStatTest = ScreensTest;

TEST_F(UserStatTest, CountsShowWithThousandsAndTheBalloonStaysWhileHeld)
{
    // Set before the menu and the statistics are built. The test expects this value in count label
    // 0, grouped by thousands.
    m_pUser->m_nUserStat[1] = 1234567;
    KZMainLayer* layer = runMenu();
    UserStat* stats = UserStat::create();
    stats->MakeInitialPos();
    layer->addChild(stats, 14);
    tickFor(0.5f);
    auto* count = dynamic_cast<gx::ui::Label*>(stats->getCountLabel(0));
    ASSERT_NE(count, nullptr);
    EXPECT_STREQ(count->getText(), "1,234,567");

    // The statistics stand in design points once they have slid in; a
    // widget's position is the middle of its picture.
    const gx::GXPoint icon = stats->getCountLabel(0)->getParent()->getPosition();
    // The touch lands on the label's parent, the medal icon. After 0.5 s held, the balloon is
    // opaque with the userStat1d text.
    touchBegin(icon.x, icon.y);
    tickFor(0.5f);
    EXPECT_EQ(stats->getBalloon()->getOpacity(), 255);
    EXPECT_EQ(std::string(stats->getBalloonLabel()->getString()),
              GetLocalizedString("userstat", "userStat1d")->getCString());
    // Moving 300 right and 200 down, off the icon, keeps the balloon; it fades to 0 within 0.3 s
    // of lifting.
    touchMove(icon.x + 300, icon.y - 200);
    tickFor(0.5f);
    EXPECT_EQ(stats->getBalloon()->getOpacity(), 255) << "still held, off the icon";
    touchEnd(icon.x + 300, icon.y - 200);
    tickFor(0.3f);
    EXPECT_EQ(stats->getBalloon()->getOpacity(), 0);
}

// The panel's band names the screen in either language: drawn, its middle
// holds the title's letters, where an empty band is one plain colour. A
// finger on a medal gives the band to the medal's explanation.
TEST_F(UserStatTest, TheBandCarriesTheTitleUntilAMedalIsHeld)
{
    for (int language : {gx::kLanguageEnglish, gx::kLanguageKorean}) {
        SCOPED_TRACE(language);
        g_language = language;
        KZMainLayer* layer = runMenu();
        UserStat* stats = UserStat::create();
        stats->MakeInitialPos();
        layer->addChild(stats, 14);
        tickFor(0.8f);
        drawFrame();
        // The band's colour is sampled at x 200, left of the title. The box x 360 to 600 (every
        // second column) by y 515 to 555 gives 4800 samples, and more than 40 of them must differ
        // by over 90 to count as letters.
        const Rgb band = pixelAt(200, 535);
        int letters = 0;
        for (float y = 515; y < 555; y += 1) {
            for (float x = 360; x < 600; x += 2) {
                const Rgb pixel = pixelAt(x, y);
                letters += std::abs(pixel.r - band.r) + std::abs(pixel.g - band.g) + std::abs(pixel.b - band.b) > 90;
            }
        }
        EXPECT_GT(letters, 40) << "the band shows no title";
        const gx::GXPoint icon = stats->getCountLabel(0)->getParent()->getPosition();
        touchBegin(icon.x, icon.y);
        tickFor(0.5f);
        EXPECT_EQ(stats->getTitle()->getOpacity(), 0) << "the explanation takes the band";
        touchEnd(icon.x, icon.y);
        tickFor(0.5f);
        EXPECT_EQ(stats->getTitle()->getOpacity(), 255);
        // Removed before the next language, since each pass adds its own statistics screen.
        stats->removeFromParentAndCleanup(true);
    }
    g_language = gx::kLanguageEnglish;
}

TEST_F(UserStatTest, AMissingLayoutLeavesAnEmptyScreen)
{
    gx::test::GXTempDir empty;
    KZMainLayer* layer = runMenu();
    // The resource root points at an empty folder only for the create, so the layout file cannot
    // be found. The path is restored before anything else loads.
    files()->setResourceRootPath(empty.path());
    gx::test::GXLogCapture log;
    UserStat* stats = UserStat::create();
    files()->setResourceRootPath(GX_RESOURCES_DIR);
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(log.contains("UserStatus.json"));
    stats->MakeInitialPos();
    layer->addChild(stats, 14);
    tickFor(0.5f);
    // A tap on the empty screen must not fail, and no count label exists to be returned.
    tap(480, 320);
    tickFor(0.5f);
    EXPECT_EQ(stats->getCountLabel(0), nullptr);
}

class UserAlertTest : public ScreensTest {
protected:
    UserAlert* open(short kind, short index, FollowUp* followUp)
    {
        // With no FollowUp the alert gets a null action; z 16 puts it over the menu.
        UserAlert* alert = UserAlert::create(kind, index, true, followUp ? followUp->action() : nullptr);
        m_pLayer->addChild(alert, 16);
        return alert;
    }
    void SetUp() override
    {
        ScreensTest::SetUp();
        m_pLayer = runMenu();
        m_pFollowUp = new FollowUp();
        // Created with new and released in TearDown; the early-leave test expects its retain count
        // back at 1.
        m_pFollowUp->init();
    }
    void TearDown() override
    {
        m_pFollowUp->release();
        ScreensTest::TearDown();
    }
    KZMainLayer* m_pLayer = nullptr;
    FollowUp* m_pFollowUp = nullptr;
};

TEST_F(UserAlertTest, NoRewardClosesAtOneAndAHalfSeconds)
{
    UserAlert* alert = open(1, 0, m_pFollowUp);
    EXPECT_EQ(alert->getReward(), 0);
    // An alert with no reward is still there at 1.4 s and gone by 1.7 s, and the balance stays at
    // its starting 5000.
    tickFor(1.4f);
    EXPECT_NE(childOf<UserAlert>(m_pLayer), nullptr);
    tickFor(0.3f);
    EXPECT_EQ(childOf<UserAlert>(m_pLayer), nullptr);
    EXPECT_EQ(m_pUser->m_nCoin, 5000);
    EXPECT_EQ(m_pFollowUp->calls, 1) << "the follow-up ran as the scroll rolled up";
}

// The top rank of achievement 9 pays 10000: twenty stones fly, the balance
// and the rank rise together, once.
TEST_F(UserAlertTest, ABigRewardFliesTwentyStonesAndIsCreditedOnce)
{
    // Rank 2 of achievement 9 is the case that pays 10000.
    m_pUser->m_nAchievement[9] = 2;
    UserAlert* alert = open(1, 9, m_pFollowUp);
    EXPECT_EQ(alert->getReward(), 10000);
    tickFor(1.05f);
    int stones = 0;
    gx::GXArray* children = alert->getPanel()->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        // Stones are counted as the panel's children at z 16; twenty must be flying at 1.05 s.
        stones += static_cast<gx::GXNode*>(children->objectAtIndex(i))->getZOrder() == 16;
    }
    EXPECT_EQ(stones, 20);
    EXPECT_EQ(m_pUser->m_nCoin, 5000) << "nothing before a stone lands";
    // By 1.65 s the 10000 has landed once, bringing 5000 to 15000 and rank 2 to 3. The follow-up
    // runs only with the close, 2 s later.
    tickFor(0.6f);
    EXPECT_EQ(m_pUser->m_nCoin, 15000);
    EXPECT_EQ(m_pUser->m_nAchievement[9], 3);
    EXPECT_EQ(m_pFollowUp->calls, 0);
    tickFor(2.0f);
    EXPECT_EQ(childOf<UserAlert>(m_pLayer), nullptr);
    EXPECT_EQ(m_pUser->m_nCoin, 15000);
    EXPECT_EQ(m_pFollowUp->calls, 1);
    // Reading the save back shows the balance and rank were written. The rank is then reset so
    // later tests see 0.
    KZUserInfo* saved = KZUserInfo::create();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_nCoin, 15000);
    EXPECT_EQ(saved->m_nAchievement[9], 3);
    saved->release();
    m_pUser->m_nAchievement[9] = 0;
}

TEST_F(UserAlertTest, AnAlertThatLeavesEarlyStillPaysOnceAndRunsNoFollowUp)
{
    m_pUser->m_nAchievement[1] = 0;
    open(1, 1, m_pFollowUp);
    tickFor(0.5f);
    // runMenu(false) replaces the menu 0.5 s in, taking the alert with it. The 500 reward is still
    // credited once, no follow-up runs, and the alert no longer holds the FollowUp.
    runMenu(false);
    tickFor(0.5f);
    EXPECT_EQ(m_pUser->m_nCoin, 5500);
    EXPECT_EQ(m_pUser->m_nAchievement[1], 1);
    EXPECT_EQ(m_pFollowUp->calls, 0);
    EXPECT_EQ(m_pFollowUp->retainCount(), 1u) << "the alert let go of the follow-up's target";
    m_pUser->m_nAchievement[1] = 0;
}

class DailyBonusTest : public ScreensTest {
protected:
    DailyBonus* open(KZMainLayer* layer)
    {
        DailyBonus* bonus = DailyBonus::create();
        bonus->MakeInitialPos();
        // MakeInitialPos comes before addChild, and z 13 places the bonus over the menu.
        layer->addChild(bonus, 13);
        return bonus;
    }
};

// Each step's amount is read on its card's face, clear of the card's dark
// border and foot: drawn without the amounts, the card under each amount's
// box shows no border.
TEST_F(DailyBonusTest, EachAmountStandsOnItsCardsFace)
{
    KZMainLayer* layer = runMenu();
    m_pUser->m_nDailyDay = 0;
    DailyBonus* bonus = open(layer);
    tickFor(1.2f);
    for (int step = 0; step < DailyNode::kSteps; ++step) {
        // Amounts are hidden before drawing, so the pixels checked belong to the card underneath.
        bonus->getNode(step)->getLabel()->setVisible(false);
    }
    drawFrame();
    for (int step = 0; step < DailyNode::kSteps; ++step) {
        SCOPED_TRACE(step);
        gx::GXLabelTTF* label = bonus->getNode(step)->getLabel();
        const gx::GXSize size = label->getContentSize();
        const gx::GXPoint low = label->convertToWorldSpace(gx::GXPoint(0, 0));
        const gx::GXPoint high = label->convertToWorldSpace(gx::GXPoint(size.width, size.height));
        int border = 0;
        // World points are scaled by 640/768 and 960/1024 to the pixels pixelAt reads; for
        // example, world y 384 becomes pixel 320.
        for (float y = low.y * 640 / 768; y <= high.y * 640 / 768; y += 1) {
            for (float x = low.x * 960 / 1024; x <= high.x * 960 / 1024; x += 1) {
                const Rgb pixel = pixelAt(x, y);
                // A pixel with red below 70, green below 60 and blue below 100 counts as border.
                border += pixel.r < 70 && pixel.g < 60 && pixel.b < 100;
            }
        }
        EXPECT_EQ(border, 0) << "the amount sits on the card's border";
    }
}

TEST_F(DailyBonusTest, TheLadderPaysStepByStepAndStartsAgain)
{
    // Eight claims from day 0: the first seven follow the seven steps, and the eighth wraps back
    // to the first 500, because the day advances as (claim + 1) % 7.
    const int ladder[] = {500, 500, 500, 1000, 1000, 1000, 3000, 500};
    KZMainLayer* layer = runMenu();
    m_pUser->m_nDailyDay = 0;
    for (int claim = 0; claim < 8; ++claim) {
        SCOPED_TRACE(claim);
        const int before = m_pUser->m_nCoin;
        DailyBonus* bonus = open(layer);
        // At 0.7 s nothing is paid and the exit is hidden. By 0.9 s the step is paid and the day
        // advanced, and by 1.0 s the exit shows.
        tickFor(0.7f);
        EXPECT_EQ(m_pUser->m_nCoin, before) << "not before 0.8 s";
        EXPECT_FALSE(bonus->getExitMenu()->isVisible());
        tickFor(0.2f);
        EXPECT_EQ(m_pUser->m_nCoin, before + ladder[claim]);
        EXPECT_EQ(m_pUser->m_nDailyDay, (claim + 1) % 7);
        tickFor(0.1f);
        EXPECT_TRUE(bonus->getExitMenu()->isVisible());
        if (claim == 3) {
            keepFrame("daily-bonus");
        }
        bonus->ExitCallback(nullptr);
        tickFor(0.4f);
        EXPECT_EQ(childOf<DailyBonus>(layer), nullptr);
    }
    KZUserInfo* saved = KZUserInfo::create();
    ASSERT_NE(saved, nullptr);
    // After eight claims the day is 8 % 7 = 1. Reading it back alongside the balance shows both
    // were saved.
    EXPECT_EQ(saved->m_nDailyDay, 1) << "the step and the stones went out in one write";
    EXPECT_EQ(saved->m_nCoin, m_pUser->m_nCoin);
    saved->release();
    // The last reminder scheduled carries badge 1 and GameMessage 38 as its text.
    const AppReminder& reminder = m_controller.getScheduledReminders().back();
    EXPECT_EQ(reminder.fireDate, kNow + 86410);
    EXPECT_EQ(reminder.badgeNumber, 1);
    EXPECT_EQ(reminder.alertBody, GameMessage(38, false)->getCString());
}

// The menu that follows the tutorial comes in through a fade and opens the
// bonus before the fade is over: the end of the fade enters the pop-up a
// second time, and a second entrance must not pay again.
TEST_F(DailyBonusTest, AMenuEnteredThroughAFadePaysTheBonusOnce)
{
    runMenu();
    m_pUser->m_nDailyDay = 0;
    // A claim time 100000 before kNow makes the bonus due when the faded-in menu opens.
    m_pUser->m_nDailyTime = kNow - 100000;
    const int before = m_pUser->m_nCoin;
    ReplaceSceneWithFade(KZMainLayer::scene());
    tickFor(3.0f);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(countOf<DailyBonus>(menu()), 1);
    EXPECT_EQ(m_pUser->m_nCoin, before + 500);
    EXPECT_EQ(m_pUser->m_nDailyDay, 1);
    // One bonus, one 500 credit and one reminder show that the second entrance at the end of the
    // fade did nothing.
    EXPECT_EQ(m_controller.getScheduledReminders().size(), 1u) << "one reminder for one claim";
}

// Enter closes the bonus as its exit button does, once that shows: before,
// the bonus stays and pays once. Closed, it gives Enter back to the menu,
// which had nothing for it.
TEST_F(DailyBonusTest, EnterClosesTheBonusAsItsExitButtonDoes)
{
    KZMainLayer* layer = runMenu();
    m_pUser->m_nDailyDay = 0;
    const int before = m_pUser->m_nCoin;
    // Confirm is not bound before or after, so Enter can only reach the bonus.
    ASSERT_FALSE(gx::GXTouchBindings::sharedBindings()->has(gx::GXTouchControl::kConfirm));
    DailyBonus* bonus = open(layer);
    const auto enter = [this] { gx::test::pressKey(m_pView, SDLK_RETURN); };
    tickFor(0.5f);
    // Enter at 0.5 s, before the exit shows near 1.0 s, does not close the bonus; it is still
    // there at 0.9 s.
    enter();
    tickFor(0.4f);
    ASSERT_EQ(childOf<DailyBonus>(layer), bonus) << "closed before its exit button showed";
    tickFor(0.2f);
    ASSERT_TRUE(bonus->getExitMenu()->isVisible());
    m_sounds.clear();
    enter();
    EXPECT_TRUE(heard("ButtonSub.mp3")) << "the exit button's click";
    tickFor(0.4f);
    EXPECT_EQ(childOf<DailyBonus>(layer), nullptr);
    EXPECT_EQ(m_pUser->m_nCoin, before + 500) << "paid once";
    // The same menu is still running, so Enter handed back to it changed nothing.
    EXPECT_EQ(menu(), layer);
    EXPECT_FALSE(gx::GXTouchBindings::sharedBindings()->has(gx::GXTouchControl::kConfirm));
}

TEST_F(DailyBonusTest, AStepOffTheLadderCreditsNothing)
{
    KZMainLayer* layer = runMenu();
    // Day 9 is past the last of the steps. Nothing is paid, the day stays 9, a log line names the
    // step, and no card's light runs an action.
    m_pUser->m_nDailyDay = 9;
    gx::test::GXLogCapture log;
    DailyBonus* bonus = open(layer);
    tickFor(1.2f);
    EXPECT_EQ(m_pUser->m_nCoin, 5000);
    EXPECT_EQ(m_pUser->m_nDailyDay, 9);
    EXPECT_TRUE(log.contains("Daily step 9"));
    for (int step = 0; step < DailyNode::kSteps; ++step) {
        EXPECT_EQ(bonus->getNode(step)->getLight()->numberOfRunningActions(), 0u);
    }
    m_pUser->m_nDailyDay = 0;
}

using BannerTest = ScreensTest;

TEST_F(BannerTest, WithoutItsArmatureTheBannerIsEmptyAndPlaysNothing)
{
    KZMainLayer* layer = runMenu();
    gx::test::GXTempDir empty;
    // With an empty resource root the banner builds without its armature, and the log names
    // ban_anchor.
    files()->setResourceRootPath(empty.path());
    gx::test::GXLogCapture log;
    ADBanner* banner = ADBanner::create();
    files()->setResourceRootPath(GX_RESOURCES_DIR);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getArmature(), nullptr);
    EXPECT_TRUE(log.contains("ban_anchor"));
    layer->addChild(banner, 13);
    banner->SetState(0, false);
    EXPECT_EQ(banner->getState(), 0);
    tickFor(0.3f);
    // State 0 is kept, and the banner reports shown after 0.3 s even with nothing to play.
    EXPECT_TRUE(banner->isShown()) << "an empty banner still keeps its state";
}

TEST_F(BannerTest, ItsStatesPlayTheirMovements)
{
    KZMainLayer* layer = runMenu();
    ADBanner* banner = layer->getBanner();
    ASSERT_NE(banner->getArmature(), nullptr);
    m_sounds.clear();
    banner->SetState(1, false);
    // The first change plays the scroll sound; setting the same state again is silent.
    EXPECT_TRUE(heard("CS_Scroll.mp3")) << "the first change plays, a close too";
    m_sounds.clear();
    banner->SetState(1, false);
    EXPECT_FALSE(heard("CS_Scroll.mp3"));
    banner->SetState(0, false);
    // After switching to state 0 the banner is not shown at 0.1 s but is shown at 0.3 s.
    tickFor(0.1f);
    EXPECT_FALSE(banner->isShown());
    tickFor(0.2f);
    EXPECT_TRUE(banner->isShown());
}

}  // namespace
