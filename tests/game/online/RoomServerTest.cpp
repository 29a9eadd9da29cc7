#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/online/RoomMessage.h"
#include "game/online/server/RoomServer.h"
#include "tests/harness/GXLogCapture.h"

namespace {

// The room rules without sockets: peers are numbers, and what the server
// sends is kept, decoded, per peer.
class RoomServerTest : public ::testing::Test, public RoomServer::Outbox {
protected:
    RoomServerTest() : RoomServerTest(Unhurried()) {}
    // The rules' cases move the clock on by minutes between their steps; the
    // idle limit has cases of its own.
    static RoomServer::Limits Unhurried()
    {
        RoomServer::Limits limits;
        limits.idleMs = 24 * 3600 * 1000;
        return limits;
    }
    explicit RoomServerTest(const RoomServer::Limits& limits) : m_server(this, 7, limits) {}

    struct Sent {
        RoomMessage message;
        bool reliable;
    };

    void Send(int peer, const std::vector<uint8_t>& bytes, bool reliable) override
    {
        RoomMessage message;
        ASSERT_TRUE(RoomMessage::Decode(bytes.data(), bytes.size(), true, &message)) << "the server sent garbage";
        m_sent[peer].push_back({message, reliable});
    }
    void Drop(int peer) override { m_dropped.push_back(peer); }

    // Connects and signs the peer in, each peer from an address of its own
    // unless told; returns the identity the server gave.
    std::string Arrive(int peer, const std::string& name, const std::string& address = "")
    {
        EXPECT_TRUE(m_server.PeerConnected(peer, address.empty() ? "10.0.0." + std::to_string(peer) : address));
        RoomMessage signIn;
        signIn.kind = RoomKind::kSignIn;
        signIn.name = name;
        Say(peer, signIn);
        const RoomMessage welcome = Last(peer);
        EXPECT_EQ(RoomKind::kWelcome, welcome.kind);
        m_sent[peer].clear();
        return welcome.participantID;
    }

    void Say(int peer, const RoomMessage& message, bool reliable = true)
    {
        const std::vector<uint8_t> bytes = message.Encode();
        m_server.Received(peer, bytes.data(), bytes.size(), reliable);
    }

    void Say(int peer, RoomKind kind, const std::string& code = "", int minPlayers = 0, int maxPlayers = 0)
    {
        RoomMessage message;
        message.kind = kind;
        message.code = code;
        message.minPlayers = minPlayers;
        message.maxPlayers = maxPlayers;
        Say(peer, message);
    }

    void SendData(int peer, std::vector<uint8_t> payload, bool reliable)
    {
        RoomMessage data;
        data.kind = RoomKind::kSendData;
        data.payload = std::move(payload);
        Say(peer, data, reliable);
    }

    RoomMessage Last(int peer)
    {
        EXPECT_FALSE(m_sent[peer].empty()) << "peer " << peer << " was told nothing";
        return m_sent[peer].empty() ? RoomMessage() : m_sent[peer].back().message;
    }

    std::vector<int> RoomStatuses(int peer)
    {
        std::vector<int> statuses;
        for (const Sent& sent : m_sent[peer]) {
            if (sent.message.kind == RoomKind::kRoomStatus) {
                statuses.push_back(sent.message.room.status);
            }
        }
        return statuses;
    }

    std::vector<RoomMessage> Of(int peer, RoomKind kind)
    {
        std::vector<RoomMessage> found;
        for (const Sent& sent : m_sent[peer]) {
            if (sent.message.kind == kind) {
                found.push_back(sent.message);
            }
        }
        return found;
    }

    // Two players in an active room made by code; returns the code. A
    // minute after the last meeting, so that no look-up waits.
    std::string MeetByCode(int creator, int guest)
    {
        m_server.Tick(m_nowMs += 60000);
        Arrive(creator, "Mina");
        Arrive(guest, "Otto");
        Say(creator, RoomKind::kCreateInvitation, "", 2, 2);
        const std::string code = Last(creator).room.code;
        Say(guest, RoomKind::kLookUpCode, code);
        Say(guest, RoomKind::kAcceptInvitation, code);
        return code;
    }

    RoomServer m_server;
    std::map<int, std::vector<Sent>> m_sent;
    std::vector<int> m_dropped;
    uint64_t m_nowMs = 0;
};

TEST_F(RoomServerTest, QuickMatchPairsTwoPlayersIntoAnActiveRoom)
{
    const std::string mina = Arrive(1, "Mina");
    const std::string otto = Arrive(2, "Otto");
    EXPECT_NE(mina, otto);

    Say(1, RoomKind::kQuickMatch, "", 1, 1);
    EXPECT_EQ(std::vector<int>({kRoomAutoMatching}), RoomStatuses(1));
    EXPECT_TRUE(Last(1).room.code.empty());

    Say(2, RoomKind::kQuickMatch, "", 1, 1);
    for (int peer : {1, 2}) {
        SCOPED_TRACE(peer);
        EXPECT_EQ(kRoomActive, RoomStatuses(peer).back());
        ASSERT_NE(nullptr, m_server.FindPlayerRoom(peer));
    }
    EXPECT_EQ(m_server.FindPlayerRoom(1), m_server.FindPlayerRoom(2));
    // One status answers each request, the first of the room joined; Otto's
    // filled the room, which he hears connecting, then active.
    std::vector<RoomKind> answers[2];
    for (int peer : {1, 2}) {
        for (const RoomMessage& status : Of(peer, RoomKind::kRoomStatus)) {
            answers[peer - 1].push_back(status.answers);
        }
    }
    EXPECT_EQ(std::vector<RoomKind>({RoomKind::kQuickMatch, RoomKind::kNone, RoomKind::kNone}), answers[0]);
    EXPECT_EQ(std::vector<RoomKind>({RoomKind::kQuickMatch, RoomKind::kNone}), answers[1]);
    // Each hears that the other's connection was made, under the server's name for it.
    const std::vector<RoomMessage> toMina = Of(1, RoomKind::kParticipantStatus);
    ASSERT_FALSE(toMina.empty());
    EXPECT_EQ(otto, toMina.back().participantID);
    EXPECT_EQ("Otto", toMina.back().name);
    EXPECT_EQ(kParticipantConnected, toMina.back().status);
    EXPECT_EQ(mina, Of(2, RoomKind::kParticipantStatus).back().participantID);
}

TEST_F(RoomServerTest, QuickMatchesOfDifferentSizesAreNotPaired)
{
    Arrive(1, "A");
    Arrive(2, "B");
    Arrive(3, "C");
    Say(1, RoomKind::kQuickMatch, "", 1, 1);
    Say(2, RoomKind::kQuickMatch, "", 2, 2);
    Say(3, RoomKind::kQuickMatch, "", 2, 2);
    EXPECT_EQ(kRoomAutoMatching, m_server.FindPlayerRoom(1)->status);
    EXPECT_EQ(kRoomAutoMatching, m_server.FindPlayerRoom(2)->status);
    EXPECT_EQ(m_server.FindPlayerRoom(2), m_server.FindPlayerRoom(3));
    EXPECT_EQ(2u, m_server.getRoomCount());
}

TEST_F(RoomServerTest, AnInvitedPlayerJoinsByTheCode)
{
    Arrive(1, "Mina");
    Arrive(2, "Otto");
    Say(1, RoomKind::kCreateInvitation, "", 2, 2);
    const RoomMessage created = Last(1);
    ASSERT_EQ(RoomKind::kRoomStatus, created.kind);
    EXPECT_EQ(kRoomInviting, created.room.status);
    ASSERT_TRUE(RoomMessage::IsValidCode(created.room.code));

    Say(2, RoomKind::kLookUpCode, created.room.code);
    const RoomMessage invitation = Last(2);
    ASSERT_EQ(RoomKind::kInvitation, invitation.kind);
    EXPECT_EQ("Mina", invitation.room.creatorName);
    EXPECT_EQ(created.room.roomID, invitation.room.roomID);
    EXPECT_EQ(kParticipantInvited, Last(1).status);

    Say(2, RoomKind::kAcceptInvitation, created.room.code);
    EXPECT_EQ(kRoomActive, RoomStatuses(1).back());
    EXPECT_EQ(kRoomActive, RoomStatuses(2).back());
    // An active room no longer takes anyone by its code.
    Arrive(3, "Late");
    Say(3, RoomKind::kLookUpCode, created.room.code);
    EXPECT_EQ(RoomKind::kRoomFailed, Last(3).kind);
}

TEST_F(RoomServerTest, WrongCodesAndSizesAreAnsweredWithAFailure)
{
    Arrive(1, "Mina");
    struct Case {
        const char* what;
        RoomKind kind;
        const char* code;
        int minPlayers;
        int maxPlayers;
    };
    const Case cases[] = {
        {"no such code", RoomKind::kLookUpCode, "NOSUCH", 0, 0},
        {"accept of no such code", RoomKind::kAcceptInvitation, "NOSUCH", 0, 0},
        {"quick match for no one", RoomKind::kQuickMatch, "", 0, 0},
        {"quick match beyond four", RoomKind::kQuickMatch, "", 1, 4},
        {"quick match min above max", RoomKind::kQuickMatch, "", 2, 1},
        {"invitation for one", RoomKind::kCreateInvitation, "", 1, 1},
        {"invitation for five", RoomKind::kCreateInvitation, "", 2, 5},
    };
    // Each case long after the last, so that no wait for a wrong code answers it.
    uint64_t now = 0;
    for (const Case& test : cases) {
        m_sent[1].clear();
        m_server.Tick(now += 600000);
        Say(1, test.kind, test.code, test.minPlayers, test.maxPlayers);
        EXPECT_EQ(RoomKind::kRoomFailed, Last(1).kind) << test.what;
        EXPECT_EQ(test.kind, Last(1).answers) << test.what << ": the failure names the request it answers";
        EXPECT_EQ(std::string::npos, Last(1).error.find("Too many")) << test.what;
    }
    EXPECT_EQ(0u, m_server.getRoomCount());
    // A player's own code is not an invitation to itself.
    m_server.Tick(now += 600000);
    Say(1, RoomKind::kCreateInvitation, "", 2, 2);
    Say(1, RoomKind::kLookUpCode, Last(1).room.code);
    EXPECT_EQ("That is the code of your own game", Last(1).error);
    EXPECT_EQ(RoomKind::kLookUpCode, Last(1).answers);
}

TEST_F(RoomServerTest, PacketsGoOnlyToTheOtherPlayersOfTheSendersRoomAsSent)
{
    MeetByCode(1, 2);
    Arrive(3, "C");
    Arrive(4, "D");
    Say(3, RoomKind::kQuickMatch, "", 1, 1);
    Say(4, RoomKind::kQuickMatch, "", 1, 1);
    for (auto& entry : m_sent) {
        entry.second.clear();
    }
    const std::string sender = m_server.getParticipantID(1);

    SendData(1, {1, 2, 3}, true);
    SendData(1, {4, 5}, false);
    ASSERT_EQ(2u, m_sent[2].size());
    EXPECT_EQ(RoomKind::kRoomData, m_sent[2][0].message.kind);
    EXPECT_EQ(std::vector<uint8_t>({1, 2, 3}), m_sent[2][0].message.payload);
    EXPECT_EQ(sender, m_sent[2][0].message.participantID);
    EXPECT_TRUE(m_sent[2][0].reliable);
    EXPECT_EQ(std::vector<uint8_t>({4, 5}), m_sent[2][1].message.payload);
    EXPECT_FALSE(m_sent[2][1].reliable);
    EXPECT_TRUE(m_sent[1].empty()) << "nothing comes back to the sender";
    EXPECT_TRUE(m_sent[3].empty());
    EXPECT_TRUE(m_sent[4].empty());
}

TEST_F(RoomServerTest, PacketsOutsideAnActiveRoomAreDropped)
{
    Arrive(1, "A");
    Arrive(2, "B");
    SendData(1, {1}, true);
    Say(1, RoomKind::kQuickMatch, "", 1, 1);
    m_sent[1].clear();
    SendData(1, {1}, true);
    Say(2, RoomKind::kCreateInvitation, "", 2, 2);
    const std::string code = Last(2).room.code;
    // Only invited, not joined: the creator hears nothing from it.
    Arrive(3, "C");
    Say(3, RoomKind::kLookUpCode, code);
    m_sent[2].clear();
    SendData(3, {9}, true);
    EXPECT_TRUE(m_sent[1].empty());
    EXPECT_TRUE(m_sent[2].empty());
}

TEST_F(RoomServerTest, ADeclineIsToldToTheRoom)
{
    Arrive(1, "Mina");
    Arrive(2, "Otto");
    Say(1, RoomKind::kCreateInvitation, "", 2, 2);
    const std::string code = Last(1).room.code;
    Say(2, RoomKind::kLookUpCode, code);
    Say(2, RoomKind::kDeclineInvitation, code);
    const RoomMessage told = Last(1);
    EXPECT_EQ(RoomKind::kParticipantStatus, told.kind);
    EXPECT_EQ(kParticipantDeclined, told.status);
    EXPECT_EQ("Otto", told.name);
    EXPECT_EQ(kRoomInviting, m_server.FindRoomByCode(code)->status);
}

TEST_F(RoomServerTest, ALeavingOrLostPlayerIsToldAndTheEmptyRoomGoes)
{
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "connection lost" : "left");
        m_sent.clear();
        MeetByCode(1, 2);
        if (lost) {
            m_server.PeerDisconnected(2);
        } else {
            Say(2, RoomKind::kLeaveRoom);
        }
        const RoomMessage told = Last(1);
        EXPECT_EQ(RoomKind::kParticipantStatus, told.kind);
        EXPECT_EQ(kParticipantLeft, told.status);
        EXPECT_EQ(1u, m_server.getRoomCount());
        Say(1, RoomKind::kLeaveRoom);
        Say(1, RoomKind::kLeaveRoom);
        EXPECT_EQ(0u, m_server.getRoomCount());
        m_server.PeerDisconnected(1);
        m_server.PeerDisconnected(2);
    }
}

TEST_F(RoomServerTest, AnInviteeHearsWhenTheRoomGoesBeforeItAccepts)
{
    Arrive(1, "Mina");
    Arrive(2, "Otto");
    Say(1, RoomKind::kCreateInvitation, "", 2, 2);
    const std::string code = Last(1).room.code;
    Say(2, RoomKind::kLookUpCode, code);
    RoomMessage list;
    list.kind = RoomKind::kListRooms;
    list.count = 50;
    Say(2, list);
    ASSERT_EQ(1u, Last(2).rooms.size());
    EXPECT_EQ(kRoomInviting, Last(2).rooms[0].status);

    m_server.PeerDisconnected(1);
    EXPECT_EQ(kRoomDeleted, RoomStatuses(2).back());
    EXPECT_EQ(0u, m_server.getRoomCount());
    Say(2, list);
    EXPECT_TRUE(Last(2).rooms.empty());
}

TEST_F(RoomServerTest, MalformedOrUnsignedMessagesChangeNothing)
{
    m_server.PeerConnected(1);
    // Before signing in, nothing but a sign-in is heard.
    Say(1, RoomKind::kQuickMatch, "", 1, 1);
    EXPECT_EQ(0u, m_server.getRoomCount());
    const std::vector<std::vector<uint8_t>> garbage = {
        {}, {0}, {1}, {1, 200}, {2, 1}, {101, 1, 'P', 0}, {104, 1, 0, 0, 0, 1, 'P', 9}, {255, 255},
    };
    for (const std::vector<uint8_t>& bytes : garbage) {
        m_server.Received(1, bytes.data(), bytes.size(), true);
    }
    // Nor from a peer that never connected.
    m_server.Received(99, garbage[2].data(), garbage[2].size(), true);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ("", m_server.getParticipantID(99));
}

TEST_F(RoomServerTest, AClaimedIdentityIsNeverTaken)
{
    MeetByCode(1, 2);
    m_sent[2].clear();
    // A player that sends what looks like a relayed packet naming another
    // sender is refused: relayed data is the host's word only.
    RoomMessage forged;
    forged.kind = RoomKind::kRoomData;
    forged.roomID = m_server.FindPlayerRoom(1)->roomID;
    forged.participantID = m_server.getParticipantID(2);
    forged.payload = {1};
    const std::vector<uint8_t> bytes = forged.Encode();
    m_server.Received(1, bytes.data(), bytes.size(), true);
    EXPECT_TRUE(m_sent[2].empty());
    // And a name is a name: two players may share one, never an identity.
    Arrive(5, "Mina");
    EXPECT_NE(m_server.getParticipantID(1), m_server.getParticipantID(5));
}

class RoomServerLimitsTest : public RoomServerTest {
protected:
    RoomServerLimitsTest() : RoomServerTest(Lowered()) {}
    static RoomServer::Limits Lowered()
    {
        RoomServer::Limits limits;
        limits.connectionsPerAddress = 3;
        limits.signInMs = 5000;
        limits.lookUpSpacingMs = 500;
        limits.idleMs = 600000;
        return limits;
    }

    void LookUp(int peer, const std::string& code, uint64_t nowMs)
    {
        m_server.Tick(nowMs);
        m_sent[peer].clear();
        Say(peer, RoomKind::kLookUpCode, code);
    }
    bool Refused(int peer) { return Last(peer).error.rfind("Too many codes tried", 0) == 0; }
};

// Anyone may connect: one address holds a few connections, and a connection
// that never signs in gives its place back.
TEST_F(RoomServerLimitsTest, AnAddressHoldsAFewConnectionsAndTheSilentAreDropped)
{
    gx::test::GXLogCapture log;
    m_server.Tick(1000);
    for (int peer = 1; peer <= 3; ++peer) {
        EXPECT_TRUE(m_server.PeerConnected(peer, "10.1.1.1")) << peer;
    }
    EXPECT_FALSE(m_server.PeerConnected(4, "10.1.1.1"));
    EXPECT_TRUE(log.contains("10.1.1.1 already holds 3 connections; one more refused"));
    EXPECT_EQ("", m_server.getParticipantID(4)) << "a refused connection is not kept";
    EXPECT_TRUE(m_server.PeerConnected(5, "10.2.2.2")) << "another address is not held back";
    RoomMessage signIn;
    signIn.kind = RoomKind::kSignIn;
    signIn.name = "Mina";
    Say(1, signIn);

    m_server.Tick(5999);
    EXPECT_TRUE(m_dropped.empty());
    m_server.Tick(6000);
    EXPECT_EQ((std::vector<int>{2, 3, 5}), m_dropped);
    EXPECT_EQ(1u, m_server.getPeerCount()) << "the signed-in player stays";
    EXPECT_TRUE(log.contains("did not sign in within 5.0 s; dropped"));
    EXPECT_TRUE(m_server.PeerConnected(6, "10.1.1.1")) << "the dropped gave their places back";
    m_server.PeerDisconnected(1);
    m_server.PeerDisconnected(6);
    EXPECT_TRUE(m_server.PeerConnected(7, "10.1.1.1"));
}

// A player who signs in and then neither joins a room nor looks a code up
// gives its place back; the clock starts again at each look-up and when the
// player leaves a room, and a player in a room, even waiting alone, stays.
TEST_F(RoomServerLimitsTest, APlayerWhoUsesNoRoomGivesItsPlaceBack)
{
    gx::test::GXLogCapture log;
    const uint64_t idle = Lowered().idleMs;
    m_server.Tick(0);
    Arrive(1, "Idle");
    Arrive(2, "Waiting");
    Say(2, RoomKind::kQuickMatch, "", 1, 1);
    Arrive(3, "Typing");
    Arrive(4, "Leaving");
    Say(4, RoomKind::kCreateInvitation, "", 2, 2);
    LookUp(3, "ZZZZZZ", idle / 2);
    Say(4, RoomKind::kLeaveRoom);

    struct Moment {
        uint64_t nowMs;
        std::vector<int> dropped;
    };
    const Moment moments[] = {
        {idle - 1, {}}, {idle, {1}}, {idle + idle / 2 - 1, {1}}, {idle + idle / 2, {1, 3, 4}}, {10 * idle, {1, 3, 4}},
    };
    for (const Moment& moment : moments) {
        m_server.Tick(moment.nowMs);
        EXPECT_EQ(moment.dropped, m_dropped) << "at " << moment.nowMs << " ms";
    }
    EXPECT_EQ(1u, m_server.getPeerCount());
    EXPECT_NE(nullptr, m_server.FindPlayerRoom(2)) << "the player waiting for a match stays";
    EXPECT_TRUE(log.contains("P1 at 10.0.0.1 joined no room and looked no code up for 600.0 s; dropped"));
}

// A guesser waits longer after each wrong code, whether it reconnects or
// not, and the log says so once a wait; the right code still gets in.
TEST_F(RoomServerLimitsTest, EachWrongCodeDoublesTheWaitForTheConnectionAndItsAddress)
{
    gx::test::GXLogCapture log;
    Arrive(1, "Mina");
    Say(1, RoomKind::kCreateInvitation, "", 2, 2);
    const std::string code = Last(1).room.code;
    Arrive(2, "Guesser", "10.9.9.9");

    uint64_t now = 0;
    LookUp(2, "AAAAAA", now);
    EXPECT_EQ("No game waits with the code AAAAAA", Last(2).error);
    // The waits after 1 to 7 wrong codes in a row, then no longer.
    const uint64_t waits[] = {1000, 2000, 4000, 8000, 16000, 32000, 64000, 64000, 64000};
    for (const uint64_t wait : waits) {
        SCOPED_TRACE(wait);
        LookUp(2, code, now + wait - 1);
        EXPECT_TRUE(Refused(2)) << Last(2).error;
        EXPECT_EQ(RoomKind::kLookUpCode, Last(2).answers);
        Say(2, RoomKind::kAcceptInvitation, code);
        EXPECT_TRUE(Refused(2)) << "joining by a code not looked up is a guess too";
        EXPECT_EQ(RoomKind::kAcceptInvitation, Last(2).answers);
        now += wait;
        LookUp(2, "AAAAAA", now);
        EXPECT_EQ("No game waits with the code AAAAAA", Last(2).error);
    }
    const auto told = std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
        return line.find("tries codes too fast (7 missed in a row): one look-up per 64.0 s") != std::string::npos;
    });
    EXPECT_EQ(3, told) << "once a wait, however often it is tried";
    LookUp(2, "AAAAAA", now + 1);
    EXPECT_EQ("Too many codes tried: try again in 64 seconds", Last(2).error);

    // A new connection from the same address waits as well; another address does not.
    m_server.PeerDisconnected(2);
    Arrive(3, "Guesser", "10.9.9.9");
    LookUp(3, code, now + 1);
    EXPECT_TRUE(Refused(3));
    Arrive(4, "Otto", "10.4.4.4");
    LookUp(4, code, now + 1);
    EXPECT_EQ(RoomKind::kInvitation, Last(4).kind);

    // Once the wait is over the right code is heard, and the room joined at once.
    now += 64000;
    LookUp(3, code, now);
    ASSERT_EQ(RoomKind::kInvitation, Last(3).kind);
    Say(3, RoomKind::kAcceptInvitation, code);
    EXPECT_EQ(kRoomActive, RoomStatuses(3).back());
    EXPECT_EQ(kRoomActive, RoomStatuses(1).back());
}

TEST_F(RoomServerLimitsTest, AQuietSpellForgivesTheMissesButARightCodeDoesNot)
{
    Arrive(1, "Mina");
    Say(1, RoomKind::kCreateInvitation, "", 2, 2);
    const std::string code = Last(1).room.code;
    Arrive(2, "Otto");
    uint64_t now = 0;
    for (const uint64_t wait : {0, 1000, 2000}) {
        LookUp(2, "BBBBBB", now += wait);
    }
    // Three misses: the next wait is 4 s; a right code in between forgives nothing.
    LookUp(2, code, now += 4000);
    ASSERT_EQ(RoomKind::kInvitation, Last(2).kind);
    LookUp(2, "BBBBBB", now += 500);
    LookUp(2, "BBBBBB", now + 7999);
    EXPECT_TRUE(Refused(2)) << "four misses in a row: 8 s";
    // Two of the longest waits without a look-up, and a miss costs 1 s again.
    now += 128000;
    LookUp(2, "BBBBBB", now);
    LookUp(2, "BBBBBB", now + 1000);
    EXPECT_FALSE(Refused(2)) << Last(2).error;
}

// Strangers who look a code up learn whose room it is; they never use up
// the room, and the friend who holds the code still joins.
TEST_F(RoomServerLimitsTest, LookUpsNeverTakeTheFriendsPlace)
{
    Arrive(1, "Mina");
    Say(1, RoomKind::kCreateInvitation, "", 2, 2);
    const std::string code = Last(1).room.code;
    for (int stranger = 10; stranger < 40; ++stranger) {
        Arrive(stranger, "Stranger");
        LookUp(stranger, code, 0);
        EXPECT_EQ(RoomKind::kInvitation, Last(stranger).kind) << stranger;
    }
    EXPECT_EQ(kRoomInviting, m_server.FindRoomByCode(code)->status);
    Arrive(2, "Otto");
    LookUp(2, code, 0);
    ASSERT_EQ(RoomKind::kInvitation, Last(2).kind);
    Say(2, RoomKind::kAcceptInvitation, code);
    EXPECT_EQ(kRoomActive, RoomStatuses(1).back());
    EXPECT_EQ(kRoomActive, RoomStatuses(2).back());
    EXPECT_EQ(kRoomDeleted, RoomStatuses(10).back()) << "the strangers are told the game went";
}

}  // namespace
