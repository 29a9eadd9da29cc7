/*
 * Checks the wire form of what this side sends: which packet types count as reliable, how the send
 * sequence counter moves and restarts, and the exact bytes of the router's and the match's
 * records. Sent packets are read back from the test transport as raw byte vectors, and zeroAt
 * checks that padding, unnamed fields and embedded headers stay zero. The match tests set fields
 * on the local monster and layer, ask the match to send each type in turn, and then pick records
 * out of the sent list by their position.
 */
#include <cstring>
#include <string>

#include "game/online/PT_SkillActionInfo.h"
#include "game/screens/NetworkScreenChanges.h"
#include "tests/game/netplay/NetMatchFixture.h"

namespace {

// Taken before any test runs: the counter a new process starts with.
const uint32_t s_firstSequence = g_uSendSequence;

using PacketFormatTest = NetMatchTest;

// Checks the inclusive range first to last; when first is greater than last the range is empty and
// the result is true, and an index past the end makes at() throw, which fails the test.
bool zeroAt(const std::vector<uint8_t>& bytes, size_t first, size_t last)
{
    for (size_t i = first; i <= last; ++i) {
        if (bytes.at(i) != 0) {
            return false;
        }
    }
    return true;
}

TEST_F(PacketFormatTest, ReliabilityIsTheMaskOverOneToFiftyOneAndTheTwoAnswers)
{
    const uint64_t mask = 0x000FF93B80BE00FEull;
    for (int type = -1; type <= 300; ++type) {
        // The range test comes before the shift, so the shift amount stays between 1 and 51 and
        // never reaches 64 bits; types -1, 0 and 52 to 300 must be unreliable, except 123 and 223.
        const bool expected = type == 123 || type == 223 || (type >= 1 && type <= 51 && ((mask >> type) & 1u));
        EXPECT_EQ(IsReliablePacket(static_cast<short>(type)), expected) << type;
    }
}

TEST_F(PacketFormatTest, SequenceNumbersStartAtOneAndMoveOnePerPacketBuilt)
{
    EXPECT_EQ(s_firstSequence, 1u);
    m_pGameInfo->m_nNetworkGame = 0;
    // The status below is built but, with m_nNetworkGame at 0, not sent; it still takes a number,
    // so the header that follows is expected at first + 1.
    const uint32_t first = NextSendSequence() + 1;
    SendGameStatus(12, 0);
    m_pGameInfo->m_nNetworkGame = 1;
    SendHeaderPacket(40);
    ASSERT_EQ(m_transport.packets.size(), 1u) << "a status outside a network game is not sent";
    EXPECT_EQ(m_transport.packets[0].sequence(), first + 1) << "but took its number";

    NetworkScreenChanges::PlugIn([] { return gx::GXScene::create(); });
    // Types 1 and 7 each arrive with m_bNetJoined cleared, and the factory plugged in above
    // returns a bare scene for any screen change they cause.
    for (short restart : {1, 7}) {
        SCOPED_TRACE(restart);
        m_transport.packets.clear();
        m_pGameInfo->m_bNetJoined = false;
        deliverHeader(restart);
        SendHeaderPacket(40);
        ASSERT_FALSE(m_transport.packets.empty());
        EXPECT_EQ(m_transport.packets[0].sequence(), 0u) << "the first packet after it";
    }
    NetworkScreenChanges::PlugIn();
    tick(30);
}

TEST_F(PacketFormatTest, TheRouterRecordsAreByteForByte)
{
    m_pGameInfo->m_nNetworkGame = 1;
    m_pGameInfo->m_nHandshakeNumber = 123456;
    m_pGameInfo->m_nBackground = 3;
    m_pGameInfo->m_nBallIndex = 4;
    m_pGameInfo->m_aMonsterInfo[0].ResetMonsterInfo(6);
    const std::string text = m_pGameInfo->m_aMonsterInfo[0].GetMonsterInfo()->getCString();
    // The six bare headers are each 8 bytes and come first, so sent[6] to sent[9] are the
    // handshake, stage, character and status records in call order.
    for (short type : {6, 14, 17, 47, 123, 223}) {
        SendHeaderPacket(type);
    }
    SendHandshake();
    SendStageInfo();
    SendMonsterInfo();
    SendGameStatus(16, 23);
    const auto& sent = m_transport.packets;
    ASSERT_EQ(sent.size(), 10u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(sent[i].bytes.size(), 8u);
        EXPECT_TRUE(zeroAt(sent[i].bytes, 6, 7)) << sent[i].type();
    }
    PT_Handshake handshake;
    ASSERT_TRUE(sent[6].read(&handshake));
    EXPECT_EQ(handshake.header.type, 2);
    EXPECT_EQ(handshake.randomNumber, 123456);
    EXPECT_FLOAT_EQ(handshake.version, 1.5f);
    PT_StageInfo stage;
    ASSERT_TRUE(sent[7].read(&stage));
    EXPECT_EQ(stage.background, 3);
    EXPECT_EQ(stage.ball, 4);
    const auto& info = sent[8].bytes;
    ASSERT_EQ(info.size(), 112u);
    // The character record is 112 bytes: bytes 6 to 9 zero, then the NUL-terminated text from
    // offset 10, then zeros to the end.
    EXPECT_TRUE(zeroAt(info, 6, 9)) << "slot 0";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.data() + 10)), text);
    EXPECT_TRUE(zeroAt(info, 10 + text.size(), 111)) << "the tail is zero";
    EXPECT_TRUE(m_pGameInfo->m_bInfoExchanged[0]);
    PT_GameStatus status;
    ASSERT_TRUE(sent[9].read(&status));
    EXPECT_EQ(status.status, 16);
    EXPECT_EQ(status.value, 23);
    for (const auto& packet : sent) {
        EXPECT_TRUE(zeroAt(packet.bytes, 6, 7));
    }
}

TEST_F(PacketFormatTest, TheMatchRecordsLeaveEveryUnnamedByteZero)
{
    KZPlayLayer* match = playingNetworkMatch();
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->GetMonster(0);
    own->boost = 77;
    own->powerFull = true;
    own->justGuardWindow = true;
    own->padState = 1;
    own->specialAttackSeed = -2;
    match->aimStart.Set(100, 200);
    match->aimEnd.Set(300, 50);
    m_pGameInfo->m_nScore[0] = 4;
    m_pGameInfo->m_nScore[1] = 7;
    m_transport.packets.clear();
    // Thirteen types are asked for and ten go out in request order, so the index into sent below
    // follows the expected list.
    for (short type : {20, 9, 10, 22, 30, 31, 32, 44, 45, 7, 5, 24, 123}) {
        match->SendNetworkData(type);
    }
    const std::vector<int> expected = {20, 9, 10, 22, 30, 31, 32, 44, 45, 123};
    ASSERT_EQ(sentTypes(), expected) << "7, 5 and 24 are their owners' to send";
    const auto& sent = m_transport.packets;
    const auto& both = sent[0].bytes;
    // Type 20 packs a ball and a move record into 84 bytes; inside it the embedded headers, the
    // power flag at byte 40 and the gauge at 76 to 79 stay zero, while the standalone ball record
    // in sent[1] does carry powerFull.
    ASSERT_EQ(both.size(), 84u);
    EXPECT_TRUE(zeroAt(both, 8, 15)) << "the embedded ball header";
    EXPECT_TRUE(zeroAt(both, 40, 40)) << "no power flag in it";
    EXPECT_TRUE(zeroAt(both, 48, 55)) << "the embedded move header";
    EXPECT_TRUE(zeroAt(both, 76, 79)) << "no gauge in it";
    EXPECT_EQ(both[80], 1) << "the ball-effect flag";
    EXPECT_TRUE(zeroAt(both, 81, 83));
    PT_BallInfo ball;
    ASSERT_TRUE(sent[1].read(&ball));
    EXPECT_EQ(ball.powerFull, 1);
    EXPECT_TRUE(zeroAt(sent[1].bytes, 33, 35));
    PT_MoveInfo move;
    ASSERT_TRUE(sent[2].read(&move));
    EXPECT_FLOAT_EQ(move.boost, 77);
    EXPECT_EQ(move.walkType, own->walkType);
    PT_SpecialInfo special;
    ASSERT_TRUE(sent[3].read(&special));
    EXPECT_EQ(special.specialIndex, -2) << "sign-extended";
    PT_BallPosAndTwoPos spike;
    ASSERT_TRUE(sent[5].read(&spike));
    EXPECT_EQ(spike.steering, 1);
    EXPECT_FLOAT_EQ(spike.aimStart.y, 200);
    EXPECT_FLOAT_EQ(spike.aimEnd.x, 300);
    PT_ScoreInfo score;
    ASSERT_TRUE(sent[6].read(&score));
    EXPECT_EQ(score.ownScore, 4);
    EXPECT_EQ(score.otherScore, 7);
    for (size_t i : {7u, 8u}) {
        ASSERT_EQ(sent[i].bytes.size(), 48u);
        EXPECT_TRUE(zeroAt(sent[i].bytes, 20, 47)) << sent[i].type();
    }
    EXPECT_EQ(sent[9].bytes.size(), 8u);
    for (const auto& packet : sent) {
        EXPECT_TRUE(zeroAt(packet.bytes, 6, 7)) << packet.type();
        EXPECT_EQ(packet.reliable, IsReliablePacket(packet.type()));
    }
}

TEST_F(PacketFormatTest, NothingGoesOutOfAMatchOnOneDevice)
{
    // This match is started without setNetworkMatch, so every requested type must leave the
    // transport empty.
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    m_transport.packets.clear();
    for (short type : {6, 8, 22, 32, 123}) {
        match->SendNetworkData(type);
    }
    EXPECT_TRUE(m_transport.packets.empty());
}

}  // namespace
