#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/online/RoomClient.h"
#include "game/online/server/RoomHost.h"
#include "tests/game/online/RoomPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;

// A room host on a free port of 127.0.0.1 and two players signed in to it.
class RoomNetworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(host.Open("127.0.0.1", 0, &error)) << error;
        for (RoomPlayer* player : {&mina, &otto}) {
            ASSERT_TRUE(player->client->signIn("127.0.0.1", host.getPort(), player == &mina ? "Mina" : "Otto"));
        }
        ASSERT_TRUE(PumpUntil([&] { return mina.client->isSignedIn() && otto.client->isSignedIn(); }));
        EXPECT_NE(mina.client->getParticipantID(), otto.client->getParticipantID());
    }

    // Services the host and both players until done() holds or the deadline passes.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds deadline = std::chrono::seconds(15))
    {
        const auto end = Clock::now() + deadline;
        while (!done()) {
            if (Clock::now() > end) {
                return false;
            }
            host.Service(2);
            mina.client->Service(1);
            otto.client->Service(1);
        }
        return true;
    }

    void ExpectRelay()
    {
        std::string error;
        ASSERT_TRUE(mina.client->sendToAll("\x01\x02\x03", 3, true, &error)) << error;
        ASSERT_TRUE(otto.client->sendToAll("\x07", 1, false, &error)) << error;
        ASSERT_TRUE(PumpUntil([&] { return !otto.data.empty() && !mina.data.empty(); }));
        EXPECT_EQ("\x01\x02\x03", otto.data[0].bytes);
        EXPECT_EQ(mina.client->getParticipantID(), otto.data[0].from);
        EXPECT_TRUE(otto.data[0].reliable);
        EXPECT_EQ("\x07", mina.data[0].bytes);
        EXPECT_FALSE(mina.data[0].reliable);
    }

    RoomHost host{11};
    RoomPlayer mina;
    RoomPlayer otto;
};

TEST_F(RoomNetworkTest, QuickMatchMakesAnActiveRoomThatCarriesPackets)
{
    std::string error;
    EXPECT_FALSE(mina.client->sendToAll("x", 1, true, &error)) << "no room yet";
    mina.client->startQuickMatch(1, 1);
    ASSERT_TRUE(PumpUntil([&] { return !mina.statuses.empty(); }));
    EXPECT_EQ(kRoomAutoMatching, mina.statuses.back());
    EXPECT_FALSE(mina.client->sendToAll("x", 1, true, &error)) << "the room is not active yet";

    otto.client->startQuickMatch(1, 1);
    ASSERT_TRUE(PumpUntil([&] { return mina.active() && otto.active(); }));
    ASSERT_NE(nullptr, mina.client->getRoom());
    EXPECT_EQ(mina.client->getRoom()->roomID, otto.client->getRoom()->roomID);
    ExpectRelay();
}

TEST_F(RoomNetworkTest, AFriendJoinsByTheRoomCode)
{
    mina.client->createInvitationRoom(2, 2);
    ASSERT_TRUE(PumpUntil([&] { return !mina.statuses.empty(); }));
    EXPECT_EQ(kRoomInviting, mina.statuses.back());
    const std::string code = mina.client->getRoom()->code;
    ASSERT_TRUE(RoomMessage::IsValidCode(code)) << code;

    otto.client->lookUpCode(code);
    ASSERT_TRUE(PumpUntil([&] { return !otto.invitations.empty(); }));
    EXPECT_EQ("Mina", otto.invitations[0].creatorName);
    otto.client->acceptInvitation(otto.invitations[0]);
    ASSERT_TRUE(PumpUntil([&] { return mina.active() && otto.active(); }));
    ExpectRelay();
}

// A player who asks again before the host's answer to the first request
// has come (a quick match pressed as the room pop-up opens, on a slow link
// or a busy machine) gets the room of the last request: the first answer
// names a room the host has already taken the player out of.
TEST_F(RoomNetworkTest, TheLastRequestMadeBeforeAnAnswerCameIsTheRoomTaken)
{
    mina.client->createInvitationRoom(2, 2);
    mina.client->startQuickMatch(1, 1);
    otto.client->startQuickMatch(1, 1);
    ASSERT_TRUE(PumpUntil([&] { return mina.active() && otto.active(); }))
        << "Mina stayed in the invitation room she no longer was in";
    EXPECT_EQ(mina.client->getRoom()->roomID, otto.client->getRoom()->roomID);
    ExpectRelay();
}

// A quick match pressed twice while Otto waits: the first request fills his
// room at once, which tells Mina it is connecting, then active; the host
// then takes her out of it for the second request. Only the status that
// answers a request counts as its answer, or the room's second status stood
// for the second answer and Mina took the room she was no longer in.
TEST_F(RoomNetworkTest, ARoomFilledAtOnceAndAskedForAgainIsNotTaken)
{
    otto.client->startQuickMatch(1, 1);
    ASSERT_TRUE(PumpUntil([&] { return !otto.statuses.empty(); }));
    mina.client->startQuickMatch(1, 1);
    mina.client->startQuickMatch(1, 1);
    ASSERT_TRUE(
        PumpUntil([&] { return !otto.participants.empty() && otto.participants.back().status == kParticipantLeft; }));
    ASSERT_TRUE(PumpUntil([&] { return mina.client->getRoom() != nullptr; }));
    EXPECT_EQ(kRoomAutoMatching, mina.client->getRoom()->status) << "Mina took the room she was taken out of";

    otto.client->leaveRoom();
    otto.client->startQuickMatch(1, 1);
    ASSERT_TRUE(PumpUntil([&] { return mina.active() && otto.active(); }));
    EXPECT_EQ(mina.client->getRoom()->roomID, otto.client->getRoom()->roomID);
    ExpectRelay();
}

// A room left, or asked for again as the same room, before the answer came;
// a refused request is answered too, and the next one's room is taken.
TEST_F(RoomNetworkTest, ARoomLeftBeforeItsAnswerCameIsNotTakenAndTheNextOneIs)
{
    mina.client->createInvitationRoom(2, 2);
    mina.client->leaveRoom();
    ASSERT_TRUE(PumpUntil([&] { return host.getServer().getRoomCount() == 0; }));
    PumpUntil([] { return false; }, std::chrono::seconds(1));
    EXPECT_EQ(nullptr, mina.client->getRoom()) << "the left room was taken";

    mina.client->createInvitationRoom(2, 2);
    ASSERT_TRUE(PumpUntil([&] { return mina.client->getRoom() != nullptr; }));
    const RoomInfo own = *mina.client->getRoom();
    mina.client->acceptInvitation(own);
    ASSERT_TRUE(PumpUntil([&] { return mina.client->getRoom() != nullptr; }))
        << "accepting the room one is in went unanswered";
    EXPECT_EQ(own.roomID, mina.client->getRoom()->roomID);
    EXPECT_EQ(kRoomInviting, mina.client->getRoom()->status);

    mina.client->startQuickMatch(0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !mina.failures.empty(); }));
    mina.client->startQuickMatch(1, 1);
    ASSERT_TRUE(PumpUntil([&] { return mina.client->getRoom() != nullptr; }))
        << "the room asked for after a refused request was not taken";
    EXPECT_EQ(kRoomAutoMatching, mina.client->getRoom()->status);
    otto.client->startQuickMatch(1, 1);
    ASSERT_TRUE(PumpUntil([&] { return mina.active() && otto.active(); }));
    ExpectRelay();
}

// A code looked up in vain (or tried too soon after a miss) is no room
// request: its failure must not stand for the answer to the quick match
// asked for before it came, or the player passes over the room the host puts
// it in, and the other player is paired with a game that has no room. An
// invitation accepted in vain is a room request, and its failure answers it.
struct VainRequest {
    const char* name;
    void (*inVain)(RoomClient* client);
    size_t failures;
    // Otto waits in the quick match before Mina's requests come, or joins her.
    bool ottoWaitsFirst;
};

void PrintTo(const VainRequest& request, std::ostream* out)
{
    *out << request.name;
}

void LookUpInVain(RoomClient* client)
{
    client->lookUpCode("ZZZZZZ");
}

void LookUpTooFast(RoomClient* client)
{
    client->lookUpCode("ZZZZZZ");
    client->lookUpCode("YYYYYY");
}

void AcceptInVain(RoomClient* client)
{
    RoomInfo room;
    room.code = "ZZZZZZ";
    client->acceptInvitation(room);
}

const VainRequest kVainRequests[] = {
    {"LookUpThenOttoJoins", LookUpInVain, 1, false},         {"LookUpWhileOttoWaits", LookUpInVain, 1, true},
    {"LookUpTooFastThenOttoJoins", LookUpTooFast, 2, false}, {"LookUpTooFastWhileOttoWaits", LookUpTooFast, 2, true},
    {"AcceptThenOttoJoins", AcceptInVain, 1, false},         {"AcceptWhileOttoWaits", AcceptInVain, 1, true},
};

class RoomVainRequestTest : public RoomNetworkTest, public ::testing::WithParamInterface<VainRequest> {};

TEST_P(RoomVainRequestTest, TheQuickMatchAskedForBeforeTheFailureCameIsTaken)
{
    const VainRequest& test = GetParam();
    if (test.ottoWaitsFirst) {
        otto.client->startQuickMatch(1, 1);
        ASSERT_TRUE(PumpUntil([&] { return !otto.statuses.empty(); }));
    }
    test.inVain(mina.client);
    mina.client->startQuickMatch(1, 1);
    if (!test.ottoWaitsFirst) {
        ASSERT_TRUE(PumpUntil([&] { return mina.client->getRoom() != nullptr; }))
            << "Mina passed over the room the host put her in";
        EXPECT_EQ(kRoomAutoMatching, mina.client->getRoom()->status);
        otto.client->startQuickMatch(1, 1);
    }
    ASSERT_TRUE(PumpUntil([&] { return mina.active() && otto.active(); }))
        << "Otto was paired with a game that has no room";
    EXPECT_EQ(mina.client->getRoom()->roomID, otto.client->getRoom()->roomID);
    EXPECT_EQ(test.failures, mina.failures.size());
    ExpectRelay();
}

INSTANTIATE_TEST_SUITE_P(RoomNetworkTest, RoomVainRequestTest, ::testing::ValuesIn(kVainRequests),
                         [](const ::testing::TestParamInfo<VainRequest>& info) { return info.param.name; });

TEST_F(RoomNetworkTest, APlayerWhoLeavesOrVanishesIsReportedLeft)
{
    mina.client->startQuickMatch(1, 1);
    otto.client->startQuickMatch(1, 1);
    ASSERT_TRUE(PumpUntil([&] { return mina.active() && otto.active(); }));
    const std::string ottoID = otto.client->getParticipantID();
    otto.client->signOut();
    ASSERT_TRUE(PumpUntil([&] { return !mina.participants.empty() && mina.participants.back().status == 3; }));
    EXPECT_EQ(ottoID, mina.participants.back().participantID);
    mina.client->leaveRoom();
    ASSERT_TRUE(PumpUntil([&] { return host.getServer().getRoomCount() == 0; }));
}

TEST(RoomClientTest, SignInWithNoHostThereFailsWithinTheTimeOut)
{
    RoomPlayer lonely;
    // A port nothing listens on: a host opened and closed again.
    uint16_t port = 0;
    {
        RoomHost gone(1);
        std::string error;
        ASSERT_TRUE(gone.Open("127.0.0.1", 0, &error)) << error;
        port = gone.getPort();
    }
    ASSERT_TRUE(lonely.client->signIn("127.0.0.1", port, "Nobody"));
    // As the game drives it: once a frame, with the time gone by.
    const auto start = Clock::now();
    auto last = start;
    while (lonely.signInErrors.empty() && Clock::now() < start + std::chrono::seconds(15)) {
        lonely.client->Service(10);
        const auto now = Clock::now();
        lonely.client->update(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    ASSERT_EQ(1u, lonely.signInErrors.size());
    EXPECT_FALSE(lonely.signInErrors[0].empty());
    EXPECT_FALSE(lonely.client->isSignedIn());
    EXPECT_FALSE(lonely.client->signIn("", 1, "Nobody")) << "no host, nothing started";
}

}  // namespace
