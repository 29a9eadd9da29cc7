/*
 * Tests the local player's sign-in on the fixture's virtual clock. Results of authenticate and
 * observer calls arrive only on later ticks through MainQueue. Giving a new name signs the player
 * out. Names are cleaned and capped before use, and work posted while the queue runs waits for the
 * next tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/online/LocalPlayer.h"
#include "game/online/MainQueue.h"
#include "game/online/RoomClient.h"
#include "tests/game/online/LocalServicesFixture.h"

namespace {

using LocalPlayerTest = LocalServicesTest;

TEST_F(LocalPlayerTest, SigningInLandsAtTheNextFrameAndObserversHearEachChange)
{
    LocalPlayer* player = LocalPlayer::localPlayer();
    EXPECT_FALSE(player->isAuthenticated);
    EXPECT_FALSE(player->name().empty()) << "the account's name";
    std::vector<bool> heard;
    // The observer records isAuthenticated at each call, so the order of sign-ins and sign-outs
    // can be read from heard; the token is kept so the observer can be removed later.
    const int token = player->addObserver([&heard, player] { heard.push_back(player->isAuthenticated); });

    player->setName("ann");
    std::string error = "no answer";
    player->authenticate([&error](const std::string& e) { error = e; });
    // The error callback has not run yet, and the sentinel text proves it was left untouched.
    EXPECT_EQ(error, "no answer");
    EXPECT_FALSE(player->isAuthenticated);
    tick();
    EXPECT_EQ(error, "");
    EXPECT_TRUE(player->isAuthenticated);
    EXPECT_EQ(player->playerID, "ann");
    EXPECT_EQ(player->alias, "ann");
    // heard is checked only after a second tick, which leaves room for observer calls posted while
    // the first tick ran.
    tick();
    EXPECT_EQ(heard, std::vector<bool>{true});

    // A new name signs the old one out; the next sign-in is the new name.
    player->setName("bob");
    EXPECT_FALSE(player->isAuthenticated);
    EXPECT_EQ(player->playerID, "");
    // A null callback is accepted; only the outcome on the player is checked.
    player->authenticate(nullptr);
    tick();
    // Two ticks as above: one lets the sign-in land and one lets the observers run.
    tick();
    EXPECT_EQ(player->playerID, "bob");
    // Three calls: ann signing in, the rename signing her out, bob signing in.
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(RoomClient::getPlayerName(), "bob") << "a room knows the player by the same name";

    // The same name again changes nothing; a removed observer hears nothing.
    player->setName("bob");
    EXPECT_TRUE(player->isAuthenticated);
    player->removeObserver(token);
    player->signOut();
    tick();
    // Still three, because the observer was removed before signOut, so the sign-out reaches no
    // one.
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_TRUE(MainQueue::IsEmpty());
}

TEST_F(LocalPlayerTest, NamesAreCleanedAndWithoutOneTheSignInFails)
{
    LocalPlayer* player = LocalPlayer::localPlayer();
    struct Case {
        std::string given;
        std::string kept;
    };
    // Control characters are dropped, and the name is cut to kMaxNameLength bytes without
    // splitting a multibyte letter: 30 letters plus two bytes is 32 and fits, while 31 plus two is
    // 33 and loses the letter.
    const std::vector<Case> cases = {
        {"ann\n\tlee\x7f", "annlee"},
        {std::string(40, 'x'), std::string(LocalPlayer::kMaxNameLength, 'x')},
        // 31 letters and a two-byte letter: the letter does not fit whole.
        {std::string(31, 'a') + "\xc3\xa9", std::string(31, 'a')},
        {std::string(30, 'a') + "\xc3\xa9", std::string(30, 'a') + "\xc3\xa9"},
    };
    for (const Case& c : cases) {
        player->setName(c.given);
        EXPECT_EQ(player->name(), c.kept);
    }

    // Only control characters, so the cleaned name is empty and the sign-in must fail with a
    // non-empty error.
    player->setName("\n\n");
    std::string error;
    player->authenticate([&error](const std::string& e) { error = e; });
    tick();
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(player->isAuthenticated);
}

TEST_F(LocalPlayerTest, WorkPostedWhileTheQueueRunsWaitsForTheNextFrame)
{
    std::vector<int> order;
    MainQueue::Post([&order] {
        order.push_back(1);
        // Posted while the queue is running, so it lands one tick later than the entries already
        // queued.
        MainQueue::Post([&order] { order.push_back(3); });
    });
    MainQueue::Post([&order] { order.push_back(2); });
    tick();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    tick();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
