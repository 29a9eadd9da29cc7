#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/online/RoomClient.h"
#include "game/online/server/RoomHost.h"
#include "tests/game/online/NetWait.h"
#include "tests/game/online/RoomPlayer.h"
#include "tests/harness/GXHeadlessHostTest.h"

namespace {

// The game's own room client is served by the frames, also while the
// director is paused (the window lost the focus): unserved, the room host
// gives the player up after seconds of silence, and the player hears
// nothing of the room until the window comes back.
class RoomClientPauseTest : public gx::test::GXHeadlessHostTest {
protected:
    void TearDown() override
    {
        RoomClient* shared = RoomClient::sharedClient();
        shared->signOut();
        shared->setStatusDelegate(nullptr);
        shared->setRoomDelegate(nullptr);
        GXHeadlessHostTest::TearDown();
    }

    bool runUntil(const std::function<bool()>& done)
    {
        return RunFramesUntil(
            [this] {
                host.Service(1);
                friendPlayer.client->Service(1);
                tick();
            },
            done);
    }

    RoomHost host{11};
    RoomPlayer friendPlayer;
    // What the game's own client told its delegates.
    RoomPlayer seen;
};

TEST_F(RoomClientPauseTest, APausedGameStillSignsInAndHearsItsRoom)
{
    std::string error;
    ASSERT_TRUE(host.Open("127.0.0.1", 0, &error)) << error;
    RoomClient* shared = RoomClient::sharedClient();
    shared->setStatusDelegate(&seen);
    shared->setRoomDelegate(&seen);
    ASSERT_TRUE(friendPlayer.client->signIn("127.0.0.1", host.getPort(), "Friend"));

    m_pDirector->pause();
    ASSERT_TRUE(shared->signIn("127.0.0.1", host.getPort(), "Paused"));
    ASSERT_TRUE(runUntil([&] { return shared->isSignedIn() && friendPlayer.client->isSignedIn(); }))
        << "the paused game's sign-in was never served";
    shared->startQuickMatch(1, 1);
    friendPlayer.client->startQuickMatch(1, 1);
    ASSERT_TRUE(runUntil([&] { return seen.active() && friendPlayer.active(); }));
    ASSERT_TRUE(friendPlayer.client->sendToAll("\x05", 1, true, &error)) << error;
    EXPECT_TRUE(runUntil([&] { return !seen.data.empty(); }));
    m_pDirector->resume();
}

}  // namespace
