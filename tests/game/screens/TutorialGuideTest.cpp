#include <string>
#include <vector>

#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "game/screens/MagicStone.h"
#include "game/screens/TutorialMaster.h"
#include "tests/game/screens/TutorialFixture.h"

namespace {

class TutorialGuideTest : public TutorialTest {
protected:
    // The frames (from now) at which the overlay's touch phase changes, and
    // to what, over that many seconds.
    std::vector<std::pair<int, int>> phaseChanges(float seconds)
    {
        std::vector<std::pair<int, int>> changes;
        int last = overlay()->getTouchPhase();
        for (int frame = 1; frame <= static_cast<int>(seconds * 60 + 0.5f); ++frame) {
            tick();
            if (overlay()->getTouchPhase() != last) {
                last = overlay()->getTouchPhase();
                changes.emplace_back(frame, last);
            }
        }
        return changes;
    }
};

// Step 19 taps the jump button: down at 0.4 s, up at 0.6 s of each 0.6 s
// cycle, and each press reaches the match at the hand.
TEST_F(TutorialGuideTest, TheTapHintPressesAtPointFourAndReleasesAtTheCyclesEnd)
{
    KZPlayLayer* match = startMatch(19);
    ASSERT_NE(match, nullptr);
    ASSERT_TRUE(overlay()->isDemoDriving());
    const auto changes = phaseChanges(1.3f);
    ASSERT_GE(changes.size(), 4u);
    const int expected[4][2] = {{24, 0}, {36, 2}, {60, 0}, {72, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(changes[i].first, expected[i][0], 2) << i;
        EXPECT_EQ(changes[i].second, expected[i][1]) << i;
    }
    const gx::GXPoint hand = overlay()->getHand(0)->getPosition();
    EXPECT_NEAR(hand.x, match->jumpButtonSprites[0]->getPositionX(), 10);
    EXPECT_EQ(match->touchPoints[0].x, hand.x) << "the hand's touch went to the match";
}

// The drag hint moves once, 0.3 s in; later cycles only press and release.
TEST_F(TutorialGuideTest, TheDragHintMovesOnlyOnce)
{
    ASSERT_NE(startMatch(19), nullptr);
    overlay()->HintDrag(gx::GXPoint(200, 100), gx::GXPoint(300, 200));
    const auto changes = phaseChanges(3.5f);
    int moves = 0;
    for (const auto& [frame, phase] : changes) {
        if (phase == 1) {
            ++moves;
            EXPECT_NEAR(frame, 18, 1);
        }
    }
    EXPECT_EQ(moves, 1);
    EXPECT_GE(changes.size(), 5u) << "presses and releases go on";
}

// The spike swipe aims at its three targets in turn, from the first again
// after each applied step.
TEST_F(TutorialGuideTest, TheSpikeSwipeTakesItsTargetsInTurn)
{
    KZPlayLayer* match = startMatch(19);
    ASSERT_NE(match, nullptr);
    // Drags from the attack control, which the match measures from 20
    // points left of where the finger came down.
    const gx::GXPoint from = match->attackTouchPoint;
    const gx::GXPoint targets[3] = {gx::GXPoint(from.x + 40, from.y - 26), gx::GXPoint(from.x + 40, from.y - 22),
                                    gx::GXPoint(from.x + 40, from.y - 18)};
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 4; ++i) {
            overlay()->DemoSwipeSpike();
            tickFor(0.3f);
            const gx::GXPoint hand = overlay()->getHand(0)->getPosition();
            EXPECT_NEAR(hand.x, targets[i % 3].x, 0.5f) << round << " " << i;
            EXPECT_NEAR(hand.y, targets[i % 3].y, 0.5f) << round << " " << i;
            // The finger lifts and the hand goes back to rest on the control.
            tickFor(0.5f);
            EXPECT_EQ(overlay()->getHand(0)->getPosition().x, from.x);
        }
        overlay()->ApplyStep();
    }
}

// The tutorial's countdown shows over a running match and leaves it running.
TEST_F(TutorialGuideTest, TheCountdownShowsWithoutStoppingTheMatch)
{
    KZPlayLayer* match = startMatch(19);
    ASSERT_NE(match, nullptr);
    ASSERT_TRUE(match->isTouchEnabled());
    overlay()->StartCountdown();
    int frame = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int due = static_cast<int>((0.47f * i + 0.07f) * 60 + 0.5f);
        for (; frame < due; ++frame) {
            tick();
        }
        EXPECT_GT(match->startSprites[i]->getOpacity(), 200) << "sprite i shows from 0.47 i s";
        if (i < 3) {
            EXPECT_EQ(match->startSprites[i + 1]->getOpacity(), 0);
        }
    }
    tickFor(0.15f);
    EXPECT_NEAR(match->startSprites[3]->getScale(), 1.77f, 0.01f);
    tickFor(1.0f);
    EXPECT_FALSE(match->startSprites[3]->isVisible());
    EXPECT_TRUE(match->isTouchEnabled()) << "the match was neither paused nor resumed";
    EXPECT_TRUE(overlay()->isDemoDriving());
}

// Step 70 brings the counter without "+", flies 25 stones and pays 3000
// stones 0.5 s after the step starts; the tutorial is no longer played.
TEST_F(TutorialGuideTest, TheRewardPaysThreeThousandStones)
{
    // The shared animation table loaded its sheets under an earlier test's
    // director, whose frame cache has gone.
    gx::GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("CommonEffects.plist");
    ASSERT_NE(startMatch(70), nullptr);
    MagicStone* counter = childOf<MagicStone>(overlay());
    ASSERT_NE(counter, nullptr);
    EXPECT_FALSE(counter->getPlusMenu() && counter->getPlusMenu()->isVisible());
    tickFor(0.45f);
    EXPECT_EQ(m_pUser->m_nCoin, 100);
    EXPECT_TRUE(IsTutorialPlay());
    tickFor(0.1f);
    EXPECT_EQ(m_pUser->m_nCoin, 3100);
    EXPECT_FALSE(IsTutorialPlay());
    int stones = 0;
    for (unsigned int i = 0; i < overlay()->getChildrenCount(); ++i) {
        auto* node = static_cast<gx::GXNode*>(overlay()->getChildren()->objectAtIndex(i));
        stones += node->getZOrder() == 16 && dynamic_cast<gx::GXSprite*>(node) && node != counter;
    }
    EXPECT_EQ(stones, 25 + 1) << "25 stones and the equipment button's image";
}

// What the player sees: the guide's bubble over the menu, then a hand over
// the match pressing the jump button.
TEST_F(TutorialGuideTest, TheBubbleOverTheMenuAndAHandOverTheMatch)
{
    newcomer(1);
    runMenu(false);
    ASSERT_GT(framesUntil([this] { return stepNo() == 1; }, 1.0f), 0);
    tickFor(1.0f);
    const gx::GXRect bubble = overlay()->getBubbleRect();
    drawFrame();
    const Rgb inside = pixelAt(bubble.origin.x + bubble.size.width - 40, bubble.origin.y + 20);
    EXPECT_LT(inside.r, 90) << "the deep bubble stands over the menu";
    EXPECT_LT(inside.g, 70);
    EXPECT_GT(inside.b, 80);
    keepFrame("tutorial-bubble-menu");

    ASSERT_NE(startMatch(19), nullptr);
    tickFor(0.3f);
    const gx::GXPoint hand = overlay()->getHand(0)->getPosition();
    drawFrame();
    // The finger hangs from its anchor: its skin is below and right of the point.
    const Rgb skin = pixelAt(hand.x + 3, hand.y - 60);
    EXPECT_GT(skin.r, 220) << "the hand shows at the jump button";
    EXPECT_GT(skin.g, 170);
    keepFrame("tutorial-hand-match");
}

}  // namespace
