/*
 * Runs the main menu and drives two shared widgets. One is the coin counter, which saves a change
 * to the balance at once and then counts the shown number towards it tick by tick. The other is
 * the top banner, which shows queued messages one after another, about two seconds each. The
 * banner tests also cover message 8, which restores the time scale and goes back to a new main
 * menu once the banner slides away, and a detached counter or banner, which leaves its label or
 * its queue as it was until it is attached again.
 */
#include "engine/label_nodes/GXLabelTTF.h"
#include "game/screens/MagicStone.h"
#include "game/screens/TopMessage.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

using CounterTest = ScreensTest;

// The counter runs towards the balance one tick each 0.1 s: a small change
// a stone a tick, a larger one in steps of a tenth, landing on the balance.
TEST_F(CounterTest, TheNumberCountsTowardsTheBalance)
{
    const struct {
        int amount;
        int step;
        int ticks;
    } cases[] = {{-3, -1, 3}, {25, 2, 13}, {0, 0, 0}};
    KZMainLayer* layer = runMenu();
    ASSERT_NE(layer, nullptr);
    MagicStone* stone = g_magicStone;
    ASSERT_EQ(stone->getParent(), layer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // Two seconds let any count still running finish, so the shown number equals the balance
        // before the change.
        tickFor(2.0f);
        const int before = m_pUser->m_nCoin;
        ASSERT_EQ(stone->getShownCoin(), before);
        stone->UpdateCoin(c.amount);
        EXPECT_EQ(m_pUser->m_nCoin, before + c.amount) << "saved at once";
        EXPECT_EQ(stone->getCountStep(), c.step);
        int ticks = 0;
        // The loop stops after 300 frames, so a count that never lands ends as a failure rather
        // than hanging the test.
        for (int frame = 0; frame < 300 && stone->getShownCoin() != before + c.amount; ++frame) {
            const int shown = stone->getShownCoin();
            tick();
            // Only frames in which the shown number changed are counted as ticks.
            ticks += stone->getShownCoin() != shown;
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(stone->getShownCoin(), before + c.amount);
        EXPECT_EQ(std::string(stone->getCoinLabel()->getString()), FormatThousands(before + c.amount)->getCString());
    }
}

TEST_F(CounterTest, ADetachedCounterKeepsItsLabel)
{
    runMenu();
    // The stone from GetMagicStone has no parent, so it is not in the running scene.
    MagicStone* stone = static_cast<MagicStone*>(m_pGameInfo->GetMagicStone());
    ASSERT_EQ(stone->getParent(), nullptr);
    const std::string label = stone->getCoinLabel()->getString();
    stone->UpdateCoin(700);
    stone->CountCoin(0.1f);
    tickFor(2.0f);
    EXPECT_EQ(stone->getCoinLabel()->getString(), label);
    // The balance still grows by 700 even though the label stays the same.
    EXPECT_EQ(m_pUser->m_nCoin, 5700);
}

class TopMessageTest : public ScreensTest {
protected:
    // The banner lives for the whole program: what a test queued is shown
    // before the next test begins.
    void TearDown() override
    {
        // The queue is drained only while the banner is attached, and for at most 1200 frames, so
        // a detached banner cannot keep TearDown waiting.
        for (int frame = 0; frame < 1200 && banner()->getParent() && banner()->queuedCount() > 0; ++frame) {
            tick();
        }
        ScreensTest::TearDown();
    }
    TopMessage* banner() const { return g_topMessage; }
    std::string shown() const { return banner()->getLabel()->getString(); }
};

TEST_F(TopMessageTest, TextsShowInOrderTwoSecondsEach)
{
    KZMainLayer* layer = runMenu();
    m_sounds.clear();
    banner()->ShowMessage(10);
    banner()->ShowMessage(12);
    // After 0.3 s the first message is up; at 1.9 s it is still up, at 2.3 s the second one is,
    // and each plays Event.mp3 once.
    tickFor(0.3f);
    EXPECT_EQ(shown(), GameMessage(10, true)->getCString());
    EXPECT_TRUE(banner()->isShown());
    tickFor(1.6f);
    EXPECT_EQ(shown(), GameMessage(10, true)->getCString()) << "still the first at 1.9 s";
    tickFor(0.4f);
    EXPECT_EQ(shown(), GameMessage(12, true)->getCString());
    EXPECT_EQ(std::count(m_sounds.begin(), m_sounds.end(), "Event.mp3"), 2);
    tickFor(2.3f);
    EXPECT_FALSE(banner()->isShown()) << "gone once the queue is empty";
    tickFor(1.0f);
    EXPECT_EQ(menu(), layer) << "no leaving without 6 or 8";
}

TEST_F(TopMessageTest, PeerLeavingRestoresSpeedAndReturnsToTheMenuAfterTheSlide)
{
    KZMainLayer* first = runMenu();
    gx::GXScheduler* scheduler = m_pDirector->getScheduler();
    // The scheduler is slowed to a fifth, so the check below proves that message 8 sets the time
    // scale back to normal.
    scheduler->setTimeScale(0.2f);
    banner()->ShowMessage(8);
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 1.0f);
    EXPECT_TRUE(banner()->leavesOnHide());
    tickFor(2.0f);
    EXPECT_EQ(menu(), first) << "still showing";
    // At 3.5 s the banner has slid away, and hiding it has replaced the menu.
    tickFor(1.5f);
    EXPECT_NE(menu(), first) << "the slide-out went back to a new main menu";
    // Message 2 clears the flag that message 8 set.
    banner()->ShowMessage(2);
    EXPECT_FALSE(banner()->leavesOnHide()) << "a new match start clears it";
}

// A peer that floods the banner with pauses and then leaves: the leaving
// message shows next, and the game leaves as soon as it slides away.
TEST_F(TopMessageTest, PeerLeavingGoesPastAFloodOfMessages)
{
    KZMainLayer* first = runMenu();
    for (int i = 0; i < 50; ++i) {
        banner()->ShowMessage(10);
    }
    tickFor(1.0f);
    banner()->ShowMessage(8);
    // Message 8 leaves a single entry in the queue in place of the 49 messages still waiting, and
    // within 0.3 s it is on screen.
    EXPECT_EQ(banner()->queuedCount(), 1u);
    tickFor(0.3f);
    EXPECT_EQ(shown(), GameMessage(8, true)->getCString());
    tickFor(3.2f);
    EXPECT_NE(menu(), first) << "the slide-out went back to a new main menu";
}

// The banner outlives the game that left: once it has taken the player
// home, the next message comes and goes on the menu it found.
TEST_F(TopMessageTest, AfterGoingHomeTheNextMessageLeavesTheMenuInPlace)
{
    KZMainLayer* first = runMenu();
    banner()->ShowMessage(8);
    tickFor(3.0f);
    KZMainLayer* home = menu();
    ASSERT_NE(home, first) << "message 8 went home";
    // Message 12 comes and goes while the menu that message 8 opened stays in place.
    banner()->ShowMessage(12);
    tickFor(3.0f);
    EXPECT_FALSE(banner()->isShown());
    EXPECT_EQ(menu(), home);
}

TEST_F(TopMessageTest, AVersionMismatchShowsBothVersions)
{
    runMenu();
    // With the peer's version at 0, the text ends with both versions written to one decimal place.
    m_pGameInfo->m_fPeerVersion = 0;
    banner()->ShowMessage(9);
    tickFor(0.3f);
    const std::string text = shown();
    const std::string suffix = " [ User : 1.5 Foe : 0.0]";
    ASSERT_GT(text.size(), suffix.size());
    EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix);
}

TEST_F(TopMessageTest, ADetachedBannerKeepsItsQueue)
{
    runMenu();
    TopMessage* kept = static_cast<TopMessage*>(m_pGameInfo->GetTopMessage());
    ASSERT_EQ(kept->getParent(), nullptr);
    kept->ShowMessage(10);
    kept->ShowMessage(12);
    // While detached, the banner does not go through its queue: both messages are still waiting
    // after 3 s.
    tickFor(3.0f);
    EXPECT_EQ(kept->queuedCount(), 2u);
    // runMenu(false) attaches the kept banner to the new menu, and within 0.3 s it shows the first
    // message and one is left in the queue.
    runMenu(false);
    EXPECT_EQ(kept->getParent(), menu());
    tickFor(0.3f);
    EXPECT_EQ(kept->queuedCount(), 1u);
    EXPECT_EQ(shown(), GameMessage(10, true)->getCString());
}

}  // namespace
