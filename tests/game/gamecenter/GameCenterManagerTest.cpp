/*
 * Runs a GameCenterManager of its own, not the shared one, against real DirectMatch links on the
 * loopback address. Recorder logs every delegate call the manager makes. Matches made here go
 * through keep, which retains them so TearDown can clear the manager's match and then detach,
 * disconnect and release each one. Connecting, player lookup and achievement reporting finish on
 * later frames rather than within the call, so tickUntil advances frames until a condition holds.
 */
#include <string>
#include <vector>

#include "game/online/Achievements.h"
#include "game/online/DirectMatch.h"
#include "tests/game/gamecenter/GameCenterFixture.h"

namespace {

// What the manager told its delegate.
class Recorder : public GameCenterManagerDelegate {
public:
    void matchStarted() override { ++started; }
    void matchEnded() override { ++ended; }
    // Copies each message into its own vector so received can be compared by value.
    void match(DirectMatch*, const uint8_t* bytes, int length, const std::string&) override
    {
        received.emplace_back(bytes, bytes + length);
    }
    void inviteReceived() override { ++invites; }
    bool achievementSubmitted(const std::string& identifier, const std::string& error) override
    {
        // Records the identifier, followed by a space and the error when one is given.
        submitted.push_back(identifier + (error.empty() ? "" : " " + error));
        return true;
    }

    int started = 0;
    int ended = 0;
    int invites = 0;
    std::vector<std::vector<uint8_t>> received;
    std::vector<std::string> submitted;
};

class GameCenterManagerTest : public GameCenterTest {
protected:
    void SetUp() override
    {
        GameCenterTest::SetUp();
        m_manager.delegate = &m_recorder;
    }
    void TearDown() override
    {
        // The manager's match is cleared before the matches are released, so it is left pointing
        // at none of them.
        m_manager.setMatch(nullptr);
        for (DirectMatch* match : m_matches) {
            // The delegate is dropped first so that disconnecting reports to nobody.
            match->setDelegate(nullptr);
            match->disconnect();
            match->release();
        }
        GameCenterTest::TearDown();
    }
    DirectMatch* keep(DirectMatch* match)
    {
        // A non-fatal check: on failure the test goes on and null is returned without being kept.
        EXPECT_NE(match, nullptr);
        if (match) {
            match->retain();
            m_matches.push_back(match);
        }
        return match;
    }
    DirectMatch* hosted()
    {
        std::string error;
        // Port 0 lets the system pick a free port, read back later through getPort.
        return keep(DirectMatch::host(0, &error));
    }
    // Ticks until the condition holds, with a deadline well beyond a link's set-up on this machine.
    template <typename Condition>
    bool tickUntil(Condition condition, int frames = 600)
    {
        // Checks before each tick and once more after the last, so frames ticks run in all before
        // false comes back.
        for (int frame = 0; frame < frames; ++frame) {
            if (condition()) {
                return true;
            }
            tick();
        }
        return condition();
    }

    Recorder m_recorder;
    GameCenterManager m_manager;
    std::vector<DirectMatch*> m_matches;
};

TEST_F(GameCenterManagerTest, AMatchStillExpectingAPlayerStartsWhenItConnectsAndOnlyOnce)
{
    DirectMatch* host = hosted();
    // A host that still expects one player must not start when the match is found.
    m_manager.matchmakerDidFindMatch(nullptr, host);
    EXPECT_EQ(host->expectedPlayerCount(), 1);
    tick();
    EXPECT_EQ(m_recorder.started, 0) << "one player still expected";
    std::string error;
    // Joining over loopback on the host's port brings the expected count to zero, and that starts
    // the match.
    keep(DirectMatch::join("127.0.0.1", host->getPort(), &error));
    ASSERT_TRUE(tickUntil([this] { return m_recorder.started > 0; })) << "the joiner never connected";
    EXPECT_TRUE(m_manager.matchStarted);
    // A repeated connected report for the same match, given two frames, must not start it a second
    // time.
    m_manager.matchPlayerDidChangeState(host, "again", DirectMatch::kPlayerStateConnected);
    tick();
    tick();
    EXPECT_EQ(m_recorder.started, 1);
    EXPECT_EQ(m_recorder.ended, 0);
}

TEST_F(GameCenterManagerTest, AFailedPlayerLookupEndsTheMatchInsteadOfStartingIt)
{
    // Looking up the players of a match nobody joined fails, and the failure ends the match
    // instead of starting it.
    m_manager.setMatch(hosted());
    m_manager.lookupPlayers();
    tick();
    tick();
    EXPECT_EQ(m_recorder.started, 0);
    EXPECT_EQ(m_recorder.ended, 1);
    EXPECT_FALSE(m_manager.matchStarted);
}

TEST_F(GameCenterManagerTest, DataFromAnotherMatchIsIgnored)
{
    DirectMatch* current = hosted();
    DirectMatch* other = hosted();
    m_manager.setMatch(current);
    const uint8_t bytes[3] = {1, 2, 3};
    // Data and a disconnect from a match other than the manager's own are dropped: nothing is
    // recorded and nothing ends.
    m_manager.matchDidReceiveData(other, bytes, 3, "stranger");
    m_manager.matchPlayerDidChangeState(other, "stranger", DirectMatch::kPlayerStateDisconnected);
    EXPECT_TRUE(m_recorder.received.empty());
    EXPECT_EQ(m_recorder.ended, 0);
    m_manager.matchDidReceiveData(current, bytes, 3, "peer");
    ASSERT_EQ(m_recorder.received.size(), 1u);
    EXPECT_EQ(m_recorder.received[0], (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(GameCenterManagerTest, ACachedAchievementIsReportedOnlyWhenItGrows)
{
    // With the cache prefilled, 40 against a cached 50 and 100 against a cached 100 are not
    // reported. 60 against 50 is reported and updates the cache.
    m_manager.earnedAchievementCache = std::make_unique<std::map<std::string, double>>();
    (*m_manager.earnedAchievementCache)["BRV_ACH_RALLY"] = 50;
    (*m_manager.earnedAchievementCache)["BRV_ACH_DONE"] = 100;
    m_manager.submitAchievement("BRV_ACH_RALLY", 40);
    m_manager.submitAchievement("BRV_ACH_DONE", 100);
    // The condition never holds, so this just ticks four frames to give any wrongly queued report
    // time to appear.
    tickUntil([] { return false; }, 4);
    EXPECT_TRUE(m_recorder.submitted.empty());
    m_manager.submitAchievement("BRV_ACH_RALLY", 60);
    ASSERT_TRUE(tickUntil([this] { return !m_recorder.submitted.empty(); }, 6));
    EXPECT_EQ(m_recorder.submitted, (std::vector<std::string>{"BRV_ACH_RALLY"}));
    EXPECT_EQ((*m_manager.earnedAchievementCache)["BRV_ACH_RALLY"], 60);
    double kept = -1;
    // Reading back through the achievements store shows that 60 reached it, not only the cache.
    Achievements::sharedAchievements()->loadAchievements(
        [&kept](const std::vector<Achievements::Achievement>& achievements, const std::string&) {
            for (const auto& achievement : achievements) {
                if (achievement.identifier == "BRV_ACH_RALLY") {
                    kept = achievement.percentComplete;
                }
            }
        });
    tickUntil([&kept] { return kept >= 0; }, 4);
    EXPECT_EQ(kept, 60);
}

TEST_F(GameCenterManagerTest, TheFirstAchievementLoadsTheCacheThenReports)
{
    // With no cache yet, the first submit loads one before reporting, and the submitted value ends
    // up in it.
    m_manager.submitAchievement("BRV_ACH_FIRST", 25);
    ASSERT_TRUE(tickUntil([this] { return !m_recorder.submitted.empty(); }, 8));
    ASSERT_NE(m_manager.earnedAchievementCache, nullptr);
    EXPECT_EQ((*m_manager.earnedAchievementCache)["BRV_ACH_FIRST"], 25);
}

}  // namespace
