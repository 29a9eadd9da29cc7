/*
 * Checks when a network game draws its handshake number, once for a handshake it sends and once
 * for one it answers. Each case resets the game information, sends or delivers one handshake, and
 * checks the drawn number's range and the side it elected. It then sends another handshake and
 * checks that the same number goes out again.
 */
#include "game/shell/KZGameInfo.h"
#include "tests/game/netplay/NetMatchFixture.h"

namespace {

using HandshakeNumberTest = NetMatchTest;

// A new network game has no number until its first handshake, sent or
// answered, draws one; the number then holds for the game.
TEST_F(HandshakeNumberTest, ANewNetworkGameDrawsItsNumberWhenItsFirstHandshakeNeedsIt)
{
    const struct {
        const char* what;
        bool sendFirst;
    } cases[] = {{"sending the own handshake", true}, {"answering the peer's", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset must leave no number behind, or the first handshake would reuse the previous
        // case's number instead of drawing one.
        m_pGameInfo->ResetGameInformation(true);
        EXPECT_EQ(m_pGameInfo->m_nHandshakeNumber, KZGameInfo::kNoHandshakeNumber);
        m_pGameInfo->m_nNetworkGame = 1;
        // Cleared so that `back()` below reads this case's own handshake, not an earlier packet.
        m_transport.packets.clear();
        if (c.sendFirst) {
            SendHandshake();
        } else {
            auto peer = record<PT_Handshake>(2);
            peer.randomNumber = 150000;
            peer.version = 1.5f;
            deliver(peer);
        }
        const int drawn = m_pGameInfo->m_nHandshakeNumber;
        EXPECT_GE(drawn, 0);
        // The drawn number lies between 0 and 299997 inclusive.
        EXPECT_LE(drawn, 3 * 99999);
        // When answering, the peer's number 150000 is set against the drawn one: a smaller drawn
        // number puts this side on the right (position 2), a larger one on the left (1). A tie
        // elects nothing this test can check, so it is skipped.
        if (!c.sendFirst && drawn != 150000) {
            EXPECT_EQ(m_pGameInfo->m_nPosition, drawn < 150000 ? 2 : 1) << "elected against the drawn number";
        }
        SendHandshake();
        PT_Handshake sent;
        ASSERT_TRUE(m_transport.packets.back().read(&sent));
        if (drawn != 150000 || c.sendFirst) {
            EXPECT_EQ(sent.randomNumber, drawn) << "the number holds";
        }
    }
    // Put back so later tests start outside a network game.
    m_pGameInfo->m_nNetworkGame = 0;
}

}  // namespace
