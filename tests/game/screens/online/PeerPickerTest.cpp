/*
 * Tests the nearby-game picker. A picker that binds the games' LAN port answers probes for its
 * session, and one that cannot bind it searches by probing; the two then connect through
 * PeerSessions. PickerOwner stands as the delegate: it creates the session, takes over the
 * connected one and keeps the data that arrives on it. Helper sockets let a test act as a stranger
 * that holds the games' port, hears probes and sends encoded answers, real, damaged or forged.
 * LoopbackSocket and StrangerOnTheNetwork bind separate loopback addresses to play other machines
 * on the network.
 */
#include "game/screens/online/PeerPicker.h"

#include <enet/enet.h>

#include <string>
#include <vector>

#include "game/online/LanProbe.h"
#include "game/online/PeerSession.h"
#include "tests/game/online/NetPopupFixture.h"

namespace {

// The session ID that probes and answers are encoded and decoded with; messages under any other ID
// are ignored.
const char kSessionID[] = "L_MAIN_BRV_TAVORI_BTSS";

// Stands where the platform's leaderboard object stands: hands the picker a
// session and takes the connected one over.
class PickerOwner : public PeerPicker::Delegate {
public:
    // Records the connection type asked for, then creates a peer-mode session under this owner's
    // name.
    PeerSession* peerPickerControllerSessionForConnectionType(PeerPicker*, int type) override
    {
        askedType = type;
        return PeerSession::create(kSessionID, name, PeerSession::kSessionModePeer);
    }
    // Takes the session over: it is retained and its delegate cleared. Its data handler replaces
    // received with the latest bytes rather than appending them.
    void peerPickerControllerDidConnectPeer(PeerPicker* picker, const std::string& id, PeerSession* connected) override
    {
        peerID = id;
        session = connected;
        session->retain();
        session->setDelegate(nullptr);
        session->setDataReceiveHandler([this](const uint8_t* bytes, int length, const std::string&) {
            received.assign(reinterpret_cast<const char*>(bytes), length);
        });
        picker->dismiss();
    }
    void peerPickerControllerDidCancel(PeerPicker* picker) override
    {
        ++cancelled;
        picker->dismiss();
    }
    // Disconnects and releases the session taken over, if any.
    ~PickerOwner() override
    {
        if (session) {
            session->disconnectFromAllPeers();
            session->release();
        }
    }

    std::string name;
    int askedType = 0;
    std::string peerID;
    PeerSession* session = nullptr;
    std::string received;
    int cancelled = 0;
};

class PeerPickerTest : public NetPopupTest {
protected:
    void SetUp() override
    {
        NetPopupTest::SetUp();
        // Each test's pickers use a fresh free port as the games' port.
        m_nLanPort = freePort();
        ASSERT_NE(0, m_nLanPort);
        PeerPicker::SetLanPort(m_nLanPort);
        // Tests send only to this machine.
        PeerPicker::SetBroadcastAddress("127.0.0.1");
    }
    void TearDown() override
    {
        for (PeerPicker* picker : m_held) {
            picker->dismiss();
            picker->release();
        }
        // Autopick, port and broadcast address are static, so they are put back for the next test.
        PeerPicker::SetAutoPick(false);
        PeerPicker::SetLanPort(NetLink::kGamePort);
        PeerPicker::SetBroadcastAddress("255.255.255.255");
        NetPopupTest::TearDown();
    }
    PeerPicker* showPicker(PickerOwner* owner)
    {
        PeerPicker* picker = PeerPicker::create();
        picker->retain();
        m_held.push_back(picker);
        picker->setDelegate(owner);
        picker->show();
        return picker;
    }

    // What hearProbe learned: whether a probe came, the port it was sent from (where answers go),
    // and its nonce.
    struct ProbeHeard {
        bool heard = false;
        uint16_t port = 0;
        uint64_t nonce = 0;
    };
    // A stranger's socket on the games' port, where it hears the probes,
    // and another of its sockets.
    void openStranger(NetLink::Datagram& onGamesPort, NetLink::Datagram& other)
    {
        std::string error;
        ASSERT_TRUE(onGamesPort.Open(m_nLanPort, &error)) << error;
        ASSERT_TRUE(other.Open(0, &error)) << error;
    }
    // Echoes the probe's nonce, which is what makes the answer a reply to that probe.
    static LanProbe::Answer answerTo(const ProbeHeard& probe, uint16_t port, const std::string& name)
    {
        LanProbe::Answer answer;
        answer.instance = 99;
        answer.nonce = probe.nonce;
        answer.port = port;
        answer.name = name;
        return answer;
    }
    // Waits, as a game does on the games' port, for a searching game's probe.
    ProbeHeard hearProbe(NetLink::Datagram& socket)
    {
        ProbeHeard probe;
        uint8_t buffer[LanProbe::kMaxLength];
        // Reads datagrams frame by frame until one decodes as a probe of this session; the
        // sender's port is overwritten on each read, so it ends as that probe's port.
        probe.heard = runUntil([&] {
            std::string host;
            uint32_t instance = 0;
            const int length = socket.Receive(buffer, sizeof(buffer), &host, &probe.port);
            return length > 0 && LanProbe::DecodeProbe(kSessionID, buffer, length, &instance, &probe.nonce);
        });
        return probe;
    }

    uint16_t m_nLanPort = 0;
    std::vector<PeerPicker*> m_held;
};

TEST_F(PeerPickerTest, TheSecondGameOnAMachineFindsTheFirstAndBothConnect)
{
    PickerOwner first;
    first.name = "Mika's game";
    PickerOwner second;
    PeerPicker* waiting = showPicker(&first);
    PeerPicker* searching = showPicker(&second);
    // The first picker asked its owner for a session of the nearby type.
    EXPECT_EQ(PeerPicker::kConnectionTypeNearby, first.askedType);
    // The first picker bound the games' port and answers; the second could not bind it, so it
    // searches.
    EXPECT_TRUE(waiting->isAnswering());
    EXPECT_FALSE(searching->isAnswering()) << "the port is the first game's";

    ASSERT_TRUE(runUntil([&] { return !searching->getFound().empty(); }));
    EXPECT_TRUE(waiting->getFound().empty()) << "a game never lists itself";
    EXPECT_EQ("Mika's game", searching->getFound()[0].name);
    EXPECT_EQ("127.0.0.1", searching->getFound()[0].host);
    EXPECT_EQ("Tap a game to play!", searching->getStatus());

    // Picking row 0 calls the listed game; both owners then take a session over and dismiss their
    // pickers.
    searching->pick(0);
    ASSERT_TRUE(runUntil([&] { return first.session && second.session; }));
    EXPECT_EQ(nullptr, waiting->getParent()) << "the owner dismissed both pickers";
    // The searching side names its peer by host and the first session's port.
    EXPECT_EQ(second.peerID, "127.0.0.1:" + std::to_string(first.session->getPort()));

    std::string error;
    // Five bytes sent from the second session must reach the first owner's handler.
    ASSERT_TRUE(second.session->sendDataToAllPeers("hello", 5, true, &error)) << error;
    ASSERT_TRUE(runUntil([&] { return !first.received.empty(); }));
    EXPECT_EQ("hello", first.received);
}

TEST_F(PeerPickerTest, AutoplayPicksTheFirstGameListed)
{
    PickerOwner first;
    PickerOwner second;
    showPicker(&first);
    // Autopick is set only after the first picker shows, so only the second calls on its own;
    // neither owner may see a cancel.
    PeerPicker::SetAutoPick(true);
    showPicker(&second);
    ASSERT_TRUE(runUntil([&] { return first.session && second.session; }));
    EXPECT_EQ(0, first.cancelled + second.cancelled);
}

// Anyone on the network may send to the game's port: only a probe of the
// same session is answered, and the answer says where the session waits.
TEST_F(PeerPickerTest, OnlyAProbeOfTheSameSessionIsAnswered)
{
    PickerOwner owner;
    PeerPicker* picker = showPicker(&owner);
    ASSERT_TRUE(picker->isAnswering());
    NetLink::Datagram stranger;
    std::string error;
    ASSERT_TRUE(stranger.Open(0, &error)) << error;

    // Three strays: a probe for another session, a true probe with one byte added, and 300 bytes
    // of junk.
    std::vector<uint8_t> otherGame = LanProbe::EncodeProbe("ANOTHER_GAME", 5, 77);
    std::vector<uint8_t> tooLong = LanProbe::EncodeProbe(kSessionID, 5, 77);
    tooLong.push_back(0);
    std::vector<uint8_t> junk(300, 'L');
    for (const std::vector<uint8_t>* datagram : {&otherGame, &tooLong, &junk}) {
        ASSERT_TRUE(stranger.SendTo("127.0.0.1", m_nLanPort, datagram->data(), static_cast<int>(datagram->size())));
    }
    // A distinctive nonce, so the answer's echo of it can be checked.
    const uint64_t nonce = 0xfeedface12345678u;
    const std::vector<uint8_t> probe = LanProbe::EncodeProbe(kSessionID, 5, nonce);
    ASSERT_TRUE(stranger.SendTo("127.0.0.1", m_nLanPort, probe.data(), static_cast<int>(probe.size())));

    uint8_t buffer[LanProbe::kMaxLength];
    std::vector<LanProbe::Answer> answers;
    ASSERT_TRUE(runUntil([&] {
        int length = 0;
        // Drains every waiting datagram each frame; each one must decode as an answer for this
        // session.
        while ((length = stranger.Receive(buffer, sizeof(buffer), nullptr, nullptr)) > 0) {
            LanProbe::Answer answer;
            EXPECT_TRUE(LanProbe::DecodeAnswer(kSessionID, buffer, length, &answer));
            answers.push_back(answer);
        }
        return !answers.empty();
    }));
    // A few more frames: the three strays must have brought nothing more.
    for (int i = 0; i < 10; ++i) {
        tick();
    }
    // Receive returns 0 here, so nothing more arrived.
    EXPECT_EQ(0, stranger.Receive(buffer, sizeof(buffer), nullptr, nullptr));
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(picker->getSession()->getPort(), answers[0].port);
    EXPECT_EQ(nonce, answers[0].nonce) << "the answer repeats the probe's number";
    // Answering lists nothing on the answering side.
    EXPECT_TRUE(picker->getFound().empty());
}

// Anyone on the network may send to a searching game: only a reply to one of
// its probes, from the game's port it went to, is listed.
TEST_F(PeerPickerTest, OnlyARealReplyToAProbeIsListed)
{
    NetLink::Datagram stranger;
    NetLink::Datagram elsewhere;
    // The stranger holds the games' port, so the picker cannot answer and searches instead;
    // elsewhere is a second socket off that port.
    ASSERT_NO_FATAL_FAILURE(openStranger(stranger, elsewhere));
    PickerOwner owner;
    PeerPicker* picker = showPicker(&owner);
    EXPECT_FALSE(picker->isAnswering());
    const ProbeHeard probe = hearProbe(stranger);
    ASSERT_TRUE(probe.heard);

    // Four answers that must all be ignored: one cut a byte short, one whose last byte is a
    // newline, one with a nonce never sent, and a true answer from a socket off the games' port.
    const LanProbe::Answer answer = answerTo(probe, 4000, "Sam's game");
    std::vector<uint8_t> cut = LanProbe::EncodeAnswer(kSessionID, answer);
    cut.pop_back();
    std::vector<uint8_t> control = LanProbe::EncodeAnswer(kSessionID, answer);
    control.back() = '\n';
    LanProbe::Answer unasked = answer;
    unasked.nonce = probe.nonce + 1;
    std::vector<uint8_t> forged = LanProbe::EncodeAnswer(kSessionID, unasked);
    for (const std::vector<uint8_t>* datagram : {&cut, &control, &forged}) {
        ASSERT_TRUE(stranger.SendTo("127.0.0.1", probe.port, datagram->data(), static_cast<int>(datagram->size())));
    }
    const std::vector<uint8_t> good = LanProbe::EncodeAnswer(kSessionID, answer);
    ASSERT_TRUE(elsewhere.SendTo("127.0.0.1", probe.port, good.data(), static_cast<int>(good.size())));
    tickFor(0.3f);
    EXPECT_TRUE(picker->getFound().empty()) << "a wrong number, or not from the games' port";

    // The same true answer, now from the games' port, is listed.
    ASSERT_TRUE(stranger.SendTo("127.0.0.1", probe.port, good.data(), static_cast<int>(good.size())));
    ASSERT_TRUE(runUntil([&] { return !picker->getFound().empty(); }));
    tickFor(0.3f);
    drawAndKeep("peer-picker-listed");
    EXPECT_EQ(1u, picker->getFound().size());
    EXPECT_EQ(4000, picker->getFound()[0].port);
    // A game that stops answering leaves the list.
    tickFor(3.5f);
    EXPECT_TRUE(picker->getFound().empty());
}

// Something that answers the search but takes no call is given up after a
// short while, not waited out, and the real game is paired.
TEST_F(PeerPickerTest, AnAnswerThatTakesNoCallIsPassedOverForTheRealGame)
{
    NetLink::Datagram stranger;
    NetLink::Datagram deaf;
    ASSERT_NO_FATAL_FAILURE(openStranger(stranger, deaf));
    PickerOwner searching;
    PeerPicker::SetAutoPick(true);
    PeerPicker* picker = showPicker(&searching);
    const ProbeHeard probe = hearProbe(stranger);
    ASSERT_TRUE(probe.heard);
    // The lure names the deaf socket's port, where nothing ever takes a call.
    LanProbe::Answer answer = answerTo(probe, deaf.getPort(), "Not a game");
    const std::vector<uint8_t> lure = LanProbe::EncodeAnswer(kSessionID, answer);
    ASSERT_TRUE(stranger.SendTo("127.0.0.1", probe.port, lure.data(), static_cast<int>(lure.size())));
    // With autopick on, the picker calls the lure as soon as it is listed.
    ASSERT_TRUE(runUntil([&] { return picker->getStatus() == "Calling Not a game..."; }));

    // A flood of answers nobody asked for, while the call waits.
    for (uint64_t n = 1; n <= 200; ++n) {
        // Every nonce differs from the probe's, so none of these is a reply.
        answer.nonce = probe.nonce + n;
        const std::vector<uint8_t> flood = LanProbe::EncodeAnswer(kSessionID, answer);
        stranger.SendTo("127.0.0.1", probe.port, flood.data(), static_cast<int>(flood.size()));
    }
    // After kCallSeconds the call is given up.
    tickFor(PeerPicker::kCallSeconds + 0.1f);
    EXPECT_EQ("That game did not answer. Looking again...", picker->getStatus());
    // Still answering, it is not called again.
    ASSERT_TRUE(stranger.SendTo("127.0.0.1", probe.port, lure.data(), static_cast<int>(lure.size())));
    tickFor(0.3f);
    EXPECT_TRUE(picker->getFound().empty());

    // Closing the stranger frees the games' port, so the next picker can bind it, answer, and be
    // found.
    stranger.Close();
    PickerOwner waiting;
    showPicker(&waiting);
    ASSERT_TRUE(runUntil([&] { return searching.session && waiting.session; }));
}

// A socket on one loopback address, as another machine of the network has.
class LoopbackSocket {
public:
    // Binds the given loopback address and port without blocking; isOpen is true only if creating,
    // binding and setting the option all succeed.
    LoopbackSocket(const std::string& address, uint16_t port)
    {
        m_socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        ENetAddress bound{};
        enet_address_set_host_ip(&bound, address.c_str());
        bound.port = port;
        m_bOpen = m_socket != ENET_SOCKET_NULL && enet_socket_bind(m_socket, &bound) == 0 &&
                  enet_socket_set_option(m_socket, ENET_SOCKOPT_NONBLOCK, 1) == 0;
    }
    ~LoopbackSocket()
    {
        if (m_socket != ENET_SOCKET_NULL) {
            enet_socket_destroy(m_socket);
        }
    }
    bool isOpen() const { return m_bOpen; }
    void SendTo(const ENetAddress& to, const std::vector<uint8_t>& bytes)
    {
        ENetBuffer buffer;
        buffer.data = const_cast<uint8_t*>(bytes.data());
        buffer.dataLength = bytes.size();
        enet_socket_send(m_socket, &to, &buffer, 1);
    }
    // One waiting datagram; false when none waits.
    bool Receive(std::vector<uint8_t>* bytes, ENetAddress* from)
    {
        // The buffer is sized kMaxLength for the read, then cut to the length read, or emptied
        // when nothing came.
        bytes->assign(LanProbe::kMaxLength, 0);
        ENetBuffer buffer;
        buffer.data = bytes->data();
        buffer.dataLength = bytes->size();
        // A socket that failed to open reads as empty without calling enet.
        const int length = m_bOpen ? enet_socket_receive(m_socket, from, &buffer, 1) : 0;
        bytes->resize(length > 0 ? static_cast<size_t>(length) : 0);
        return length > 0;
    }

private:
    ENetSocket m_socket = ENET_SOCKET_NULL;
    bool m_bOpen = false;
};

// A network on loopback addresses: the probes broadcast to 127.255.255.255;
// a stranger's machine, 127.0.0.2, answers each probe as four games, each
// time under new numbers and on new ports where nothing takes a call; a
// real game's machine, 127.0.0.1 (which the game's session answers from),
// answers with where its session waits.
class StrangerOnTheNetwork {
public:
    explicit StrangerOnTheNetwork(uint16_t lanPort)
        : m_heard("127.255.255.255", lanPort), m_stranger("127.0.0.2", lanPort), m_real("127.0.0.1", lanPort)
    {
        // Sixteen datagram sockets on system-chosen ports; they only give the lures ports where
        // nothing takes a call.
        for (NetLink::Datagram& deaf : m_deaf) {
            deaf.Open(0, nullptr);
        }
        game = PeerSession::create(kSessionID, "Real game", PeerSession::kSessionModePeer);
        game->retain();
        // The real game's session is made available so it can be called.
        game->setAvailable(true);
    }
    ~StrangerOnTheNetwork()
    {
        game->disconnectFromAllPeers();
        game->release();
    }
    bool isOpen() const
    {
        return m_heard.isOpen() && m_stranger.isOpen() && m_real.isOpen() && m_deaf[0].isOpen() && game->isAvailable();
    }

    // Answers the probes that came.
    void Answer()
    {
        std::vector<uint8_t> probe;
        ENetAddress from{};
        // Handles every probe waiting; anything that is not a probe of this session is skipped.
        while (m_heard.Receive(&probe, &from)) {
            uint32_t instance = 0;
            LanProbe::Answer answer;
            if (!LanProbe::DecodeProbe(kSessionID, probe.data(), static_cast<int>(probe.size()), &instance,
                                       &answer.nonce)) {
                continue;
            }
            // Four lures a probe, each with a new instance and name from the counter. The port
            // cycles through the deaf sockets by counter mod 16; for example, lure 101 uses socket
            // 5.
            for (int i = 0; i < 4; ++i) {
                answer.instance = ++m_nLures;
                answer.port = m_deaf[m_nLures % kDeafPorts].getPort();
                answer.name = "Free game " + std::to_string(m_nLures);
                m_stranger.SendTo(from, LanProbe::EncodeAnswer(kSessionID, answer));
            }
            answer.instance = 7;
            answer.port = game->getPort();
            answer.name = "Real game";
            m_real.SendTo(from, LanProbe::EncodeAnswer(kSessionID, answer));
        }
    }
    // Paired once the session has a connected peer ID.
    bool paired() const { return !game->getConnectedPeerID().empty(); }

    PeerSession* game = nullptr;

private:
    LoopbackSocket m_heard;
    LoopbackSocket m_stranger;
    LoopbackSocket m_real;
    static constexpr uint32_t kDeafPorts = 16;
    NetLink::Datagram m_deaf[kDeafPorts];
    // Starts at 100, so the first lure's instance is 101.
    uint32_t m_nLures = 100;
};

// Index of the first listed row from the host, or -1 when there is none.
int RowOf(const PeerPicker* picker, const std::string& host)
{
    const std::vector<PeerPicker::Found>& found = picker->getFound();
    for (size_t i = 0; i < found.size(); ++i) {
        if (found[i].host == host) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The stranger's machine takes one row, however many games it claims to
// be, so the real game is listed beside it; once a call to it fails, it is
// passed over whatever ports it names next, and the real game is called.
TEST_F(PeerPickerTest, AMachineAnsweringAsManyGamesTakesOneRowAndIsPassedOverOnceItFails)
{
    // Probes go to the loopback broadcast address, where the network's listening socket hears
    // them.
    PeerPicker::SetBroadcastAddress("127.255.255.255");
    StrangerOnTheNetwork network(m_nLanPort);
    ASSERT_TRUE(network.isOpen());
    PickerOwner searching;
    PeerPicker* picker = showPicker(&searching);
    EXPECT_FALSE(picker->isAnswering()) << "the games' port is the network's";
    // Each frame, the network answers the probes waiting before the picker ticks.
    const auto frame = [&] {
        network.Answer();
        tick();
    };
    ASSERT_TRUE(
        RunFramesUntil(frame, [&] { return RowOf(picker, "127.0.0.2") >= 0 && RowOf(picker, "127.0.0.1") >= 0; }));
    EXPECT_EQ(2u, picker->getFound().size()) << "one row a machine";

    picker->pick(RowOf(picker, "127.0.0.2"));
    // Runs (kCallSeconds + 0.1) × 60 frames, the length of a call at 60 frames a second.
    for (int i = 0; i < static_cast<int>((PeerPicker::kCallSeconds + 0.1f) * 60); ++i) {
        frame();
    }
    EXPECT_EQ("That game did not answer. Looking again...", picker->getStatus());
    // Three more probes answered on new ports.
    for (int i = 0; i < 180; ++i) {
        frame();
        ASSERT_EQ(-1, RowOf(picker, "127.0.0.2")) << "frame " << i;
    }
    ASSERT_NE(-1, RowOf(picker, "127.0.0.1"));
    picker->pick(RowOf(picker, "127.0.0.1"));
    ASSERT_TRUE(RunFramesUntil(frame, [&] { return searching.session && network.paired(); }));
}

// The autoplay picks whatever is listed first: a call to the stranger fails
// and the real game follows.
TEST_F(PeerPickerTest, AutoplayPairsWithTheRealGameWhileAMachineAnswersAsManyGames)
{
    PeerPicker::SetBroadcastAddress("127.255.255.255");
    StrangerOnTheNetwork network(m_nLanPort);
    ASSERT_TRUE(network.isOpen());
    // Autopick takes the first row, which may be the stranger's, so the wait covers a failed call
    // followed by pairing with the real game.
    PeerPicker::SetAutoPick(true);
    PickerOwner searching;
    showPicker(&searching);
    ASSERT_TRUE(RunFramesUntil(
        [&] {
            network.Answer();
            tick();
        },
        [&] { return searching.session && network.paired(); }));
}

TEST_F(PeerPickerTest, CancelTellsTheOwnerAndTheLookIsTheGamesPopup)
{
    PickerOwner owner;
    PeerPicker* picker = showPicker(&owner);
    tickFor(0.5f);
    drawAndKeep("peer-picker");
    const gx::GXPoint panel = centreOf(picker->getPanel());
    const Rgb cream = pixelAt(panel.x, panel.y - 40);
    EXPECT_GT(cream.r, 200);
    EXPECT_GT(cream.g, 180);
    // 200 and 125 off the panel's centre, inside the title band, whose blue is high and red low.
    const Rgb band = pixelAt(panel.x - 200, panel.y + 125);
    EXPECT_GT(band.b, 180) << "the blue title band";
    EXPECT_LT(band.r, 120);

    tapNode(picker->getCancelItem());
    tickFor(0.2f);
    EXPECT_EQ(1, owner.cancelled);
    EXPECT_EQ(nullptr, picker->getParent());
}

}  // namespace
