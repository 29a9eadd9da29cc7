#pragma once

#include <cstring>

#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/DropLog.h"
#include "game/online/KZLeaderBoard.h"
#include "game/online/PacketRecords.h"
#include "game/online/PacketRouter.h"
#include "game/screens/TopMessage.h"
#include "tests/game/match/PlayFixture.h"
#include "tests/harness/KZTestTransport.h"

// A network match on this device against a peer that exists only as the
// packets a test hands the router; what this side sends lands in the test
// transport.
class NetMatchTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        IOS_TO_CPP::KZLeaderBoard::sharedInstance()->PickTransport(nullptr);
        DropLog::FromPeer().setClock(&m_dropClock);
    }
    void TearDown() override
    {
        // The banner lives for the whole program: what a test queued, and
        // the way home it may hold, are carried out before the next test.
        for (int frame = 0; frame < 1200 && g_topMessage && g_topMessage->getParent() &&
                            (g_topMessage->queuedCount() > 0 || g_topMessage->isShown());
             ++frame) {
            tick();
        }
        tick(30);
        m_pGameInfo->m_nNetworkGame = 0;
        m_pGameInfo->m_bSidesElected = false;
        IOS_TO_CPP::KZLeaderBoard::sharedInstance()->PickTransport(nullptr);
        DropLog::FromPeer().setClock(nullptr);
        PlayTest::TearDown();
    }

    // This device on the side (1 left, 2 right) with its character against the peer's.
    void setNetworkMatch(int position, short own, short peer)
    {
        setMatch(own, peer, 1);
        // The peer's record as its own game would send it.
        m_pGameInfo->m_aMonsterInfo[1].ResetMonsterInfo(peer);
        m_pGameInfo->m_nGameMode = 2;
        m_pGameInfo->m_nNetworkGame = 1;
        m_pGameInfo->m_nPosition = position;
    }

    // The match with its first rally under way: the ball dropped at
    // (300, 400), while the ready banner waits for the peer.
    KZPlayLayer* playingNetworkMatch(int position = 1, short own = 0, short peer = 1)
    {
        setNetworkMatch(position, own, peer);
        KZPlayLayer* match = startMatch();
        if (!match) {
            return nullptr;
        }
        // This side has said it is ready; the peer never does.
        m_pGameInfo->m_bReady[0] = true;
        tick(70);
        putBallInPlay(match, gx::GXPoint(300, 400), b2Vec2(0, 0));
        m_transport.packets.clear();
        return match;
    }

    template <typename Record>
    static Record record(short type)
    {
        Record packet;
        // Every byte cleared, padding too, as the game clears what it sends.
        std::memset(static_cast<void*>(&packet), 0, sizeof(packet));
        packet.header.type = type;
        return packet;
    }
    template <typename Record>
    static void deliver(const Record& packet)
    {
        ReceivePacket(&packet, sizeof(packet));
    }
    static void deliverHeader(short type)
    {
        PT_Header header;
        std::memset(&header, 0, sizeof(header));
        header.type = type;
        deliver(header);
    }

    // The types this side sent, in order.
    std::vector<int> sentTypes() const
    {
        std::vector<int> types;
        for (const auto& packet : m_transport.packets) {
            types.push_back(packet.type());
        }
        return types;
    }

    // A case that drops one kind of packet again tells it again only in a
    // new period of the drop log.
    void nextDropPeriod() { m_dropClock.advance(DropLog::kPeriodSeconds); }

    gx::test::KZTestTransport m_transport;
    // The drop log's clock, which stands still unless a test moves it.
    gx::GXVirtualClock m_dropClock;
};
