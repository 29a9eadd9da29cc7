#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/misc_nodes/GXProgressTimer.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/director/DirectorFixture.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXResources.h"

namespace gx::test {
namespace {

// The 8 x 8 quadrants picture (red top left, green top right, blue bottom
// left, white bottom right) at scale 20 around (480, 320): each quadrant is
// 80 pixels square, and these are their centres.
struct Quadrant {
    const char* name;
    int x, y;
    GXTestPixel colour;
};
constexpr Quadrant kQuadrants[] = {
    {"top left", 440, 360, kRed},
    {"top right", 520, 360, kGreen},
    {"bottom left", 440, 280, kBlue},
    {"bottom right", 520, 280, kWhite},
};

// Which quadrants show, in the order of kQuadrants.
using Shown = std::vector<bool>;

class ProgressTimerDrawTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        m_pDirector->setProjection(kGXDirectorProjection2D);
    }
    void TearDown() override
    {
        DirectorTest::TearDown();
        GXTextureCache::purgeSharedTextureCache();
    }

    static GXProgressTimer* quadrantsTimer()
    {
        GXProgressTimer* timer =
            GXProgressTimer::create(GXSprite::create(resourcePath("images/quadrants_opaque.png").c_str()));
        timer->setPosition(GXPoint(480, 320));
        timer->setScale(20);
        return timer;
    }

    // Draws the timer alone on black for one frame.
    void drawAlone(GXProgressTimer* timer)
    {
        if (!m_pScene) {
            m_pScene = GXScene::create();
            m_pDirector->runWithScene(m_pScene);
        }
        m_pScene->removeAllChildren();
        m_pScene->addChild(timer);
        tick();
    }

    // Draws the timer alone and checks each quadrant's centre: its own colour or black.
    void expectShown(GXProgressTimer* timer, const Shown& shown, const std::string& what)
    {
        GXTestFramebuffer framebuffer(960, 640);
        drawAlone(timer);
        for (size_t i = 0; i < shown.size(); ++i) {
            const Quadrant& q = kQuadrants[i];
            EXPECT_TRUE(framebuffer.pixelNear(q.x, q.y, shown[i] ? q.colour : kBlack, 0)) << what << ": " << q.name;
        }
    }

    GXScene* m_pScene = nullptr;
};

TEST_F(ProgressTimerDrawTest, RadialSweepsClockwiseFromTwelve)
{
    struct Case {
        float percentage;
        Shown shown;
        int vertices;
    };
    const Case cases[] = {
        // At 0 the fan is the midpoint and twelve o'clock twice: nothing.
        {0, {false, false, false, false}, 3}, {25, {false, true, false, false}, 4}, {50, {false, true, false, true}, 5},
        {75, {false, true, true, true}, 6},   {100, {true, true, true, true}, 7},
    };
    for (const Case& c : cases) {
        GXProgressTimer* timer = quadrantsTimer();
        // Start elsewhere so that 0 too is a change that builds the shape.
        timer->setPercentage(10);
        timer->setPercentage(c.percentage);
        EXPECT_EQ(timer->getVertexCount(), c.vertices) << c.percentage;
        expectShown(timer, c.shown, "radial " + std::to_string(c.percentage));
    }
}

TEST_F(ProgressTimerDrawTest, RadialAtAQuarterEndsOnTheRightEdge)
{
    GXProgressTimer* timer = quadrantsTimer();
    timer->setPercentage(25);
    // Midpoint, twelve o'clock, the top right corner, three o'clock, in the
    // sprite's 8 x 8 node space.
    const float expected[][2] = {{4, 4}, {4, 8}, {8, 8}, {8, 4}};
    ASSERT_EQ(timer->getVertexCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(timer->getVertexData()[i].vertices.x, expected[i][0], 1e-4f) << i;
        EXPECT_NEAR(timer->getVertexData()[i].vertices.y, expected[i][1], 1e-4f) << i;
    }
}

TEST_F(ProgressTimerDrawTest, BarGrowsFromItsMidpointAlongItsRate)
{
    struct Case {
        const char* what;
        GXPoint midpoint;
        GXPoint rate;
        float percentage;
        Shown shown;
    };
    const Case cases[] = {
        // The gauge bar: grows from the left, full height.
        {"from the left, half", GXPoint(0, 0.5f), GXPoint(1, 0), 50, {true, false, true, false}},
        {"from the left, full", GXPoint(0, 0.5f), GXPoint(1, 0), 100, {true, true, true, true}},
        {"from the right, half", GXPoint(1, 0.5f), GXPoint(1, 0), 50, {false, true, false, true}},
        {"from the top, half", GXPoint(0.5f, 1), GXPoint(0, 1), 50, {true, true, false, false}},
        {"from the bottom left, half", GXPoint(0, 0), GXPoint(1, 1), 50, {false, false, true, false}},
        // A rate of 0 on both axes keeps the whole picture at any percentage.
        {"no rate", GXPoint(0.5f, 0.5f), GXPoint(0, 0), 10, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        GXProgressTimer* timer = quadrantsTimer();
        timer->setType(kGXProgressTimerTypeBar);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percentage);
        expectShown(timer, c.shown, c.what);
    }
}

TEST_F(ProgressTimerDrawTest, TurnedAndTrimmedFrameShowsUpright)
{
    // The frame lies turned in its sheet and trimmed: a 16 x 8 picture (red
    // and green above blue and white) at (8, 0) of a 24 x 16 box. At scale 10
    // around (480, 320) its quadrants are 80 x 40 pixels, centred here.
    GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(resourcePath("sheets/format2.plist").c_str());
    struct Case {
        const char* what;
        int type;
        float percentage;
        GXTestPixel topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {"bar from the left, half", kGXProgressTimerTypeBar, 50, kRed, kBlack, kBlue, kBlack},
        {"radial, a quarter", kGXProgressTimerTypeRadial, 25, kBlack, kGreen, kBlack, kBlack},
    };
    for (const Case& c : cases) {
        GXProgressTimer* timer = GXProgressTimer::create(GXSprite::createWithSpriteFrameName("f2_turned"));
        timer->setPosition(GXPoint(480, 320));
        timer->setScale(10);
        timer->setType(c.type);
        timer->setMidpoint(c.type == kGXProgressTimerTypeBar ? GXPoint(0, 0.5f) : GXPoint(0.5f, 0.5f));
        timer->setBarChangeRate(GXPoint(1, 0));
        timer->setPercentage(c.percentage);
        GXTestFramebuffer framebuffer(960, 640);
        drawAlone(timer);
        EXPECT_TRUE(framebuffer.pixelNear(480, 300, c.topLeft, 0)) << c.what << ": top left";
        EXPECT_TRUE(framebuffer.pixelNear(560, 300, c.topRight, 0)) << c.what << ": top right";
        EXPECT_TRUE(framebuffer.pixelNear(480, 260, c.bottomLeft, 0)) << c.what << ": bottom left";
        EXPECT_TRUE(framebuffer.pixelNear(560, 260, c.bottomRight, 0)) << c.what << ": bottom right";
        EXPECT_TRUE(framebuffer.pixelNear(420, 300, kBlack, 0)) << c.what << ": trimmed away";
    }
    GXSpriteFrameCache::purgeSharedSpriteFrameCache();
}

TEST_F(ProgressTimerDrawTest, TintGoesToTheSpriteAndTheVertices)
{
    GXProgressTimer* timer = quadrantsTimer();
    timer->setPercentage(100);
    timer->setColor(_gxColor3B{0, 255, 0});
    timer->setOpacity(200);
    EXPECT_EQ(timer->getSprite()->getColor().g, 255);
    EXPECT_EQ(timer->getSprite()->getColor().r, 0);
    EXPECT_EQ(timer->getSprite()->getOpacity(), 200);
    // Read back through the colour protocol, the tint is the one just set.
    GXRGBAProtocol* rgba = timer;
    EXPECT_EQ(rgba->getColor().r, 0);
    EXPECT_EQ(rgba->getOpacity(), 200);

    timer->setOpacity(255);
    GXTestFramebuffer framebuffer(960, 640);
    drawAlone(timer);
    EXPECT_TRUE(framebuffer.pixelNear(440, 360, kBlack, 0)) << "red tinted green";
    EXPECT_TRUE(framebuffer.pixelNear(520, 360, kGreen, 0)) << "green tinted green";
    EXPECT_TRUE(framebuffer.pixelNear(520, 280, kGreen, 0)) << "white tinted green";
}

TEST_F(ProgressTimerDrawTest, PercentageIsClampedAndOnlyAChangeRebuilds)
{
    struct Case {
        float set;
        float stored;
    };
    const Case cases[] = {{150, 100}, {-5, 0}, {42.5f, 42.5f}};
    for (const Case& c : cases) {
        GXProgressTimer* timer = quadrantsTimer();
        timer->setPercentage(c.set);
        EXPECT_EQ(timer->getPercentage(), c.stored) << c.set;
    }

    // Created at 0, a timer has no shape until its percentage changes.
    GXProgressTimer* timer = quadrantsTimer();
    EXPECT_EQ(timer->getVertexCount(), 0);
    EXPECT_EQ(timer->getVertexData(), nullptr);
    EXPECT_FALSE(timer->isReverseDirection());
    EXPECT_EQ(timer->getType(), kGXProgressTimerTypeRadial);
    expectShown(timer, {false, false, false, false}, "never set");

    // A new midpoint shows at the next percentage change, in every vertex,
    // even when the fan keeps its length.
    timer->setPercentage(30);
    timer->setMidpoint(GXPoint(2, -1));
    EXPECT_EQ(timer->getMidpoint().x, 1);
    EXPECT_EQ(timer->getMidpoint().y, 0);
    EXPECT_NEAR(timer->getVertexData()[0].vertices.x, 4, 1e-4f);
    timer->setMidpoint(GXPoint(0.25f, 0.5f));
    timer->setPercentage(31);
    EXPECT_NEAR(timer->getVertexData()[0].vertices.x, 2, 1e-4f);
    EXPECT_NEAR(timer->getVertexData()[1].vertices.x, 2, 1e-4f);

    // A new type or sprite drops the shape until the next change.
    timer->setType(kGXProgressTimerTypeBar);
    EXPECT_EQ(timer->getVertexCount(), 0);
    timer->setPercentage(50);
    EXPECT_EQ(timer->getVertexCount(), 4);
    timer->setSprite(GXSprite::create(resourcePath("images/quadrants_opaque.png").c_str()));
    EXPECT_EQ(timer->getVertexCount(), 0);
}

TEST_F(ProgressTimerDrawTest, NoSpriteGivesNoTimer)
{
    GXLogCapture logs;
    EXPECT_EQ(GXProgressTimer::create(nullptr), nullptr);
    EXPECT_FALSE(logs.lines().empty());
}

}  // namespace
}  // namespace gx::test
