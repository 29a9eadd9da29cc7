/*
 * Drives the end-of-match finish panel through the FinishTest fixture. A test starts a match in a
 * given mode with startMode and ends it with finishWith at a chosen score and stat row. It then
 * ticks frames until the buttons are up (runToButtons) or a condition holds (framesUntil). Checks
 * read the panel's fields, the player's record in memory, and a copy read back from the save file,
 * which the test must release. Game-info flags such as the network flag are set before finishWith
 * and cleared after each case, so that one case does not change the next.
 */
#include <algorithm>
#include <fstream>

#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/textures/GXTextureCache.h"
#include "game/fighters/KZMonster.h"
#include "game/online/KZLeaderBoard.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/MessageBox.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/TourLayer.h"
#include "game/screens/UserAlert.h"
#include "game/screens/Versus.h"
#include "game/shell/AchievementStd.h"
#include "game/shell/KZUtils.h"
#include "tests/game/match/FinishFixture.h"
#include "tests/harness/GXKeyPress.h"
#include "tests/harness/GXSaveWriteCounter.h"

namespace {

// Mode numbers passed to startMode. Practice is given a sub-mode of 0, 1 or 2; every other mode
// here is given -1.
enum { kArcade = 0, kSurvival = 1, kNetwork = 2, kPractice = 3, kTournament = 4, kArena = 5 };
using Stats = std::array<int, 6>;
// own points, conceded, buzzer points, sudden-death points, slides, specials
const Stats kPlain{3, 2, 0, 0, 1, 1};

// Adds scene-graph lookups to FinishTest. childOf scans every child and keeps the last one that
// matches, so with two message boxes open it returns the later one in the child list. It returns
// null when no child matches.
class KZFinishLayerTest : public FinishTest {
protected:
    // The newest child of that kind.
    template <typename T>
    static T* childOf(gx::GXNode* node)
    {
        T* newest = nullptr;
        for (gx::GXObject* child : *node->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) {
                newest = found;
            }
        }
        return newest;
    }
    // Sends the key through the shared view, so the panel sees it as it would see a real key
    // press.
    void pressKey(SDL_Keycode key) { gx::test::pressKey(s_pView, key); }
    // The first layer of the running scene (after a fade, the scene it leads to).
    template <typename T>
    T* runningLayer()
    {
        // Between scenes the running scene can be null, and then there is no layer to return.
        gx::GXScene* scene = m_pDirector->getRunningScene();
        return scene ? childOf<T>(scene) : nullptr;
    }
};

TEST_F(KZFinishLayerTest, RewardsFollowTheModeTheScoreAndTheFeats)
{
    // mode, subMode and opponent go to startMode; own and other are the final score. matchCount
    // and round are written into the game info so that survival length and tournament round can
    // weigh in. reward is the expected rewardStones.
    struct Case {
        const char* what;
        int mode, subMode;
        short opponent;
        int own, other;
        Stats stats;
        int matchCount, round;
        int reward;
    };
    // The descriptions carry the sums. A 7:0 arcade win is worth 550 but is capped at 500. An
    // arcade clear (opponent 9, match 11) at 7:0 comes to 1270 and is capped at 1200, while a
    // clear at 3:2 pays exactly 1000. Ties, losses and network wins pay 0.
    const Case cases[] = {
        {"a tie pays nothing", kArcade, -1, 2, 3, 3, {3, 3, 0, 0, 1, 1}, 1, 0, 0},
        {"a loss pays nothing", kArcade, -1, 2, 1, 4, {1, 4, 0, 0, 1, 1}, 1, 0, 0},
        {"7:0, no slide, no special: 550 capped", kArcade, -1, 2, 7, 0, {7, 0, 0, 0, 0, 0}, 1, 0, 500},
        {"a buzzer point", kArcade, -1, 2, 3, 2, {3, 2, 1, 0, 1, 1}, 1, 0, 140},
        {"a sudden-death point", kArcade, -1, 2, 3, 2, {3, 2, 0, 1, 1, 1}, 1, 0, 120},
        {"a plain arcade win", kArcade, -1, 2, 3, 2, kPlain, 1, 0, 40},
        {"tournament round 2", kTournament, -1, 2, 2, 1, {2, 1, 0, 0, 1, 1}, 1, 2, 260},
        {"tournament round 16", kTournament, -1, 2, 2, 1, {2, 1, 0, 0, 1, 1}, 1, 16, 140},
        {"survival at the 20th match", kSurvival, -1, 2, 2, 1, {2, 1, 0, 0, 1, 1}, 20, 0, 140},
        {"survival at most 300", kSurvival, -1, 2, 7, 0, {7, 0, 0, 0, 0, 0}, 20, 0, 300},
        {"arena pays 80", kArena, -1, 2, 7, 0, {7, 0, 0, 0, 0, 0}, 3, 0, 80},
        {"arena loss", kArena, -1, 2, 0, 3, {0, 3, 0, 0, 1, 1}, 3, 0, 0},
        {"practice 2 at 23 points", kPractice, 2, 2, 23, 0, {23, 0, 0, 0, 0, 0}, 1, 0, 645},
        {"practice 1 at 23 points", kPractice, 1, 2, 23, 0, {23, 0, 0, 0, 0, 0}, 1, 0, 430},
        {"practice 0 win", kPractice, 0, 2, 3, 1, {3, 1, 0, 0, 1, 1}, 1, 0, 200},
        {"practice 0 loss", kPractice, 0, 2, 1, 3, {1, 3, 0, 0, 1, 1}, 1, 0, 0},
        {"the arcade clear, 1270 capped", kArcade, -1, 9, 7, 0, {7, 0, 0, 0, 0, 0}, 11, 0, 1200},
        {"the arcade clear alone", kArcade, -1, 9, 3, 2, kPlain, 11, 0, 1000},
        {"a network win", kNetwork, -1, 2, 3, 2, kPlain, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KZPlayLayer* match = startMode(c.mode, c.subMode, 0, c.opponent);
        ASSERT_NE(match, nullptr);
        // These three values are set after startMode and before finishWith, so they are in place
        // when the reward is worked out.
        m_pGameInfo->m_nMatchCount = c.matchCount;
        m_pGameInfo->m_nTourState = c.round;
        m_pGameInfo->m_nNetworkGame = c.mode == kNetwork ? 1 : 0;
        KZFinishLayer* layer = finishWith(match, c.own, c.other, c.stats);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->rewardStones, c.reward);
        // Cleared again so that the network case leaves no flag behind for the next case.
        m_pGameInfo->m_nNetworkGame = 0;
    }
}

TEST_F(KZFinishLayerTest, TheTryOutCharacterEarnsNothing)
{
    // Try-out is switched on for index 3, the same index passed as startMode's third argument. An
    // unbounded 7:0 win that would otherwise pay 500 must then pay 0.
    KZPlayLayer* match = startMode(kArcade, -1, 3, 2);
    m_pGameInfo->m_bTryOut = true;
    m_pGameInfo->m_nTryOutChar = 3;
    KZFinishLayer* layer = finishWith(match, 7, 0, {7, 0, 0, 0, 0, 0});
    EXPECT_EQ(layer->rewardStones, 0);
}

// A won arcade match: the stones fly and the balance rises once by the exact
// reward; the feats are counted, the achievements they reach raised through
// their alerts, and the save file holds all of it.
TEST_F(KZFinishLayerTest, AnArcadeWinPaysOnceAndTheSaveHoldsEverything)
{
    KZPlayLayer* match = startMode(kArcade, -1, 0, 2);
    const int before = m_pUser->m_nCoin;
    KZFinishLayer* layer = finishWith(match, 7, 0, {7, 0, 0, 0, 0, 0});
    ASSERT_EQ(layer->rewardStones, 500);
    std::vector<int> balances;
    // Samples the balance every frame until the intro is done, with a limit of 8. Each sample must
    // be either the old balance or the old balance plus 500, so the stones arrive in one step and
    // are not counted up.
    framesUntil(
        [&] {
            balances.push_back(m_pUser->m_nCoin);
            return layer->introDone;
        },
        8);
    EXPECT_EQ(m_pUser->m_nCoin, before + 500) << "credited once, with the exact reward";
    EXPECT_EQ(std::count_if(balances.begin(), balances.end(), [&](int b) { return b != before && b != before + 500; }),
              0)
        << "no balance in between";
    ASSERT_TRUE(runToButtons(layer));
    AchievementStd table;
    int achievementStones = 0;
    // Feats 1, 3 and 6 reach achievements. Their rewards come from the same AchievementStd table,
    // read with a second argument of 0.
    for (int feat : {1, 3, 6}) {
        achievementStones += table.GetAchievementReward(feat, 0);
    }
    EXPECT_EQ(m_pUser->m_nCoin, before + 500 + achievementStones) << "each reached achievement paid once";
    KZUserInfo* saved = readBack();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_nCoin, m_pUser->m_nCoin);
    // Feat 4 is counted and its icon shown, yet achievement 4 below stays at 0.
    for (int feat : {1, 3, 4, 6}) {
        EXPECT_EQ(saved->m_nUserStat[feat], 1) << "feat " << feat;
        EXPECT_EQ(layer->rewardAmounts[feat], 1) << "its icon shows";
    }
    EXPECT_EQ(saved->m_nUserStat[2], 0) << "no buzzer win";
    for (int achievement : {1, 3, 6}) {
        EXPECT_EQ(saved->m_nAchievement[achievement], 1) << "achievement " << achievement;
    }
    EXPECT_EQ(saved->m_nAchievement[4], 0) << "an achievement without a target never rises";
    // The read-back copy belongs to the test and is released here.
    saved->release();
    EXPECT_TRUE(shown(layer, KZFinishLayer::kHomeButton));
    EXPECT_TRUE(shown(layer, KZFinishLayer::kRematchButton));
    EXPECT_TRUE(shown(layer, KZFinishLayer::kThirdButton));
}

// A survival run longer than the best so far is the new best: the panel
// marks it, and statistic 8 takes the run's length (it is not added to).
TEST_F(KZFinishLayerTest, ALongerSurvivalRunBecomesTheBest)
{
    // Sets the stored best to 4. A run of 6 matches (m_nMatchCount) then beats it.
    m_pUser->UpdateUserStat(8, 4);
    KZPlayLayer* match = startMode(kSurvival, -1, 0, 2);
    m_pGameInfo->m_nMatchCount = 6;
    KZFinishLayer* layer = finishWith(match, 3, 2, kPlain);
    // Label 0 shows the run's length and label 1 shows the best as it stood before this run.
    EXPECT_EQ(std::string(layer->resultLabels[0]->getString()), "6");
    EXPECT_EQ(std::string(layer->resultLabels[1]->getString()), "4") << "the best as it stood";
    EXPECT_EQ(layer->newRecordBadge->getOpacity(), 1) << "marked as a new record";
    ASSERT_TRUE(runToButtons(layer));
    // The best is assigned, not added: adding would give 4 + 6 = 10.
    EXPECT_EQ(m_pUser->m_nUserStat[8], 6);
    EXPECT_EQ(layer->rewardAmounts[8], 6);
    EXPECT_EQ(IOS_TO_CPP::KZLeaderBoard::sharedInstance()->GetSubmittedScore(2), 6);
}

// The arcade clear: read back after every frame, the save never holds the
// clear without its stones; the rate button then pays 3000 once, in one write.
TEST_F(KZFinishLayerTest, TheArcadeClearReachesTheSaveWithItsStonesAndTheRatePaysOnce)
{
    KZPlayLayer* match = startMode(kArcade, -1, 0, 9);
    const int coins = m_pUser->m_nCoin;
    KZFinishLayer* layer = finishWith(match, 7, 0, {7, 0, 0, 0, 0, 0});
    ASSERT_TRUE(layer->arcadeCleared);
    EXPECT_FALSE(shown(layer, KZFinishLayer::kRematchButton)) << "no rematch after beating the boss";
    bool cleared = false;
    // Runs at most 20 seconds of frames at 60 per second. It stops early once flowState is 7 and
    // the bottom menu has no running actions.
    for (int frame = 0; frame < 60 * 20 && !(layer->flowState == 7 && !layer->bottomMenu->numberOfRunningActions());
         ++frame) {
        tick();
        // Reading the save after each frame would catch a write that holds m_nLose == 1 (read here
        // as the clear) without the 1200 stones, or the stones without the clear.
        KZUserInfo* saved = readBack();
        ASSERT_NE(saved, nullptr);
        const bool clearSaved = saved->m_nLose == 1;
        // The check uses >= because stones from achievements may be credited in the same run.
        const bool stonesSaved = saved->m_nCoin >= coins + 1200;
        ASSERT_EQ(clearSaved, stonesSaved) << "frame " << frame;
        cleared = cleared || clearSaved;
        saved->release();
    }
    EXPECT_TRUE(cleared);
    EXPECT_EQ(IOS_TO_CPP::KZLeaderBoard::sharedInstance()->GetSubmittedScore(0), 1) << "the clears go to board 0";
    ASSERT_TRUE(shown(layer, KZFinishLayer::kThirdButton)) << "the rate button";
    const int beforeRate = m_pUser->m_nCoin;
    // Counts only the writes to the data folder made after this point; take() returns that count.
    gx::test::GXSaveWriteCounter writes(dataFolder());
    ASSERT_TRUE(layer->PressButton(KZFinishLayer::kThirdButton));
    tick(15);
    EXPECT_EQ(writes.take(), 1) << "the stones and the rated mark in one write";
    EXPECT_EQ(m_pUser->m_nCoin, beforeRate + 3000);
    EXPECT_NE(m_pUser->IsAppRated(), 0);
    EXPECT_FALSE(shown(layer, KZFinishLayer::kThirdButton));
    // With the button gone, a second press is refused and pays nothing.
    EXPECT_FALSE(layer->PressButton(KZFinishLayer::kThirdButton)) << "it pays once";
}

TEST_F(KZFinishLayerTest, TheRateButtonIsAbsentOnceRated)
{
    // The mark is set before the match, so even a clear at opponent 9 shows no rate button.
    m_pUser->SetAppRated();
    KZPlayLayer* match = startMode(kArcade, -1, 0, 9);
    KZFinishLayer* layer = finishWith(match, 3, 2, kPlain);
    ASSERT_TRUE(runToButtons(layer));
    EXPECT_FALSE(shown(layer, KZFinishLayer::kThirdButton));
}

// Which buttons come in at the end, by mode and result.
TEST_F(KZFinishLayerTest, TheBottomButtonsFollowTheModeAndTheResult)
{
    struct Case {
        const char* what;
        int mode, subMode;
        short opponent;
        int own, other;
        bool home, rematch, third;
        const char* thirdImage;
    };
    // Against opponent 15 a win shows no rematch button. An arcade loss and a solo practice course
    // show no third button.
    const Case cases[] = {
        {"arcade win", kArcade, -1, 2, 3, 2, true, true, true, "ing_news_bn.png"},
        {"arcade loss", kArcade, -1, 2, 2, 3, true, true, false, nullptr},
        {"arcade win over 15", kArcade, -1, 15, 3, 2, true, false, true, "ing_news_bn.png"},
        {"survival win", kSurvival, -1, 2, 3, 2, true, false, true, "ing_news_bn.png"},
        {"arena win", kArena, -1, 2, 3, 2, true, false, true, "ing_news_bn.png"},
        {"practice with an opponent", kPractice, 0, 2, 3, 2, true, true, true, "ing_news_bn.png"},
        {"a solo course", kPractice, 2, 2, 9, 0, true, true, false, nullptr},
        {"network", kNetwork, -1, 2, 2, 3, true, true, true, "ing_changec_bn.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KZPlayLayer* match = startMode(c.mode, c.subMode, 0, c.opponent);
        m_pGameInfo->m_nNetworkGame = c.mode == kNetwork ? 1 : 0;
        KZFinishLayer* layer = finishWith(match, c.own, c.other, kPlain);
        ASSERT_TRUE(runToButtons(layer));
        EXPECT_EQ(shown(layer, KZFinishLayer::kHomeButton), c.home);
        EXPECT_EQ(shown(layer, KZFinishLayer::kRematchButton), c.rematch);
        EXPECT_EQ(shown(layer, KZFinishLayer::kThirdButton), c.third);
        // A Y of 0 means the bottom menu has finished sliding up.
        EXPECT_EQ(layer->bottomMenu->getPositionY(), 0) << "the menu has come up";
        m_pGameInfo->m_nNetworkGame = 0;
    }
}

TEST_F(KZFinishLayerTest, HomeAfterAWinAsksFirstAndCancelPutsTheFightersBack)
{
    KZPlayLayer* match = startMode(kArcade, -1, 0, 2);
    KZFinishLayer* layer = finishWith(match, 3, 2, kPlain);
    ASSERT_TRUE(runToButtons(layer));
    ASSERT_TRUE(layer->PressButton(KZFinishLayer::kHomeButton));
    // While the question box is open the panel is busy, and every other button press is refused.
    EXPECT_FALSE(layer->PressButton(KZFinishLayer::kRematchButton)) << "busy until the box is answered";
    auto* box = childOf<MessageBox>(layer);
    ASSERT_NE(box, nullptr);
    // The box is drawn at Z 46. The fighters drop to 5 underneath it and return to 17 once it is
    // cancelled.
    EXPECT_EQ(box->getZOrder(), 46);
    EXPECT_EQ(match->monsters[0]->getZOrder(), 5) << "the fighters go under the box";
    // Calls the box's callback with its cancel item, as a tap on "cancel" would.
    box->MenuCallback(box->getCancelItem());
    tick(30);
    EXPECT_EQ(match->monsters[0]->getZOrder(), 17);
    EXPECT_FALSE(layer->busy);
    EXPECT_EQ(g_currentPlayLayer, match) << "still on the finish";
}

TEST_F(KZFinishLayerTest, HomeAfterALossLeavesAtOnce)
{
    KZPlayLayer* match = startMode(kArcade, -1, 0, 2);
    KZFinishLayer* layer = finishWith(match, 2, 3, kPlain);
    ASSERT_TRUE(runToButtons(layer));
    ASSERT_TRUE(layer->PressButton(KZFinishLayer::kHomeButton));
    // After a loss no box is made, and about 40 frames later the main menu is running with the
    // play layer global cleared.
    EXPECT_EQ(childOf<MessageBox>(layer), nullptr);
    tick(40);
    EXPECT_NE(runningLayer<KZMainLayer>(), nullptr) << "the main menu";
    EXPECT_EQ(g_currentPlayLayer, nullptr);
}

// Escape is the home button, pressed as a click presses it: after a win it
// asks first and a second Escape answers no, leaving the finish as it was;
// after a loss it goes home at once. Before the buttons are up it does
// nothing, and a tournament's finish, whose buttons stay below the screen,
// goes back to the bracket whatever Escape says.
TEST_F(KZFinishLayerTest, EscapePressesTheHomeButton)
{
    const struct {
        const char* what;
        int mode;
        int own, other;
        bool asks;
    } cases[] = {
        {"an arcade win", kArcade, 3, 2, true},
        {"an arcade loss", kArcade, 2, 3, false},
        {"a survival loss", kSurvival, 1, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KZPlayLayer* match = startMode(c.mode, -1, 0, 2);
        KZFinishLayer* layer = finishWith(match, c.own, c.other, kPlain);
        ASSERT_NE(layer, nullptr);
        // The first Escape comes before the buttons are up. It must open no box and leave the
        // match in place.
        pressKey(SDLK_ESCAPE);
        tick(30);
        EXPECT_EQ(g_currentPlayLayer, match) << "gone before the buttons came up";
        EXPECT_EQ(childOf<MessageBox>(layer), nullptr);

        ASSERT_TRUE(runToButtons(layer));
        pressKey(SDLK_ESCAPE);
        if (!c.asks) {
            EXPECT_EQ(childOf<MessageBox>(layer), nullptr);
            // After a loss a single Escape goes home within 2. A positive return from framesUntil
            // is taken to mean the condition held.
            ASSERT_GT(framesUntil([this] { return runningLayer<KZMainLayer>() != nullptr; }, 2), 0) << "home";
            continue;
        }
        tick(15);
        auto* box = childOf<MessageBox>(layer);
        ASSERT_NE(box, nullptr) << "a won match is not left without asking";
        EXPECT_STREQ(box->getTitle(), GameMessage(0, false)->getCString());
        EXPECT_EQ(match->monsters[0]->getZOrder(), 5) << "the fighters go under the box";
        pressKey(SDLK_ESCAPE);
        tick(30);
        EXPECT_EQ(childOf<MessageBox>(layer), nullptr) << "a second Escape answers no";
        EXPECT_FALSE(layer->busy);
        EXPECT_EQ(match->monsters[0]->getZOrder(), 17);
        EXPECT_EQ(g_currentPlayLayer, match) << "still on the finish";
    }

    // Clears the arcade and survival state before the tournament run, and again at the end so no
    // tournament state stays behind.
    m_pGameInfo->ResetGameInformation(true);
    KZPlayLayer* match = startMode(kTournament, -1, 0, 2);
    KZFinishLayer* layer = finishWith(match, 3, 2, kPlain);
    ASSERT_NE(layer, nullptr);
    // runToButtons is not used because a tournament's buttons stay below the screen; flowState 7
    // is waited for directly.
    ASSERT_GT(framesUntil([layer] { return layer->flowState == 7; }, 20), 0);
    pressKey(SDLK_ESCAPE);
    EXPECT_EQ(childOf<MessageBox>(layer), nullptr) << "a tournament's finish has no home button to press";
    ASSERT_GT(framesUntil([this] { return runningLayer<TourLayer>() != nullptr; }, 2), 0) << "back to the bracket";
    m_pGameInfo->ResetGameInformation(true);
}

// Against a final boss the rematch is a paid continue: 100, 200 ... 500
// stones; with too few stones the "buystone" box opens and nothing is spent.
TEST_F(KZFinishLayerTest, AContinueAgainstTheBossCostsMoreEachTime)
{
    // With 0 continues used the price is 100. With 7 used it would be 800, but it is capped at
    // 500.
    for (int used : {0, 7}) {
        SCOPED_TRACE(used);
        m_pGameInfo->m_nContinueCount = used;
        KZPlayLayer* match = startMode(kArcade, -1, 0, 15);
        KZFinishLayer* layer = finishWith(match, 1, 3, kPlain);
        ASSERT_TRUE(runToButtons(layer));
        // Works through the price table without pressing anything: count 0 gives 100, count 3
        // gives 400, and counts 4 to 6 give 500 from the cap.
        for (int count = 0; count < 7; ++count) {
            m_pGameInfo->m_nContinueCount = count;
            EXPECT_EQ(layer->ContinuePrice(), std::min((count + 1) * 100, 500)) << count << " used";
        }
        // Restores the case's own count before the real press, since the loop above has changed
        // it.
        m_pGameInfo->m_nContinueCount = used;
        const int price = std::min((used + 1) * 100, 500);
        const int before = m_pUser->m_nCoin;
        ASSERT_TRUE(layer->PressButton(KZFinishLayer::kRematchButton));
        tick(15);
        auto* box = childOf<MessageBox>(layer);
        ASSERT_NE(box, nullptr);
        box->MenuCallback(box->getAcceptItem());
        tick(2);
        EXPECT_EQ(m_pUser->m_nCoin, before - price);
        tick(90);
        EXPECT_NE(runningLayer<Versus>(), nullptr) << "the same boss again";
        EXPECT_EQ(m_pGameInfo->m_nContinueCount, used + 1);
        // An empty scene replaces the versus screen, so the next case starts from nothing.
        m_pDirector->replaceScene(gx::GXScene::create());
        tick(2);
    }
}

TEST_F(KZFinishLayerTest, AContinueWithTooFewStonesSpendsNothing)
{
    // UpdateCoin takes a change, not a total. Adding 50 minus the balance leaves exactly 50, which
    // is below the lowest continue price of 100.
    m_pUser->UpdateCoin(50 - m_pUser->m_nCoin);
    KZPlayLayer* match = startMode(kArcade, -1, 0, 9);
    KZFinishLayer* layer = finishWith(match, 1, 3, kPlain);
    ASSERT_TRUE(runToButtons(layer));
    ASSERT_TRUE(layer->PressButton(KZFinishLayer::kRematchButton));
    tick(15);
    auto* box = childOf<MessageBox>(layer);
    ASSERT_NE(box, nullptr);
    box->MenuCallback(box->getAcceptItem());
    tick(2);
    MessageBox* shortBox = nullptr;
    // Finds the message box that is not the first one. The first box may still be a child, so the
    // loop keeps the last box other than it.
    for (gx::GXObject* child : *layer->getChildren()) {
        auto* other = dynamic_cast<MessageBox*>(child);
        shortBox = other && other != box ? other : shortBox;
    }
    ASSERT_NE(shortBox, nullptr);
    EXPECT_STREQ(shortBox->getTitle(), GetLocalizedString("equip", "buystone")->getCString());
    EXPECT_EQ(m_pUser->m_nCoin, 50);
    shortBox->MenuCallback(shortBox->getCancelItem());
    tick(30);
    EXPECT_FALSE(layer->busy) << "the buttons work again";
    EXPECT_EQ(g_currentPlayLayer, match);
}

TEST_F(KZFinishLayerTest, NextLeadsToTheVersusScreenWithTheNextOpponent)
{
    // Resets the arcade run. Opponent 2 is then marked used, so the next opponent must be a
    // different one.
    m_pGameInfo->initArcadeInformation();
    KZPlayLayer* match = startMode(kArcade, -1, 0, 2);
    m_pGameInfo->m_bCharUsed[2] = true;
    KZFinishLayer* layer = finishWith(match, 3, 2, kPlain);
    ASSERT_TRUE(runToButtons(layer));
    ASSERT_TRUE(layer->PressButton(KZFinishLayer::kThirdButton));
    tick(40);
    EXPECT_NE(runningLayer<Versus>(), nullptr);
    const short next = m_pGameInfo->m_aMonsterInfo[1].m_nCharIndex;
    EXPECT_NE(next, 2) << "a new opponent";
    EXPECT_TRUE(m_pGameInfo->m_bCharUsed[next]);
}

// Missions 1 to 6 test a feat each; any other number fails. A mission done
// is counted with its stones, when its alert pays them.
TEST_F(KZFinishLayerTest, AMissionPassesOnItsFeatAndIsCountedWithItsStones)
{
    struct Case {
        int mission;
        Stats stats;
        bool passes;
    };
    // Mission 1 passes with nothing conceded, mission 2 with a buzzer point, 3 with no slide, 4
    // with no special, 5 with a sudden-death point and 6 with a 7:0. Mission 7 fails even at 7:0.
    const Case cases[] = {
        {1, {3, 0, 0, 0, 1, 1}, true},
        {1, kPlain, false},
        {2, {3, 2, 1, 0, 1, 1}, true},
        {3, {3, 2, 0, 0, 0, 1}, true},
        {3, kPlain, false},
        {4, {3, 2, 0, 0, 1, 0}, true},
        {5, {3, 2, 0, 1, 1, 1}, true},
        {5, kPlain, false},
        {6, {7, 0, 0, 0, 1, 1}, true},
        {6, kPlain, false},
        {7, {7, 0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mission " << c.mission << (c.passes ? " done" : " failed"));
        KZPlayLayer* match = startMode(kArcade, -1, 0, 2);
        m_pGameInfo->m_nMission = c.mission;
        KZFinishLayer* layer = finishWith(match, c.stats[0], c.stats[1], c.stats);
        // Forces flowState to 2 and calls CheckMission directly. A pass then leaves it at 2 with
        // an alert up, and a fail moves it on to 3.
        layer->flowState = 2;
        layer->CheckMission();
        EXPECT_EQ(childOf<UserAlert>(layer) != nullptr, c.passes);
        EXPECT_EQ(layer->flowState, c.passes ? 2 : 3) << "a failed mission goes straight on";
        // Slot 9 of rewardAmounts is 1 for a mission done and -1 for a failure.
        EXPECT_EQ(layer->rewardAmounts[9], c.passes ? 1 : -1);
        m_pGameInfo->m_nMission = 0;
    }
    KZPlayLayer* match = startMode(kArcade, -1, 0, 2);
    m_pGameInfo->m_nMission = 4;
    const int missions = m_pUser->m_nUserStat[9];
    KZFinishLayer* layer = finishWith(match, 3, 2, {3, 2, 0, 0, 1, 0});
    // Without forcing anything, waits for the panel to move past the mission step. The count must
    // then have risen by one both in memory and on disk.
    ASSERT_GT(framesUntil([layer] { return layer->flowState >= 3; }, 15), 0);
    EXPECT_EQ(m_pUser->m_nUserStat[9], missions + 1);
    KZUserInfo* saved = readBack();
    EXPECT_EQ(saved->m_nUserStat[9], missions + 1);
    EXPECT_EQ(saved->m_nCoin, m_pUser->m_nCoin) << "with its stones";
    saved->release();
}

// At most one character is unlocked in a match, the lowest that qualifies;
// none after a loss, in practice or in a network match.
TEST_F(KZFinishLayerTest, OneCharacterIsUnlockedTheLowestThatQualifies)
{
    ASSERT_FALSE(m_pUser->m_aMonsterInfo[1].m_bUnlocked);
    ASSERT_FALSE(m_pUser->m_aMonsterInfo[2].m_bUnlocked);
    auto qualify = [this] {
        // The batch is held for the lambda's whole scope, around all five stat updates.
        KZUserInfo::WriteBatch batch(m_pUser);
        // Character 1 wants statistics 1, 7 and 8; character 2 wants 2, 6 and 7.
        for (int stat : {1, 2, 6, 7}) {
            m_pUser->UpdateUserStat(stat, 5);
        }
        m_pUser->UpdateUserStat(8, 5);
    };
    // The player qualifies again before each mode, and each match is lost 1:3. No mode may unlock
    // character 1 after a loss.
    for (int mode : {kArcade, kPractice, kNetwork}) {
        SCOPED_TRACE(mode);
        qualify();
        KZPlayLayer* match = startMode(mode, mode == kPractice ? 0 : -1, 0, 3);
        m_pGameInfo->m_nNetworkGame = mode == kNetwork ? 1 : 0;
        KZFinishLayer* layer = finishWith(match, 1, 3, kPlain);
        ASSERT_TRUE(runToButtons(layer));
        EXPECT_FALSE(m_pUser->m_aMonsterInfo[1].m_bUnlocked) << "not after a loss";
        m_pGameInfo->m_nNetworkGame = 0;
    }
    // Wins in practice and network modes must unlock nothing either.
    for (int mode : {kPractice, kNetwork}) {
        KZPlayLayer* match = startMode(mode, mode == kPractice ? 0 : -1, 0, 3);
        m_pGameInfo->m_nNetworkGame = mode == kNetwork ? 1 : 0;
        ASSERT_TRUE(runToButtons(finishWith(match, 3, 1, kPlain)));
        EXPECT_FALSE(m_pUser->m_aMonsterInfo[1].m_bUnlocked) << "no checks in mode " << mode;
        m_pGameInfo->m_nNetworkGame = 0;
    }
    KZPlayLayer* match = startMode(kArcade, -1, 0, 3);
    KZFinishLayer* layer = finishWith(match, 3, 1, kPlain);
    ASSERT_TRUE(runToButtons(layer));
    EXPECT_TRUE(m_pUser->m_aMonsterInfo[1].m_bUnlocked);
    // Both characters qualify, but only the lower one, 1, is unlocked in this match.
    EXPECT_FALSE(m_pUser->m_aMonsterInfo[2].m_bUnlocked) << "one a match";
    KZUserInfo* saved = readBack();
    EXPECT_TRUE(saved->m_aMonsterInfo[1].m_bUnlocked);
    saved->release();
}

// Both fighters step up and forward, grown, and the loser turns dark once
// they have played their ends.
TEST_F(KZFinishLayerTest, TheFightersStepForwardGrownAndTheLoserDarkens)
{
    KZPlayLayer* match = startMode(kArcade, -1, 0, 2);
    const gx::GXPoint left = match->monsters[0]->getPosition();
    const gx::GXPoint right = match->monsters[1]->getPosition();
    KZFinishLayer* layer = finishWith(match, 3, 2, kPlain);
    tick(40);
    // The left fighter ends 77 to the left and 100 up; the right fighter ends 77 to the right. The
    // tolerance is one unit.
    EXPECT_NEAR(match->monsters[0]->getPositionX(), left.x - 77, 1);
    EXPECT_NEAR(match->monsters[0]->getPositionY(), left.y + 100, 1);
    EXPECT_NEAR(match->monsters[1]->getPositionX(), right.x + 77, 1);
    EXPECT_EQ(match->monsters[0]->getZOrder(), 17);
    // The fighter grows by 0.3 over its standard scale.
    EXPECT_NEAR(match->monsters[0]->armature->getScaleY(), match->monsters[0]->standardScale + 0.3f, 0.01f);
    ASSERT_GT(framesUntil([layer] { return layer->actionComplete; }, 8), 0);
    tick(70);
    // The score is 3:2, so fighter 1 lost; its red channel drops to 0 while the winner's stays at
    // 255.
    EXPECT_EQ(match->monsters[1]->armature->getColor().r, 0) << "the loser in black";
    EXPECT_EQ(match->monsters[0]->armature->getColor().r, 255);
}

// The fighters' win and lose animations are waited for 4 s at most.
TEST_F(KZFinishLayerTest, TheChecksWaitForTheFightersFourSecondsAtMost)
{
    KZPlayLayer* match = startMode(kArcade, -1, 0, 2);
    KZFinishLayer* layer = finishWith(match, 2, 3, kPlain);
    // Clears both fighters' finishDone every frame so their animations never report done.
    // actionComplete can then only come from the 4-second limit.
    for (int frame = 0; frame < 60 * 8 && !layer->actionComplete; ++frame) {
        for (KZMonster* fighter : match->monsters) {
            fighter->finishDone = false;
        }
        tick();
    }
    ASSERT_TRUE(layer->actionComplete);
    EXPECT_GE(layer->elapsed, 4.0f);
    // elapsed may run past 4 seconds by at most one and a half frames at 60 per second.
    EXPECT_LE(layer->elapsed, 4.0f + 1.5f / 60);
}

// A network match pays no stones, runs no checks and marks no record; its
// win counts once however often the end arrives.
TEST_F(KZFinishLayerTest, ANetworkWinCountsOnceAndPaysNothing)
{
    KZPlayLayer* match = startMode(kNetwork, -1, 0, 2);
    m_pGameInfo->m_nNetworkGame = 1;
    const int coins = m_pUser->m_nCoin;
    KZFinishLayer* layer = finishWith(match, 3, 2, {3, 0, 0, 0, 0, 0});
    // Sends the end a second time through both entry points. The same layer must remain, and the
    // win must be counted once.
    match->ShowFinishLayer();
    match->FinishGame();
    tick();
    EXPECT_EQ(layer, finishLayer(match));
    ASSERT_TRUE(runToButtons(layer));
    EXPECT_EQ(m_pUser->m_nCoin, coins);
    EXPECT_EQ(m_pUser->m_nWin, 1) << "one multiplayer win";
    EXPECT_EQ(m_pUser->m_nUserStat[1], 0) << "no feats counted";
    // In a network match the set score rises at the finish.
    EXPECT_EQ(m_pGameInfo->m_nSetScore[0], 1) << "the set win counted here";
    EXPECT_EQ(layer->newRecordBadge->getOpacity(), 0);
    KZUserInfo* saved = readBack();
    EXPECT_EQ(saved->m_nWin, 1);
    saved->release();
}

// A rematch waits for both records; when the network game is left instead,
// the wait ends and the player goes home.
TEST_F(KZFinishLayerTest, ANetworkRematchWaitsForThePeerAndEndsWhenTheGameIsLeft)
{
    for (bool peerAnswers : {true, false}) {
        SCOPED_TRACE(peerAnswers ? "the peer answers" : "the peer leaves");
        KZPlayLayer* match = startMode(kNetwork, -1, 0, 2);
        m_pGameInfo->m_nNetworkGame = 1;
        // Clears both exchange flags so that the wait starts from neither side having sent a
        // record.
        m_pGameInfo->m_bInfoExchanged[0] = m_pGameInfo->m_bInfoExchanged[1] = false;
        KZFinishLayer* layer = finishWith(match, 2, 3, kPlain);
        ASSERT_TRUE(runToButtons(layer));
        ASSERT_TRUE(layer->PressButton(KZFinishLayer::kRematchButton));
        // After 60 frames the player's own record has gone out, but the buttons are disabled and
        // the match is still up.
        tick(60);
        EXPECT_TRUE(m_pGameInfo->m_bInfoExchanged[0]) << "the own record went out";
        EXPECT_FALSE(layer->bottomItems[0]->isEnabled()) << "the buttons wait too";
        EXPECT_EQ(g_currentPlayLayer, match) << "still waiting";
        if (peerAnswers) {
            m_pGameInfo->m_bInfoExchanged[1] = true;
        } else {
            // Leaving the network game must end the wait even though the peer's record never came.
            m_pGameInfo->m_bNetworkGameLeft = true;
        }
        tick(40);
        if (peerAnswers) {
            EXPECT_NE(runningLayer<Versus>(), nullptr);
        } else {
            EXPECT_NE(runningLayer<KZMainLayer>(), nullptr);
        }
        m_pGameInfo->m_bNetworkGameLeft = false;
        m_pGameInfo->m_nNetworkGame = 0;
        m_pDirector->replaceScene(gx::GXScene::create());
        tick(2);
    }
}

// A save file damaged on disk between matches loses nothing: the finish
// writes the whole of the player's progress with the new stones.
TEST_F(KZFinishLayerTest, ADamagedSaveOnDiskLosesNothingAtTheFinish)
{
    m_pUser->UpdateUserStat(7, 3);
    const std::string path = m_pUser->getSavePath();
    {
        // Cuts the save file down to a fragment of a plist, so the file on disk no longer holds
        // the coin value or stat 7.
        std::ofstream damage(path, std::ios::trunc);
        damage << "<plist><dict><key>Coin";
    }
    KZPlayLayer* match = startMode(kArcade, -1, 0, 2);
    const int coins = m_pUser->m_nCoin;
    KZFinishLayer* layer = finishWith(match, 3, 2, kPlain);
    ASSERT_TRUE(runToButtons(layer));
    KZUserInfo* saved = readBack();
    ASSERT_NE(saved, nullptr);
    // 40 is the plain arcade win's reward from the reward table above. Stat 7 set before the
    // damage must still be 3.
    EXPECT_EQ(saved->m_nCoin, coins + 40);
    EXPECT_EQ(saved->m_nUserStat[7], 3) << "the earlier progress is still there";
    saved->release();
}

// Nothing but the first end counts: a repeated end leaves one finish layer.
TEST_F(KZFinishLayerTest, ARepeatedEndPutsUpOneFinishLayer)
{
    KZPlayLayer* match = startMode(kArcade, -1, 0, 2);
    m_pGameInfo->m_nScore[0] = 3;
    m_pGameInfo->m_nScore[1] = 2;
    // Marks the match finished and ends it twice. It then shows the panel once more after the
    // layer has appeared.
    match->finished = true;
    match->FinishGame();
    match->FinishGame();
    framesUntil([match] { return finishLayer(match) != nullptr; }, 5);
    match->ShowFinishLayer();
    tick();
    int layers = 0;
    // Counts every finish layer among the match's children; only the first end may have added one.
    for (gx::GXObject* child : *match->getChildren()) {
        layers += dynamic_cast<KZFinishLayer*>(child) ? 1 : 0;
    }
    EXPECT_EQ(layers, 1);
}

// Once a match has gone home and a memory warning has run, nothing of the
// versus screen or the finish stays cached.
TEST_F(KZFinishLayerTest, NothingOfTheVersusOrTheFinishOutlivesItsScreen)
{
    setMatch(0, 2, 1);
    m_pGameInfo->m_nGameMode = kSurvival;
    m_pDirector->replaceScene(Versus::scene());
    // The Versus scene goes on to the match by itself; the test waits for the play layer global to
    // be set.
    ASSERT_GT(framesUntil([] { return g_currentPlayLayer != nullptr; }, 4), 0);
    tick(20);
    KZPlayLayer* match = g_currentPlayLayer;
    KZFinishLayer* layer = finishWith(match, 2, 3, kPlain);
    ASSERT_TRUE(runToButtons(layer));
    ASSERT_TRUE(layer->PressButton(KZFinishLayer::kHomeButton));
    tick(40);
    ASSERT_NE(runningLayer<KZMainLayer>(), nullptr);
    // The finish's buttons and title are kept for the next match until
    // memory runs short: the warning lets them go as well.
    for (const char* file : {"ing_home_bn.png", "lose.png"}) {
        // Right after going home, the finish's button and title textures are still cached.
        EXPECT_NE(gx::GXTextureCache::sharedTextureCache()->textureForKey(file), nullptr) << file;
    }
    // Drops the keep-list first and then the unused textures. The list below includes the kept
    // files, so both steps are needed for it to pass.
    gx::GXTextureCache::sharedTextureCache()->forgetKeptWhileUnused();
    gx::GXTextureCache::sharedTextureCache()->removeUnusedTextures();
    for (const char* file :
         {"UI/brimvale_versus/bg_1.png", "UI/brimvale_versus/ch_0.png", "UI/brimvale_versus/chn_2.png", "vs_panel.png",
          "VS.png", "vs_ch_stat_0.png", "ing_home_bn.png", "ing_news_bn.png", "ing_result.png", "lose.png"}) {
        EXPECT_EQ(gx::GXTextureCache::sharedTextureCache()->textureForKey(file), nullptr) << file;
    }
}

}  // namespace

namespace {

// The menu's pictures are not held through the match that follows it: the
// match's own set-up lets go of what no screen still shows.
TEST_F(KZFinishLayerTest, NothingOfTheMenuIsHeldThroughAMatch)
{
    // These four pictures must be cached while the menu shows and gone once the match is set up,
    // with no memory warning in between.
    const char* menuPictures[] = {"ma_bg_title.png", "ma_logo.png", "ma_op_bn.png", "ma_rank_bn.png"};
    m_pDirector->replaceScene(KZMainLayer::scene());
    ASSERT_GT(framesUntil([this] { return runningLayer<KZMainLayer>() != nullptr; }, 10), 0);
    tick(5);
    for (const char* file : menuPictures) {
        ASSERT_NE(gx::GXTextureCache::sharedTextureCache()->textureForKey(file), nullptr) << "the menu shows " << file;
    }
    setMatch(0, 2, 1);
    m_pDirector->replaceScene(Versus::scene());
    // Waits for the versus screen to start the match, then 20 more frames before checking the
    // cache.
    ASSERT_GT(framesUntil([] { return g_currentPlayLayer != nullptr; }, 400), 0);
    tick(20);
    for (const char* file : menuPictures) {
        EXPECT_EQ(gx::GXTextureCache::sharedTextureCache()->textureForKey(file), nullptr) << file;
    }
}

}  // namespace
