#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "game/online/DirectMatch.h"
#include "game/online/NetworkMatch.h"
#include "game/online/PeerSession.h"
#include "game/online/RoomClient.h"
#include "game/online/platform/GameCenterManager.h"
#include "game/online/platform/KZLeaderBoard.h"
#include "game/online/platform/MPManager.h"
#include "game/online/server/RoomHost.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/TopMessage.h"
#include "game/screens/Versus.h"
#include "tests/game/netplay/NetMatchFixture.h"
#include "tests/game/online/NetWait.h"
#include "tests/game/online/RoomPlayer.h"

namespace {

// The frames from the versus screen's first to the match's third second:
// the intro (1.3 s), the fade into the match (0.2 s) and its hand-over, and
// the match's start (it serves after 1 s). Every frame from the intro's end
// to the match's first frames is tried; the screens that merely stand, one
// frame in six.
constexpr int kWindowFrames = 190;
constexpr int kEveryFrameFrom = 66;
constexpr int kEveryFrameTo = 112;
constexpr int kStride = 6;
// From the rival's leaving to the main menu: the fade home and a frame or two.
constexpr int kHomeFrames = 20;
// Frame times as a busy machine gives them, in milliseconds.
constexpr double kFrameMs[] = {16.7, 14.2, 21.5, 16.7, 33.4, 12.1, 18.9};

std::vector<int> FramesToTry()
{
    std::vector<int> frames;
    for (int frame = 0; frame < kWindowFrames; ++frame) {
        if ((frame >= kEveryFrameFrom && frame <= kEveryFrameTo) || frame % kStride == 0) {
            frames.push_back(frame);
        }
    }
    return frames;
}

// The rival's game on the far side of a real link on 127.0.0.1, and this
// game's end of it wired as the program wires it.
class Rival {
public:
    virtual ~Rival() = default;
    // The link up and this game's side of it ready for the match; false on failure.
    virtual bool Connect() = 0;
    // Serves what this game's frames do not.
    virtual void Serve() = 0;
    // The rival's game goes, and what its going sends is on its way to this
    // game, which reads it in its next frame.
    virtual bool Vanish() = 0;
};

// Two players of a room host in this process: this game's through the room
// manager, served every frame as the program serves it.
class RoomRival : public Rival {
public:
    explicit RoomRival(RoomHost& host) : m_host(host) {}
    ~RoomRival() override
    {
        gx::GXDirector::sharedDirector()->removeUnpausableTarget(m_pMine);
        MPManager* manager = MPManager::sharedInstance();
        manager->roomToTrack = nullptr;
        manager->setClient(nullptr);
        m_pMine->release();
    }

    bool Connect() override
    {
        MPManager* manager = MPManager::sharedInstance();
        manager->roomToTrack = nullptr;
        manager->setClient(m_pMine);
        m_pMine->setRoomDelegate(manager);
        if (!m_pMine->signIn("127.0.0.1", m_host.getPort(), "Mina") ||
            !m_rival.client->signIn("127.0.0.1", m_host.getPort(), "Otto") ||
            !pump([&] { return m_pMine->isSignedIn() && m_rival.client->isSignedIn(); })) {
            return false;
        }
        m_pMine->startQuickMatch(1, 1);
        m_rival.client->startQuickMatch(1, 1);
        if (!pump([&] { return manager->roomToTrack && manager->roomToTrack->status == kRoomActive; })) {
            return false;
        }
        gx::GXDirector::sharedDirector()->addUnpausableTarget(m_pMine);
        return true;
    }
    void Serve() override
    {
        m_host.Service(0);
        m_rival.client->Service(0);
    }
    bool Vanish() override
    {
        const size_t before = m_host.getServer().getPeerCount();
        m_rival.client->signOut();
        // The host has told this game once it has let the rival go.
        return RunFramesUntil([&] { m_host.Service(1); }, [&] { return m_host.getServer().getPeerCount() < before; });
    }

private:
    bool pump(const std::function<bool()>& done)
    {
        return RunFramesUntil(
            [&] {
                m_host.Service(1);
                m_pMine->Service(1);
                m_rival.client->Service(1);
            },
            done);
    }

    RoomHost& m_host;
    RoomClient* m_pMine = new RoomClient();
    RoomPlayer m_rival;
};

// A direct match this game hosts and the rival's game joined, each served
// every frame by its own poll; the rival's going ends its link.
class DirectRival : public Rival, public DirectMatch::Delegate {
public:
    ~DirectRival() override
    {
        GameCenterManager* shared = GameCenterManager::sharedInstance();
        shared->setMatch(nullptr);
        shared->delegate = nullptr;
        shared->matchStarted = false;
        for (DirectMatch* match : {m_pMine, m_pRival}) {
            if (match) {
                match->disconnect();
                match->release();
            }
        }
    }

    bool Connect() override
    {
        std::string error;
        m_pMine = DirectMatch::host(0, &error);
        if (!m_pMine) {
            return false;
        }
        m_pMine->retain();
        GameCenterManager* shared = GameCenterManager::sharedInstance();
        shared->delegate = KZLeaderBoard::sharedLeaderBoard();
        // Already started, as the match is when its games reach the versus screen.
        shared->matchStarted = true;
        shared->setMatch(m_pMine);
        m_pRival = DirectMatch::join("127.0.0.1", m_pMine->getPort(), &error);
        if (!m_pRival) {
            return false;
        }
        m_pRival->retain();
        m_pRival->setDelegate(this);
        return RunFramesUntil([] { gx::GXDirector::sharedDirector()->mainLoop(); },
                              [&] { return m_pMine->expectedPlayerCount() == 0 && m_bJoined; });
    }
    void Serve() override {}
    bool Vanish() override
    {
        m_pRival->disconnect();
        return true;
    }

    void matchDidReceiveData(DirectMatch*, const uint8_t*, int, const std::string&) override {}
    void matchPlayerDidChangeState(DirectMatch*, const std::string&, int state) override
    {
        m_bJoined = state == DirectMatch::kPlayerStateConnected;
    }
    void matchConnectionWithPlayerFailed(DirectMatch*, const std::string&, const std::string&) override {}
    void matchDidFailWithError(DirectMatch*, const std::string&) override {}

private:
    DirectMatch* m_pMine = nullptr;
    DirectMatch* m_pRival = nullptr;
    bool m_bJoined = false;
};

// A peer session this game waits on and the rival's game called; the
// rival's going ends the session's link.
class SessionRival : public Rival, public PeerSession::Delegate {
public:
    ~SessionRival() override
    {
        for (PeerSession* session : {m_pMine, m_pRival}) {
            if (session) {
                session->setDelegate(nullptr);
                session->disconnectFromAllPeers();
                session->release();
            }
        }
    }

    bool Connect() override
    {
        m_pMine = PeerSession::create(KZLeaderBoard::kSessionID, "", PeerSession::kSessionModePeer);
        m_pMine->retain();
        m_pMine->setDelegate(KZLeaderBoard::sharedLeaderBoard());
        m_pMine->setAvailable(true);
        m_pRival = PeerSession::create(KZLeaderBoard::kSessionID, "", PeerSession::kSessionModePeer);
        m_pRival->retain();
        m_pRival->setDelegate(this);
        std::string error;
        return m_pRival->connectToPeer("127.0.0.1", m_pMine->getPort(), &error) &&
               RunFramesUntil([] { gx::GXDirector::sharedDirector()->mainLoop(); },
                              [&] { return m_bJoined && !m_pMine->getConnectedPeerID().empty(); });
    }
    void Serve() override {}
    bool Vanish() override
    {
        m_pRival->disconnectFromAllPeers();
        return true;
    }

    void sessionPeerDidChangeState(PeerSession*, const std::string&, int state) override
    {
        m_bJoined = state == PeerSession::kPeerStateConnected;
    }

private:
    PeerSession* m_pMine = nullptr;
    PeerSession* m_pRival = nullptr;
    bool m_bJoined = false;
};

class RivalLeavesTest : public NetMatchTest {
protected:
    void SetUp() override
    {
        NetMatchTest::SetUp();
        std::string error;
        ASSERT_TRUE(m_host.Open("127.0.0.1", 0, &error)) << error;
        TopMessage::SetShowObserver([this](int number) { m_shown.push_back(number); });
    }
    void TearDown() override
    {
        TopMessage::SetShowObserver(nullptr);
        NetMatchTest::TearDown();
    }

    void jitteredTick(int frame)
    {
        s_clock.setFrameInterval(kFrameMs[frame % std::size(kFrameMs)] / 1000.0);
        tick();
        s_clock.setFrameInterval(1.0 / 60.0);
    }

    // The running screen, as its root layer.
    template <typename Layer>
    bool showing() const
    {
        gx::GXScene* scene = m_pDirector->getRunningScene();
        return scene && scene->getChildrenCount() > 0 &&
               dynamic_cast<Layer*>(static_cast<gx::GXNode*>(scene->getChildren()->objectAtIndex(0)));
    }
    bool atMainMenu() const { return showing<KZMainLayer>(); }
    bool onRunningScene(gx::GXNode* node) const
    {
        while (node && node->getParent()) {
            node = node->getParent();
        }
        return node == m_pDirector->getRunningScene();
    }

    // A network game of this game's character 0 against the rival's 1, from
    // the versus screen on; the rival leaves before this game's frame
    // `frame`. What this game then does is checked.
    void leaveAtFrame(Rival& rival, int frame)
    {
        ASSERT_TRUE(rival.Connect());
        setNetworkMatch(1, 0, 1);
        m_pGameInfo->m_nMission = 0;
        m_pDirector->replaceScene(Versus::scene());
        int frames = 0;
        for (; frames < frame; ++frames) {
            rival.Serve();
            jitteredTick(frames);
        }
        const bool matchMade = NetworkMatch::Running() != nullptr;
        m_shown.clear();
        ASSERT_TRUE(rival.Vanish());
        const int end = frames + kHomeFrames;
        while (!atMainMenu() && frames < end) {
            jitteredTick(frames++);
        }
        EXPECT_TRUE(atMainMenu()) << "the game stays in "
                                  << (showing<KZPlayLayer>() ? "the match" : "a screen other than the main menu");
        if (matchMade) {
            EXPECT_NE(std::find(m_shown.begin(), m_shown.end(), 7), m_shown.end()) << "the closed connection is told";
        }
        // Home it stays, with no match left running behind it, and the
        // banner says why on the main menu.
        tick(30);
        EXPECT_TRUE(atMainMenu());
        if (matchMade) {
            ASSERT_NE(g_topMessage, nullptr);
            EXPECT_TRUE(g_topMessage->isShown() && onRunningScene(g_topMessage));
            EXPECT_STREQ(GameMessage(7, true)->getCString(), g_topMessage->getLabel()->getString());
        }
        EXPECT_EQ(nullptr, NetworkMatch::Running());
        EXPECT_EQ(0, m_pGameInfo->m_nNetworkGame);
        m_pDirector->replaceScene(gx::GXScene::create());
        tick(2);
    }

    RoomHost m_host{7};
    std::vector<int> m_shown;
};

// How the rival's game is reached.
enum class Link { kRoom, kDirect, kSession };

class RivalLeavesOverTest : public RivalLeavesTest, public ::testing::WithParamInterface<Link> {
protected:
    std::unique_ptr<Rival> makeRival()
    {
        switch (GetParam()) {
        case Link::kRoom:
            return std::make_unique<RoomRival>(m_host);
        case Link::kDirect:
            return std::make_unique<DirectRival>();
        case Link::kSession:
            return std::make_unique<SessionRival>();
        }
        return nullptr;
    }
};

// Whenever the rival's game goes (its player quits, it dies, or it stands
// still past the time-out of the room host or of the link, which then tells
// this game it left), on the versus screen, in any frame of the fade into
// the match, its hand-over's included, or in the match's first seconds, this
// game closes the match and is at the main menu within 20 frames (the fade
// home takes 0.2 s).
TEST_P(RivalLeavesOverTest, TheRivalsEndEndsTheGameInAnyFrameAroundTheMatchsStart)
{
    for (const int frame : FramesToTry()) {
        SCOPED_TRACE("the rival leaves before frame " + std::to_string(frame));
        const std::unique_ptr<Rival> rival = makeRival();
        leaveAtFrame(*rival, frame);
        if (HasFailure()) {
            break;
        }
    }
}

std::string LinkName(const ::testing::TestParamInfo<Link>& info)
{
    const char* const names[] = {"RoomHost", "DirectMatch", "PeerSession"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EachLink, RivalLeavesOverTest, ::testing::Values(Link::kRoom, Link::kDirect, Link::kSession),
                         LinkName);

}  // namespace
