#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "game/match/KZPeerPauseWatch.h"
#include "game/online/NetworkMatch.h"
#include "game/online/PacketTypes.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/KZPauseLayer.h"
#include "game/screens/MessageBox.h"
#include "game/screens/TopMessage.h"
#include "tests/game/netplay/NetMatchFixture.h"
#include "tests/harness/GXChildOf.h"

namespace {

using gx::test::childOf;

class PauseNetworkTest : public NetMatchTest {
protected:
    void TearDown() override
    {
        TopMessage::SetShowObserver(nullptr);
        NetMatchTest::TearDown();
    }
    // Top messages shown from now on, in order.
    std::vector<int>& watchMessages()
    {
        TopMessage::SetShowObserver([this](int number) { m_shown.push_back(number); });
        return m_shown;
    }
    // Game status packets this side sent that tell the peer it left.
    int leavingSent() const
    {
        int count = 0;
        for (const auto& packet : m_transport.packets) {
            if (packet.type() == 51 && packet.bytes.size() >= sizeof(PT_GameStatus)) {
                PT_GameStatus status;
                std::memcpy(&status, packet.bytes.data(), sizeof(status));
                count += status.status == 14 ? 1 : 0;
            }
        }
        return count;
    }
    std::vector<int> m_shown;
};

TEST_F(PauseNetworkTest, AMatchOnOneDeviceShowsNoNetworkPauseMessage)
{
    std::vector<int>& shown = watchMessages();
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    match->PauseButtonPressed(nullptr);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 11), 0);
}

// Pausing a network match says so on this side; "home" asks first, and the
// peer hears that this player left only once the player says yes.
TEST_F(PauseNetworkTest, APausedNetworkMatchSaysSoAndThePeerHearsOfLeavingOnlyOnYes)
{
    std::vector<int>& shown = watchMessages();
    KZPlayLayer* match = playingNetworkMatch();
    ASSERT_NE(match, nullptr);
    match->PauseButtonPressed(nullptr);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 11), 1) << "top message 11";
    KZPauseLayer* pause = childOf<KZPauseLayer>(match);
    ASSERT_NE(pause, nullptr);
    tick(40);

    pause->MenuCallback(pause->menuItems[3]);
    MessageBox* box = childOf<MessageBox>(pause);
    ASSERT_NE(box, nullptr);
    tick(30);
    EXPECT_EQ(leavingSent(), 0) << "asking tells the peer nothing";
    box->MenuCallback(box->getCancelItem());
    tick(30);
    EXPECT_EQ(childOf<MessageBox>(pause), nullptr);
    EXPECT_FALSE(pause->busy);
    EXPECT_EQ(leavingSent(), 0) << "no: the match goes on for both";
    EXPECT_EQ(m_pGameInfo->m_nNetworkGame, 1);

    pause->MenuCallback(pause->menuItems[3]);
    box = childOf<MessageBox>(pause);
    ASSERT_NE(box, nullptr);
    tick(30);
    box->MenuCallback(box->getAcceptItem());
    tick(2);
    EXPECT_EQ(leavingSent(), 1) << "yes: the peer hears of it once";
    tick(30);
}

// The peer's pauses held the match to its bound: the match ends as if the
// peer had left, and goes home once the banner has said so. Whatever the
// peer sends after (more pauses, a phrase, a new selection) neither queues
// behind that message nor calls the way home off.
TEST_F(PauseNetworkTest, WhatThePeerSendsAfterThePauseBoundDoesNotKeepTheGameInTheMatch)
{
    std::vector<int>& shown = watchMessages();
    KZPlayLayer* match = playingNetworkMatch();
    ASSERT_NE(match, nullptr);
    m_pDirector->setSkipDraw(true);
    auto pause = record<PT_GameStatus>(PacketNumber(PacketType::GameStatus));
    pause.status = 1;
    deliver(pause);
    const int boundFrames = static_cast<int>(KZPeerPauseWatch::Limit() * 60.0f);
    for (int frames = 0; frames < boundFrames + 120 && shown.size() < 2; frames += 10) {
        tick(10);
    }
    ASSERT_EQ(shown, (std::vector<int>{10, 8})) << "the bound ended the match";
    shown.clear();
    for (int i = 0; i < 50; ++i) {
        deliver(pause);
    }
    auto phrase = record<PT_GameStatus>(PacketNumber(PacketType::GameStatus));
    phrase.status = 16;
    phrase.value = 14;
    deliver(phrase);
    deliverHeader(PacketNumber(PacketType::SelectionOpened));
    EXPECT_EQ(shown, std::vector<int>{});
    // The banner's two seconds, its slide out and the fade home.
    tick(4 * 60);
    EXPECT_EQ(NetworkMatch::Running(), nullptr);
    gx::GXScene* scene = m_pDirector->getRunningScene();
    ASSERT_TRUE(scene && scene->getChildrenCount() > 0);
    EXPECT_NE(dynamic_cast<KZMainLayer*>(static_cast<gx::GXNode*>(scene->getChildren()->objectAtIndex(0))), nullptr)
        << "the game went home";
}

}  // namespace
