/*
 * Checks that the fighters' reports, sent through the KZFighterMatch link the match plugs in,
 * leave as packets on a test transport. Each move and each health change becomes exactly one
 * packet of its own protocol type. Health packets carry the health, body state, position and ball
 * x from the reported state. With no current play layer, a move is dropped and Court() is null,
 * but the stun-end report still leaves as type 40.
 */
#include "game/fighters/KZFighterMatch.h"
#include "game/online/PacketRecords.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/harness/KZTestTransport.h"

namespace {

using KZFighterMatchLinkTest = MatchTest;

// The fighters name their reports in their own words; the match turns each
// into the packet the peer reads, with the number the protocol gives it.
TEST_F(KZFighterMatchLinkTest, EachReportOfAFighterLeavesAsItsPacket)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    KZFighterMatch* link = KZFighterMatch::Plugged();
    ASSERT_NE(link, nullptr) << "the match plugs itself in for its fighters";
    m_pGameInfo->m_nNetworkGame = 1;

    const struct {
        KZFighterMove move;
        int type;
    } moves[] = {{KZFighterMove::Walk, 29},
                 {KZFighterMove::Jump, 10},
                 {KZFighterMove::Slide, 12},
                 {KZFighterMove::JumpBack, 11}};
    for (const auto& c : moves) {
        SCOPED_TRACE(c.type);
        // A new transport for each case, so the single packet it holds belongs to that case's
        // report.
        gx::test::KZTestTransport transport;
        link->ReportMove(c.move);
        ASSERT_EQ(transport.packets.size(), 1u);
        EXPECT_EQ(transport.packets[0].type(), c.type);
    }

    const struct {
        KZHealthChange change;
        int type;
    } changes[] = {{KZHealthChange::Capped, 38}, {KZHealthChange::Stun, 33},      {KZHealthChange::StunToUser, 34},
                   {KZHealthChange::Damage, 36}, {KZHealthChange::KnockDown, 35}, {KZHealthChange::SpecialDamage, 37}};
    // The field values differ from one another, and the ball x is fractional, so a mix-up of
    // fields or a lost fraction would show.
    KZHealthState state;
    state.health = 61.5f;
    state.bodyState = 3;
    state.position = gx::GXPoint(212.0f, 50.0f);
    state.ballX = 640.25f;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.type);
        gx::test::KZTestTransport transport;
        link->ReportHealth(c.change, state);
        ASSERT_EQ(transport.packets.size(), 1u);
        PT_HealthSet packet;
        ASSERT_TRUE(transport.packets[0].read(&packet));
        EXPECT_EQ(packet.header.type, c.type);
        EXPECT_FLOAT_EQ(packet.health, 61.5f);
        EXPECT_EQ(packet.bodyState, 3);
        EXPECT_FLOAT_EQ(packet.position.x, 212.0f);
        EXPECT_FLOAT_EQ(packet.ballX, 640.25f);
    }

    // Between matches a move has no match to leave from; the rest still goes.
    g_currentPlayLayer = nullptr;
    gx::test::KZTestTransport transport;
    link->ReportMove(KZFighterMove::Walk);
    EXPECT_TRUE(transport.packets.empty());
    EXPECT_EQ(link->Court(), nullptr);
    link->ReportStunEnded();
    ASSERT_EQ(transport.packets.size(), 1u);
    EXPECT_EQ(transport.packets[0].type(), 40);
    g_currentPlayLayer = match;
    m_pGameInfo->m_nNetworkGame = 0;
}

}  // namespace
