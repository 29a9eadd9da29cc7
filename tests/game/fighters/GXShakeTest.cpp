/*
 * Checks the GXShake action on a bare node placed at (100, 50). Each test starts the shake through
 * shake(), which reads the position after every 1/60 s tick. The tests cover the position while
 * the shake runs and after it ends, an early stop, an axis of zero range, a zero duration, and
 * reseeding the shared random generator.
 */
#include <cmath>
#include <vector>

#include "engine/base_nodes/GXNode.h"
#include "game/fighters/GXShake.h"
#include "tests/game/fighters/FighterFixture.h"

namespace {

class ShakeTest : public FighterTest {
protected:
    void SetUp() override
    {
        FighterTest::SetUp();
        m_pNode = gx::GXNode::create();
        // A start point away from zero, so a node put back after the shake can be told apart from
        // one left at a zero offset.
        m_pNode->setPosition(100.0f, 50.0f);
        scene()->addChild(m_pNode);
    }

    // The node's positions, one a frame, while the shake runs and one after.
    std::vector<gx::GXPoint> shake(float duration, float x, float y, int frames)
    {
        m_pNode->runAction(GXShake::create(duration, x, y));
        std::vector<gx::GXPoint> seen;
        for (int i = 0; i < frames; ++i) {
            tick();
            seen.push_back(m_pNode->getPosition());
        }
        return seen;
    }

    gx::GXNode* m_pNode = nullptr;
};

}  // namespace

TEST_F(ShakeTest, StaysNearTheOriginAndComesBack)
{
    const std::vector<gx::GXPoint> seen = shake(0.5f, 3.0f, 3.0f, 40);
    bool moved = false;
    // Skips the last twelve readings, which fall near and after the shake's 30-tick end. Writing i
    // + 12 rather than size() - 12 keeps the unsigned bound from wrapping.
    for (size_t i = 0; i + 12 < seen.size(); ++i) {
        EXPECT_LE(std::fabs(seen[i].x), 3.0f) << i;
        EXPECT_LE(std::fabs(seen[i].y), 3.0f) << i;
        moved = moved || seen[i].x != seen[0].x;
    }
    EXPECT_TRUE(moved) << "a new offset every frame";
    EXPECT_FLOAT_EQ(seen.back().x, 100.0f);
    EXPECT_FLOAT_EQ(seen.back().y, 50.0f);
}

TEST_F(ShakeTest, AnEarlyStopPutsTheNodeBack)
{
    shake(2.0f, 3.0f, 3.0f, 5);
    m_pNode->stopAllActions();
    EXPECT_FLOAT_EQ(m_pNode->getPositionX(), 100.0f);
    EXPECT_FLOAT_EQ(m_pNode->getPositionY(), 50.0f);
}

TEST_F(ShakeTest, AZeroAxisStaysPinned)
{
    // With a y range of zero, the test expects y to read exactly zero at every tick of the 0.5 s
    // shake.
    const std::vector<gx::GXPoint> seen = shake(0.5f, 4.0f, 0.0f, 20);
    for (const gx::GXPoint& point : seen) {
        EXPECT_FLOAT_EQ(point.y, 0.0f);
    }
}

TEST_F(ShakeTest, ZeroDurationJittersOnce)
{
    const std::vector<gx::GXPoint> seen = shake(0.0f, 3.0f, 3.0f, 3);
    EXPECT_LE(std::fabs(seen[0].x), 3.0f);
    EXPECT_LE(std::fabs(seen[0].y), 3.0f);
    EXPECT_FLOAT_EQ(seen[2].x, 100.0f);
    EXPECT_FLOAT_EQ(seen[2].y, 50.0f);
}

TEST_F(ShakeTest, TheSameSeedShakesTheSameWay)
{
    // Reseeding makes the second shake draw the same offsets. The first shake lasts 0.2 s, which
    // is 12 ticks, so it ends within its 15 ticks and both runs start from (100, 50).
    gx::gxRandomSeed(42);
    const std::vector<gx::GXPoint> first = shake(0.2f, 5.0f, 5.0f, 15);
    gx::gxRandomSeed(42);
    const std::vector<gx::GXPoint> second = shake(0.2f, 5.0f, 5.0f, 15);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_FLOAT_EQ(first[i].x, second[i].x) << i;
        EXPECT_FLOAT_EQ(first[i].y, second[i].y) << i;
    }
}
