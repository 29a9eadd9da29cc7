/*
 * Checks the backdrop each of the five stages builds when a match starts. It reads the layer's
 * three node arrays, stageNodesA, stageNodesB and stageNodesC, and checks which slots are filled,
 * their anchors, places, z orders, blending and running actions. Each test starts a match on one
 * stage through the fixture and then ticks the director or calls a stage update itself. The
 * clouds, decorations, shafts, drops, cogs and flares are checked against fixed numbers in screen
 * pixels, on a screen 960 wide and 640 high.
 */
#include <cmath>
#include <string>

#include "engine/GXScheduler.h"
#include "engine/base_nodes/GXNode.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/match/KZPlayLayer.h"
#include "tests/game/match/PlayFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

// Fixture that starts a match on a chosen stage and reads the blending of stage sprites.
class KZPlayLayerStageTest : public PlayTest {
protected:
    // Passes the stage to the fixture's setMatch as its third argument, then starts the match and
    // returns its layer, which may be null.
    KZPlayLayer* startStage(int stage)
    {
        setMatch(0, 1, stage);
        return startMatch();
    }
    static gx::GXSprite* sprite(gx::GXNode* node) { return dynamic_cast<gx::GXSprite*>(node); }
    // Additive means both blend factors are GL_ONE, as in glow effects; the node must really be a
    // sprite, because the cast result is used without a check.
    static bool additive(gx::GXNode* node)
    {
        const gx::_gxBlendFunc blend = sprite(node)->getBlendFunc();
        return blend.src == GL_ONE && blend.dst == GL_ONE;
    }
};

// Checks anchor, position and z order of one stage node, tagging each failure with its slot name.
// Positions get 0.01 px of slack and anchors must match exactly. The assertion only ends this
// helper on a null node, so the caller's later checks still run.
void expectPlaced(gx::GXNode* node, gx::GXPoint anchor, gx::GXPoint position, int z, const std::string& slot)
{
    ASSERT_NE(node, nullptr) << slot;
    EXPECT_FLOAT_EQ(node->getAnchorPoint().x, anchor.x) << slot;
    EXPECT_FLOAT_EQ(node->getAnchorPoint().y, anchor.y) << slot;
    EXPECT_NEAR(node->getPositionX(), position.x, 0.01f) << slot;
    EXPECT_NEAR(node->getPositionY(), position.y, 0.01f) << slot;
    EXPECT_EQ(node->getZOrder(), z) << slot;
}

}  // namespace

// Stage 0 is a single sprite centred on the 960 by 640 screen, with nothing else built and nothing
// moving.
TEST_F(KZPlayLayerStageTest, StageZeroIsOneStillBackdrop)
{
    KZPlayLayer* match = startStage(0);
    ASSERT_NE(match, nullptr);
    expectPlaced(match->stageNodesA[0], gx::GXPoint(0.5f, 0.5f), gx::GXPoint(480, 320), 0, "A0");
    // Slots past the first in A, and every slot in B and C, stay empty.
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(match->stageNodesA[i], nullptr) << i;
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(match->stageNodesB[i], nullptr) << i;
        EXPECT_EQ(match->stageNodesC[i], nullptr) << i;
    }
    EXPECT_EQ(match->stageAnimation, nullptr);
    // 120 frames is two seconds at 60 frames a second: the backdrop gains no action and does not
    // move.
    tick(120);
    EXPECT_EQ(match->stageNodesA[0]->numberOfRunningActions(), 0u);
    EXPECT_TRUE(match->stageNodesA[0]->getPosition().equals(gx::GXPoint(480, 320)));
}

// A peer's stage packet can name any number: the match plays stage 0 and says so.
TEST_F(KZPlayLayerStageTest, AStageOutsideTheFiveFallsBackToStageZero)
{
    // One index above the range and one below both fall back to stage 0 and log their own number.
    for (const int stage : {9, -1}) {
        // The capture lives for one loop pass, so each log check sees only that start's messages.
        gx::test::GXLogCapture log;
        KZPlayLayer* match = startStage(stage);
        ASSERT_NE(match, nullptr) << stage;
        EXPECT_EQ(match->stageIndex, 0);
        EXPECT_NE(match->stageNodesA[0], nullptr);
        EXPECT_EQ(match->stageNodesA[1], nullptr);
        EXPECT_TRUE(log.contains("There is no stage " + std::to_string(stage))) << stage;
        // An empty scene takes the old match's place, and two frames let the swap happen before
        // the next start.
        m_pDirector->replaceScene(gx::GXScene::create());
        tick(2);
    }
}

TEST_F(KZPlayLayerStageTest, StageOneStandsAsItsTableSays)
{
    KZPlayLayer* match = startStage(1);
    ASSERT_NE(match, nullptr);
    // Top-anchored nodes hang from the screen's top edge at y 640, and bottom-anchored ones stand
    // on y 0.
    const gx::GXPoint top(0.5f, 1.0f);
    const gx::GXPoint bottom(0.5f, 0.0f);
    expectPlaced(match->stageNodesA[0], top, gx::GXPoint(480, 640), 0, "A0");
    expectPlaced(match->stageNodesA[1], bottom, gx::GXPoint(480, 0), 2, "A1");
    expectPlaced(match->stageNodesA[2], bottom, gx::GXPoint(480, 0), 3, "A2");
    // A3 sits at z 13, in front of the cloud layer at z 1 and the C0 node at z 2.
    expectPlaced(match->stageNodesA[3], bottom, gx::GXPoint(480, 0), 13, "A3");
    ASSERT_NE(match->stageNodesC[0], nullptr);
    EXPECT_EQ(match->stageNodesC[0]->getZOrder(), 2);
    // The clouds drift from the first frame on: the low ones keep their
    // spacing, as do the high ones.
    gx::GXNode* const* b = match->stageNodesB;
    // The first frame has already moved cloud 0 a little right of centre, by less than a pixel, so
    // the drift is measured and added to each expected low cloud.
    const float drift = b[0]->getPositionX() - 480;
    EXPECT_GE(drift, 0.0f);
    EXPECT_LT(drift, 1.0f);
    const float w = b[0]->getContentSize().width;
    expectPlaced(b[0], bottom, gx::GXPoint(480 + drift, 190), 1, "B0");
    // The low clouds step left of cloud 0 by cloud 0's width divided by 1.5 and then times 1.5,
    // all on the y 190 line.
    expectPlaced(b[1], bottom, gx::GXPoint(480 - w / 1.5f + drift, 190), 1, "B1");
    expectPlaced(b[2], bottom, gx::GXPoint(480 - w * 1.5f + drift, 190), 1, "B2");
    // The high clouds hang from the top edge, one screen width (960) apart; only that spacing is
    // pinned, not their absolute x.
    expectPlaced(b[3], top, gx::GXPoint(b[3]->getPositionX(), 640), 1, "B3");
    expectPlaced(b[4], top, gx::GXPoint(b[3]->getPositionX() - 960, 640), 1, "B4");
    // Clouds 1, 2 and 4 are mirrored with a scale x of -1, while 0 and 3 keep their normal facing.
    for (const int flipped : {1, 2, 4}) {
        EXPECT_FLOAT_EQ(match->stageNodesB[flipped]->getScaleX(), -1.0f) << flipped;
    }
    EXPECT_FLOAT_EQ(match->stageNodesB[0]->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(match->stageNodesB[3]->getScaleX(), 1.0f);
}

// Clouds move a fixed step a frame, whatever the frame time, and come back
// at the left with a skew from the table once past the right edge.
TEST_F(KZPlayLayerStageTest, CloudsDriftAFixedStepAFrameAndComeBackSkewed)
{
    KZPlayLayer* match = startStage(1);
    ASSERT_NE(match, nullptr);
    // With the layer's own update stopped, only the test's calls move the clouds, so the distance
    // does not depend on frames or time.
    match->unscheduleUpdate();
    const float low = match->stageNodesB[0]->getPositionX();
    const float high = match->stageNodesB[3]->getPositionX();
    // 100 calls move a low cloud 36 px (0.36 px a call) and a high cloud 6 px (0.06 px a call).
    for (int i = 0; i < 100; ++i) {
        match->UpdateStage1();
    }
    EXPECT_NEAR(match->stageNodesB[0]->getPositionX() - low, 36.0f, 0.01f);
    EXPECT_NEAR(match->stageNodesB[3]->getPositionX() - high, 6.0f, 0.01f);

    const float w0 = match->stageNodesB[0]->getContentSize().width;
    for (int i = 0; i < 5; ++i) {
        gx::GXNode* cloud = match->stageNodesB[i];
        // Each cloud is put one pixel past the point where its left edge leaves the right side of
        // the screen: x = 960 + half its width + 1.
        cloud->setPositionX(960 + cloud->getContentSize().width / 2 + 1);
    }
    // One more step wraps every cloud back to the left.
    match->UpdateStage1();
    for (int i = 0; i < 5; ++i) {
        gx::GXNode* cloud = match->stageNodesB[i];
        // Low clouds (0 to 2) restart with their centre half of cloud 0's width left of x 0, and
        // high clouds (3, 4) at 480 minus cloud 0's width divided by 1.3.
        EXPECT_NEAR(cloud->getPositionX(), i < 3 ? -w0 / 2 : 480 - w0 / 1.3f, 0.01f) << i;
        const float skew = cloud->getSkewX();
        // The new skew is one of five table values, so any of them passes.
        EXPECT_TRUE(skew == -20 || skew == -30 || skew == 0 || skew == 20 || skew == 30) << skew;
    }
}

TEST_F(KZPlayLayerStageTest, StageTwoDecorationsStandAndAnimateForEver)
{
    KZPlayLayer* match = startStage(2);
    ASSERT_NE(match, nullptr);
    // The four decorations stand, bottom-anchored, at these exact points, all on z 1.
    const gx::GXPoint places[4] = {{223.26f, 220}, {735.36f, 220}, {802, 355}, {915, 405}};
    for (int i = 0; i < 4; ++i) {
        expectPlaced(match->stageNodesB[i], gx::GXPoint(0.5f, 0.0f), places[i], 1, "B" + std::to_string(i));
    }
    EXPECT_FLOAT_EQ(match->stageNodesB[1]->getScaleX(), -1.0f);
    // After 90 frames (1.5 s) each decoration still runs exactly one action, so its animation
    // repeats and does not end.
    tick(90);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(match->stageNodesB[i]->numberOfRunningActions(), 1u) << i;
    }
}

TEST_F(KZPlayLayerStageTest, StageThreeShaftsGlowAndItsDropsAndSparklesRun)
{
    KZPlayLayer* match = startStage(3);
    ASSERT_NE(match, nullptr);
    // Expected opacities of the three light shafts A1 to A3, allowed to differ by 1.
    const GLubyte opacities[3] = {120, 60, 60};
    for (int i = 0; i < 3; ++i) {
        gx::GXNode* shaft = match->stageNodesA[1 + i];
        ASSERT_NE(shaft, nullptr);
        EXPECT_TRUE(additive(shaft)) << i;
        // The opacity may be mid-fade, so it gets a tolerance of 1.
        EXPECT_NEAR(sprite(shaft)->getOpacity(), opacities[i], 1) << i;
        EXPECT_FLOAT_EQ(shaft->getRotation(), -25.0f) << i;
        EXPECT_EQ(shaft->numberOfRunningActions(), 1u) << i;
    }
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(match->stageNodesB[i], nullptr);
        EXPECT_TRUE(additive(match->stageNodesB[i]));
        EXPECT_EQ(match->stageNodesB[i]->numberOfRunningActions(), 1u) << "sparkle " << i;
    }
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(match->stageNodesC[i], nullptr);
        EXPECT_EQ(match->stageNodesC[i]->numberOfRunningActions(), 1u) << "drop " << i;
    }
    // A finished drop is restarted the next frame.
    match->stageNodesC[0]->stopAllActions();
    // One frame is enough for the stage update to give drop 0 a new action.
    tick();
    EXPECT_EQ(match->stageNodesC[0]->numberOfRunningActions(), 1u);
}

TEST_F(KZPlayLayerStageTest, StageFourCogsTurnAndLateFlaresWaitTheirTurn)
{
    KZPlayLayer* match = startStage(4);
    ASSERT_NE(match, nullptr);
    // Stage 4 fills all ten A slots.
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(match->stageNodesA[i], nullptr) << i;
    }
    // Start angles of the two cogs in A1 and A2, so the test measures only the turn made over the
    // next second.
    const float cog0 = match->stageNodesA[1]->getRotation();
    const float cog1 = match->stageNodesA[2]->getRotation();
    tick(60);
    // A second's turn, give or take the frame the turning started in.
    EXPECT_NEAR(match->stageNodesA[1]->getRotation() - cog0, 85.0f, 2.0f);
    EXPECT_NEAR(match->stageNodesA[2]->getRotation() - cog1, 105.0f, 2.0f);
    // Six times as fast, 24 frames make 2.4 s.
    m_pDirector->getScheduler()->setTimeScale(6.0f);
    for (int round = 0; round < 5; ++round) {
        for (int p = 0; p < 5; ++p) {
            // Each round resets flares B0 to B4 to no actions and full transparency, so the round
            // times them from this UpdateStage4 call.
            match->stageNodesB[p]->stopAllActions();
            sprite(match->stageNodesB[p])->setOpacity(0);
        }
        match->UpdateStage4();
        tick(24);
        // Flares B2 to B4 are still transparent after 2.4 s. Flares B0 and B1 are not checked.
        for (int p = 2; p < 5; ++p) {
            EXPECT_EQ(sprite(match->stageNodesB[p])->getOpacity(), 0) << "flare " << p << " before 2.45 s";
        }
    }
}
