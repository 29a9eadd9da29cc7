#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/online/PeerSession.h"
#include "tests/game/gamecenter/GameCenterFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

// What the platform side keeps of board play and player photos, which
// nothing in the game calls: each operation answers, logs and changes only
// what it should.
class BoardPlayTest : public GameCenterTest {
protected:
    // A network game over the peer session, so that a send would have a way out.
    void connectedState()
    {
        m_pGameInfo->m_nNetworkGame = 2;
        m_pGameInfo->m_nConnectionState = 5;
        m_pLeaderBoard->networkType = 2;
        m_pLeaderBoard->hostType = 1;
    }
};

TEST_F(BoardPlayTest, EveryBoardPlayCheckAnswersNo)
{
    const struct {
        const char* name;
        std::function<bool()> check;
        const char* logged;
    } cases[] = {
        {"isPlayLayer", [this] { return m_pLeaderBoard->isPlayLayer(); }, nullptr},
        {"isPlayLayerBoard", [this] { return m_pLeaderBoard->isPlayLayerBoard(); }, nullptr},
        {"isCurCell", [this] { return m_pLeaderBoard->isCurCell(); }, nullptr},
        {"isPlayLayerAll", [this] { return m_pLeaderBoard->isPlayLayerAll(); }, "isPlayLayerAll <<<<FAILED>>>>"},
        {"isCellMovable", [this] { return m_pLeaderBoard->isCellMovable(); }, "isCellMovable = <<<<FAILED>>>>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gx::test::GXLogCapture log;
        EXPECT_FALSE(c.check());
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
            EXPECT_EQ(log.lines().size(), 1u);
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

// A score update from the peer finds no board in play: it is logged as not
// executed and the match's scores stay.
TEST_F(BoardPlayTest, AScoreUpdateIsLoggedAndNotApplied)
{
    connectedState();
    m_pGameInfo->m_nScore[0] = 3;
    m_pGameInfo->m_nScore[1] = 4;
    const uint8_t update[12] = {0, 0, 0, 0, 9, 0, 0, 0, 7, 0, 7, 0};
    gx::test::GXLogCapture log;
    m_pLeaderBoard->RecvScoreUpdate(update, sizeof(update));
    EXPECT_TRUE(log.contains("RecvScoreUpdate not executed <<<<FAILED>>>>"));
    EXPECT_EQ(m_pGameInfo->m_nScore[0], 3);
    EXPECT_EQ(m_pGameInfo->m_nScore[1], 4);
    EXPECT_EQ(connection(), (Connection{2, 5, 2, 1}));
}

// Stopping the board's cell and the packet send of board play do nothing:
// no byte leaves, the connection stays as it was.
TEST_F(BoardPlayTest, StoppingTheCellAndTheBoardPacketSendDoNothing)
{
    gx::test::KZTestTransport transport;
    connectedState();
    m_pLeaderBoard->setGameState(3);
    PeerSession* session = PeerSession::create(KZLeaderBoard::kSessionID, "", PeerSession::kSessionModePeer);
    ASSERT_NE(session, nullptr);
    const uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (bool reliable : {true, false}) {
        m_pLeaderBoard->sendNetworkPacket(session, 51, data, sizeof(data), reliable);
        m_pLeaderBoard->sendNetworkPacket(nullptr, 51, data, sizeof(data), reliable);
    }
    m_pLeaderBoard->makeCurCellStop();
    tick();
    EXPECT_TRUE(transport.packets.empty());
    EXPECT_EQ(connection(), (Connection{2, 5, 2, 1}));
    EXPECT_EQ(m_pLeaderBoard->gameState, 3);
}

// The players load a frame later; those the platform side does not know
// (neither the local player nor one of the rank dictionary) are logged, and
// no photo is kept.
TEST_F(BoardPlayTest, PlayerPhotosLoadAFrameLaterAndUnknownPlayersAreLogged)
{
    m_pLeaderBoard->photoDic = {{"rival", ""}};
    gx::test::GXLogCapture log;
    m_pLeaderBoard->loadPlayerPhoto({"rival", "stranger", ""});
    EXPECT_TRUE(log.lines().empty()) << "nothing before the next frame";
    tick();
    EXPECT_TRUE(log.contains("Error loading player stranger: no such player"));
    EXPECT_TRUE(log.contains("Error loading player : no such player"));
    EXPECT_FALSE(log.contains("player rival"));
    EXPECT_EQ(m_pLeaderBoard->photoDic.size(), 1u) << "photos are not kept";
    m_pLeaderBoard->loadPlayerPhoto({});
    tick();
    m_pLeaderBoard->photoDic.clear();
}

}  // namespace
