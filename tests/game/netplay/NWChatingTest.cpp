/*
 * Tests the network chat panel: panel() creates it, sets its start position, fills it from a base
 * phrase value and adds it to the running scene. The tests click its tab and phrase buttons and
 * tick frames so it can slide. phrases() reads what it sent from the captured type-16 status
 * packets. With base 21, each sent phrase closes the panel and keeps its button. With base 28, the
 * panel stays open and the sent button is removed.
 */
#include <cmath>

#include "engine/GXScheduler.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "game/match/NWChating.h"
#include "tests/game/netplay/NetMatchFixture.h"

namespace {

class NWChatingTest : public NetMatchTest {
protected:
    NWChating* panel(int base)
    {
        // Marked as a network game before the panel is created.
        m_pGameInfo->m_nNetworkGame = 1;
        NWChating* chat = NWChating::create();
        if (!chat) {
            return nullptr;
        }
        chat->MakeInitialPos();
        chat->UpdateMessageList(base);
        m_pDirector->getRunningScene()->addChild(chat, 45);
        return chat;
    }
    // The open position is half the content height plus 30. The closed position, checked in the
    // first test, is 30 minus half the height.
    static float openY(NWChating* chat) { return chat->getContentSize().height / 2 + 30; }
    // The phrase values this side sent, in order.
    std::vector<int> phrases() const
    {
        std::vector<int> values;
        for (const auto& packet : m_transport.packets) {
            PT_GameStatus status;
            if (packet.read(&status) && status.status == 16) {
                values.push_back(status.value);
            }
        }
        return values;
    }
};

TEST_F(NWChatingTest, InTheMatchEachPhraseClosesThePanelAndStays)
{
    NWChating* chat = panel(21);
    ASSERT_NE(chat, nullptr);
    EXPECT_FALSE(chat->getBackground()->isVisible());
    EXPECT_FLOAT_EQ(chat->getPositionY(), 30 - chat->getContentSize().height / 2);
    // The phrase value is the base plus the button index: 21 + 2 = 23, 21 + 0 = 21, 21 + 6 = 27.
    // The fourth click sends nothing.
    for (int i : {2, 0, 6, 1}) {
        chat->TabClicked(nullptr);
        // 15 frames let the slide finish before each click.
        tick(15);
        chat->PhraseClicked(chat->getPhraseButton(i));
        tick(15);
        EXPECT_FALSE(chat->isOpen());
        EXPECT_NE(chat->getPhraseButton(i), nullptr) << "the match keeps all seven";
    }
    EXPECT_EQ(phrases(), (std::vector<int>{23, 21, 27})) << "three, then nothing";
    EXPECT_FALSE(chat->getTabMenu()->isVisible()) << "the tab goes after three";
    EXPECT_FALSE(chat->getArrow()->isVisible());
    chat->TabClicked(nullptr);
    EXPECT_FALSE(chat->isOpen());
    // A new list resets the sent count and brings the tab back.
    chat->UpdateMessageList(14);
    EXPECT_TRUE(chat->getTabMenu()->isVisible()) << "a new list, a new tab";
    EXPECT_EQ(chat->getSentCount(), 0);
}

TEST_F(NWChatingTest, OnTheSelectionASentPhraseLeavesAndTheListRepacks)
{
    NWChating* chat = panel(28);
    ASSERT_NE(chat, nullptr);
    chat->TabClicked(nullptr);
    tick(15);
    const float height = chat->getPhraseButton(0)->getContentSize().height;
    for (int sent = 1; sent <= 2; ++sent) {
        // A sent button and its label are both removed. The remaining buttons are then spaced by
        // their height plus 3 per sent phrase plus 18: one sent gives height + 21, and two give
        // height + 24.
        chat->PhraseClicked(chat->getPhraseButton(sent));
        EXPECT_EQ(chat->getPhraseButton(sent), nullptr);
        EXPECT_EQ(chat->getPhraseLabel(sent), nullptr);
        EXPECT_TRUE(chat->isOpen()) << "the selection's panel stays open";
        const float gap = chat->getPhraseButton(0)->getPositionY() - chat->getPhraseButton(sent + 1)->getPositionY();
        EXPECT_FLOAT_EQ(gap, height + sent * 3 + 18) << "padding: sent x 3 + 18";
    }
    EXPECT_EQ(phrases(), (std::vector<int>{29, 30}));
    // Of the seven buttons, the two that were sent are gone and five remain.
    EXPECT_EQ(chat->getPhraseMenu()->getChildrenCount(), 5u);
    const float labelY = chat->getPhraseLabel(0)->getPositionY();
    const gx::GXPoint button = chat->getBackground()->convertToNodeSpace(
        chat->getPhraseButton(0)->convertToWorldSpace(gx::GXPoint(0, height)));
    EXPECT_FLOAT_EQ(labelY, button.y) << "each label beside its button";
}

TEST_F(NWChatingTest, ThePanelSlidesInARealFifthOfASecondInSlowMotion)
{
    NWChating* chat = panel(21);
    ASSERT_NE(chat, nullptr);
    // At a time scale of 0.2, the slide still finishes within 13 frames but not within 6. The
    // slide runs in real time, not in scaled time.
    m_pDirector->getScheduler()->setTimeScale(0.2f);
    chat->TabClicked(nullptr);
    EXPECT_TRUE(chat->getBackground()->isVisible());
    tick(6);
    EXPECT_LT(chat->getPositionY(), openY(chat) - 1) << "half way";
    tick(7);
    EXPECT_FLOAT_EQ(chat->getPositionY(), openY(chat));
    EXPECT_FLOAT_EQ(chat->getArrow()->getRotation(), 180);
    chat->TabClicked(nullptr);
    tick(13);
    EXPECT_FALSE(chat->getBackground()->isVisible());
    EXPECT_FLOAT_EQ(chat->getArrow()->getRotation(), 0);
}

}  // namespace
