#include <string>
#include <vector>

#include "engine/base_nodes/GXNode.h"
#include "engine/base_nodes/GXProtocols.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "game/screens/MagicStatUI.h"
#include "game/screens/TutorialMaster.h"
#include "tests/game/screens/TutorialFixture.h"

namespace {

// What the guide shows a child must be what the child is asked to copy: a
// demonstration that ends in a miss, or a hand pointing at empty space,
// teaches the wrong thing.
class TutorialDemoTest : public TutorialTest {
protected:
    // Drawn as a person sees it: shown, with every parent shown, and not
    // faded out.
    static bool drawn(gx::GXNode* node)
    {
        if (!node) {
            return false;
        }
        for (gx::GXNode* at = node; at; at = at->getParent()) {
            if (!at->isVisible()) {
                return false;
            }
        }
        auto* rgba = dynamic_cast<gx::GXRGBAProtocol*>(node);
        return !rgba || rgba->getOpacity() > 0;
    }
    // What a hand target shows: a button's picture, or its pressed picture
    // while the hand holds it.
    static std::vector<gx::GXNode*> target(KZPlayLayer* match, int handTarget)
    {
        switch (handTarget) {
        case 1:
        case 3:
            return {match->leftPadSprites[0], match->leftPadSprites[1]};
        case 2:
            return {match->rightPadSprites[0], match->rightPadSprites[1]};
        case 4:
        case 5:
            return {match->specialButtonSprites[0], match->specialButtonSprites[1]};
        case 6:
            return {match->magicStats[0]};
        case 7:
        case 8:
            return {match->jumpButtonSprites[0], match->jumpButtonSprites[1]};
        case 9:
            return {reinterpret_cast<gx::GXNode*>(match->clockLabel)};
        default:
            return {};
        }
    }
    static bool anyDrawn(const std::vector<gx::GXNode*>& nodes)
    {
        for (gx::GXNode* node : nodes) {
            if (drawn(node)) {
                return true;
            }
        }
        return false;
    }
};

// Every demonstration with a ball plays its move to a point: over the
// loop's first three rounds (the spike's three aims) each point goes to the
// learner (the ball came down on the opponent's side), none to the opponent.
TEST_F(TutorialDemoTest, EachDemonstrationLandsTheBallOnTheFarSide)
{
    const struct {
        int step;
        const char* move;
    } demos[] = {
        {28, "jump and hit"}, {32, "spike"}, {35, "drop shot"}, {38, "power spike"}, {56, "special and spike"},
    };
    for (const auto& demo : demos) {
        SCOPED_TRACE(demo.move);
        KZPlayLayer* match = startMatch(demo.step);
        ASSERT_NE(match, nullptr);
        ASSERT_EQ(stepNo(), demo.step);
        int won = 0;
        int lost = 0;
        int scores[2] = {0, 0};
        for (int frame = 0; frame < 60 * 24 && stepNo() == demo.step && won + lost < 3; ++frame) {
            tick();
            won += m_pGameInfo->m_nScore[0] > scores[0];
            lost += m_pGameInfo->m_nScore[1] > scores[1];
            scores[0] = m_pGameInfo->m_nScore[0];
            scores[1] = m_pGameInfo->m_nScore[1];
        }
        EXPECT_EQ(won, 3) << "the learner's side won each round";
        EXPECT_EQ(lost, 0) << "the ball came down on the learner's side";
    }
}

// Each step whose hand taps or sweeps a control or display points at one
// that is drawn while the hand is on it.
TEST_F(TutorialDemoTest, EachHandPointsAtSomethingVisible)
{
    for (int number = 1; number <= TutorialMaster::kStepCount; ++number) {
        const TutorialStep& step = TutorialMaster::ScriptStep(number);
        if (!step.watch || step.handTarget < 1 || (step.hint != 1 && step.hint != 4 && step.hint != 7)) {
            continue;
        }
        SCOPED_TRACE(number);
        KZPlayLayer* match = startMatch(number);
        ASSERT_NE(match, nullptr);
        tickFor(1.0f);
        ASSERT_EQ(stepNo(), number);
        EXPECT_TRUE(drawn(overlay()->getHand(0)) || drawn(overlay()->getHand(1))) << "the hand shows";
        EXPECT_TRUE(anyDrawn(target(match, step.handTarget))) << "what the hand points at, target " << step.handTarget;
    }
}

}  // namespace
