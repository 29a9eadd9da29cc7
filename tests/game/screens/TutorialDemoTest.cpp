#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base_nodes/GXNode.h"
#include "engine/base_nodes/GXProtocols.h"
#include "engine/label_nodes/GXLabelAtlas.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/match/KZContactListner.h"
#include "game/screens/MagicStatUI.h"
#include "game/screens/TutorialMaster.h"
#include "tests/game/screens/TutorialFixture.h"

namespace {

// A node's box on the screen.
gx::GXRect screenBox(gx::GXNode* node)
{
    const gx::GXRect box = node->getBoundingBox();
    gx::GXNode* parent = node->getParent();
    const gx::GXPoint low = parent->convertToWorldSpace(box.origin);
    const gx::GXPoint high =
        parent->convertToWorldSpace(gx::GXPoint(box.origin.x + box.size.width, box.origin.y + box.size.height));
    return gx::GXRect(low.x, low.y, high.x - low.x, high.y - low.y);
}

bool overlap(const gx::GXRect& a, const gx::GXRect& b)
{
    return a.size.width > 0 && b.size.width > 0 && a.origin.x < b.origin.x + b.size.width &&
           b.origin.x < a.origin.x + a.size.width && a.origin.y < b.origin.y + b.size.height &&
           b.origin.y < a.origin.y + a.size.height;
}

// What the guide shows a child must be what the child is asked to copy: a
// demonstration that ends in a miss, or a hand pointing at empty space,
// teaches the wrong thing.
class TutorialDemoTest : public TutorialTest {
protected:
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
    // The drawn boxes of a node and of everything under it.
    static void drawnBoxes(gx::GXNode* node, std::vector<gx::GXRect>& boxes)
    {
        if (!node || !node->isVisible()) {
            return;
        }
        if (drawn(node) && node->getContentSize().width > 0) {
            boxes.push_back(screenBox(node));
        }
        if (gx::GXArray* children = node->getChildren()) {
            for (unsigned int i = 0; i < children->count(); ++i) {
                drawnBoxes(static_cast<gx::GXNode*>(children->objectAtIndex(i)), boxes);
            }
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

// A set-up that comes while the last round's ball is down on the floor of
// the opponent's side, or about to come down there, moves the ball up to the
// learner's side and opens a new rally: that old touch of the floor gives
// nobody a point, and the ball shows in its own colour.
TEST_F(TutorialDemoTest, ARepeatScoresNothingOfTheLastRoundsBall)
{
    const struct {
        const char* ball;
        bool lying;
    } cases[] = {{"lying on the floor", true}, {"falling onto the floor", false}};
    for (const auto& when : cases) {
        SCOPED_TRACE(when.ball);
        KZPlayLayer* match = startMatch(32);
        ASSERT_NE(match, nullptr);
        ASSERT_GE(framesUntil([this] { return m_pGameInfo->m_nScore[0] > 0; }, 5.0f), 0) << "the spike scores";
        KZContactListner* contacts = match->contactListener;
        auto onFloor = [contacts] {
            for (const KZContact& contact : contacts->contacts) {
                const b2Body* a = contact.fixtureA->GetBody();
                const b2Body* b = contact.fixtureB->GetBody();
                if ((a == contacts->ballBody && b == contacts->floorBody) ||
                    (b == contacts->ballBody && a == contacts->floorBody)) {
                    return true;
                }
            }
            return false;
        };
        // Well over on the opponent's side, on the floor (its top at 70) or
        // just above it and coming down, so that the world's next step puts
        // it there. The body sits half a ball below and left of the sprite
        // it follows.
        gx::GXSprite* ball = match->ballSprite;
        const float size = ball->getContentSize().width;
        ball->setPosition(gx::GXPoint(720, 70 + size + (when.lying ? -1 : 4)));
        match->B2BodyFollowSprite(ball, match->ballBody, gx::GXPoint(0.5f, 0.5f));
        match->ballBody->SetLinearVelocity(b2Vec2(0, when.lying ? 0 : -40));
        if (when.lying) {
            tick();
            ASSERT_TRUE(onFloor()) << "the ball lies on the floor";
        }
        overlay()->SetupSpike();
        tick();
        tick();
        EXPECT_EQ(m_pGameInfo->m_nScore[0], 0);
        EXPECT_EQ(m_pGameInfo->m_nScore[1], 0);
        EXPECT_STREQ(match->scoreLabels[1]->getString(), "0");
        const gx::_gxColor3B colour = match->ballSprite->getColor();
        EXPECT_EQ(colour.r + colour.g + colour.b, 3 * 255) << "the ball shows untinted";
        EXPECT_LT(match->ballSprite->getPositionX(), 480.0f);
    }
}

// The drop shot is played out where the learner sees it: through its rounds
// the fighter stands, jumps and strikes clear of the guide and its bubble,
// and the ball hangs clear of the bubble and of the top-left gauge.
TEST_F(TutorialDemoTest, TheDropShotIsPlayedWhereTheLearnerSeesIt)
{
    KZPlayLayer* match = startMatch(35);
    ASSERT_NE(match, nullptr);
    TutorialMaster* guide = overlay();
    KZMonster* own = match->GetMonster(0);
    WindowFrames frames(35);
    int fighterHidden = 0;
    int ballHidden = 0;
    int hung = 0;
    for (double t = 0; t < 12;) {
        const double dt = frames.next();
        tick(dt);
        t += dt;
        // The guide comes in first, its bubble popping up from nothing.
        if (t < 0.5) {
            continue;
        }
        // The guide's poses carry its bubble.
        std::vector<gx::GXRect> guideBoxes;
        for (int pose = 0; pose < 3; ++pose) {
            drawnBoxes(guide->getCharacter(pose), guideBoxes);
        }
        std::vector<gx::GXRect> covers = guideBoxes;
        drawnBoxes(match->magicStats[0], covers);
        auto covered = [](const gx::GXRect& what, const std::vector<gx::GXRect>& boxes) {
            return std::any_of(boxes.begin(), boxes.end(),
                               [&what](const gx::GXRect& box) { return overlap(what, box); });
        };
        fighterHidden += covered(screenBox(own), guideBoxes);
        if (match->ballInPlay == 0 && drawn(match->ballSprite)) {
            ++hung;
            ballHidden += covered(screenBox(match->ballSprite), covers);
        }
    }
    EXPECT_GT(hung, 60) << "the ball hung in view";
    EXPECT_EQ(fighterHidden, 0) << "frames of the fighter under the guide or its bubble";
    EXPECT_EQ(ballHidden, 0) << "frames of the hanging ball under the bubble or the gauge";
}

struct Demonstration {
    int step;
    const char* move;
    // Its rounds end in the learner's point, the ball landing between these.
    bool scores;
    float nearest;
    float farthest;
    // The ball stays under the screen's top. A jumping bump sends it up
    // further than the court is high, whatever the fighter's height: it
    // meets the ceiling just above the screen.
    bool underTop;
    // The controls its hand presses.
    bool attack;
    bool special;
};

void PrintTo(const Demonstration& demo, std::ostream* out)
{
    *out << demo.move;
}

class TutorialDemoRoundsTest : public TutorialDemoTest, public ::testing::WithParamInterface<Demonstration> {
protected:
    void TearDown() override
    {
        m_pDirector->setSkipDraw(false);
        TutorialDemoTest::TearDown();
    }
    // The fingertip, at the hand's anchor, lies on a control drawn under it.
    static bool onControl(gx::GXSprite* hand, const std::vector<gx::GXNode*>& controls)
    {
        const gx::GXPoint tip = hand->getParent()->convertToWorldSpace(hand->getPosition());
        for (gx::GXNode* control : controls) {
            const gx::GXRect box = control->getBoundingBox();
            const gx::GXPoint low = control->getParent()->convertToWorldSpace(box.origin);
            const gx::GXPoint high = control->getParent()->convertToWorldSpace(
                gx::GXPoint(box.origin.x + box.size.width, box.origin.y + box.size.height));
            if (drawn(control) && tip.x >= low.x && tip.x <= high.x && tip.y >= low.y && tip.y <= high.y) {
                return true;
            }
        }
        return false;
    }

    struct Round {
        bool rivalShown = false;
        double pointSeconds = 0;
        float landing = -1;
        float highest = 0;
        float rightmost = 0;
        int handAstray = 0;
    };
    static constexpr int kRounds = 20;
};

// Twenty rounds of each demonstration, stepped as a window steps: no round
// shows the opponent's point, each shows the learner's for at least a second
// with the ball down well inside the opponent's court (a drop shot just over
// the net) and never off the top or the side of the screen, and between its
// moves the hand rests on the control it presses, or is gone.
TEST_P(TutorialDemoRoundsTest, EachRoundShowsTheLearnersPointAndAHandOnItsControl)
{
    const Demonstration& demo = GetParam();
    KZPlayLayer* match = startMatch(demo.step);
    ASSERT_NE(match, nullptr);
    ASSERT_EQ(stepNo(), demo.step);
    TutorialMaster* guide = overlay();
    std::vector<gx::GXNode*> controls;
    if (demo.attack) {
        controls.insert(controls.end(), {match->jumpButtonSprites[0], match->jumpButtonSprites[1]});
    }
    if (demo.special) {
        controls.insert(controls.end(), {match->specialButtonSprites[0], match->specialButtonSprites[1]});
    }
    gx::GXSprite* ball = match->ballSprite;
    const float radius = ball->getContentSize().width / 2;
    // Positions are what is judged here: frames go undrawn, as a long match's do.
    m_pDirector->setSkipDraw(true);
    WindowFrames frames(static_cast<unsigned>(demo.step));
    std::vector<Round> rounds(1);
    int round = guide->getDemoRounds();
    bool showing = false;
    for (double t = 0; t < kRounds * 12.0 && stepNo() == demo.step && rounds.size() <= kRounds;) {
        const double dt = frames.next();
        tick(dt);
        t += dt;
        // The frame that begins a round wipes the last round's point: until
        // then, that point was on the board.
        if (showing) {
            rounds.back().pointSeconds += dt;
        }
        if (guide->getDemoRounds() != round) {
            round = guide->getDemoRounds();
            rounds.emplace_back();
        }
        Round& now = rounds.back();
        const bool learner = m_pGameInfo->m_nScore[0] > 0 && std::string(match->scoreLabels[0]->getString()) != "0";
        if (learner && !showing) {
            now.landing = ball->getPositionX();
        }
        showing = learner;
        now.rivalShown =
            now.rivalShown || m_pGameInfo->m_nScore[1] > 0 || std::string(match->scoreLabels[1]->getString()) != "0";
        if (match->ballInPlay == 1 && !learner) {
            now.highest = std::max(now.highest, ball->getPositionY() + radius);
            now.rightmost = std::max(now.rightmost, ball->getPositionX() + radius);
        }
        gx::GXSprite* hands[2] = {guide->getHand(0), guide->getHand(1)};
        const bool handShows = drawn(hands[0]) || drawn(hands[1]);
        if (handShows && guide->getTouchPhase() == 2 && !onControl(hands[0], controls)) {
            ++now.handAstray;
        }
    }
    ASSERT_GT(rounds.size(), static_cast<size_t>(kRounds)) << "the demonstration played its rounds";
    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE("round " + std::to_string(i + 1));
        const Round& played = rounds[static_cast<size_t>(i)];
        EXPECT_FALSE(played.rivalShown) << "the opponent's point showed";
        EXPECT_EQ(played.handAstray, 0) << "frames of a resting hand off its control";
        if (!demo.scores) {
            continue;
        }
        EXPECT_GE(played.pointSeconds, 1.0) << "the learner's point showed";
        EXPECT_GE(played.landing, demo.nearest) << "the ball came down";
        EXPECT_LE(played.landing, demo.farthest) << "the ball came down";
        EXPECT_LT(played.highest, demo.underTop ? 640.0f : 706.0f) << "the ball went off the top";
        EXPECT_LT(played.rightmost, 960.0f) << "the ball went off the side";
    }
}

INSTANTIATE_TEST_SUITE_P(Demonstrations, TutorialDemoRoundsTest,
                         ::testing::Values(Demonstration{28, "jump and hit", true, 560, 900, false, true, false},
                                           Demonstration{31, "spike directions", false, 0, 0, true, true, false},
                                           Demonstration{32, "spike", true, 560, 900, true, true, false},
                                           Demonstration{35, "drop shot", true, 520, 650, true, true, false},
                                           Demonstration{38, "charged spike", true, 560, 900, true, true, false},
                                           Demonstration{51, "skill", false, 0, 0, true, false, true},
                                           Demonstration{56, "skill and spike", true, 560, 900, true, true, true}));

}  // namespace
