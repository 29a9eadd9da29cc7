/*
 * Tests b2DebugDraw, which draws Box2D shapes in metres, against pixels in a 160 by 160 test
 * framebuffer at 32 pixels a metre, and against the number of draw calls the engine counts for one
 * frame. Each test passes a drawing step to draw(), which loads a pixel projection, zeroes the
 * engine's call counter and draws once with the position attribute on and alpha blending. Pixels
 * are then checked exactly, within a tolerance, or in a 3 by 3 neighbourhood for one-pixel lines.
 */
#include "game/match/b2DebugDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/GXDirector.h"
#include "engine/shaders/gxGLStateCache.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/harness/GXGLCallCounter.h"
#include "tests/harness/GXTestGL.h"

namespace {

using gx::test::GXGLCall;
using gx::test::GXTestFramebuffer;
using gx::test::GXTestPixel;

// A pixel nothing drew on.
constexpr GXTestPixel kClear{0, 0, 0, 0};
// Pixels per metre, the same 32 as the match fixture's ball placement uses.
constexpr float kRatio = 32.0f;

// The drawer in pixel space of a 160 by 160 framebuffer, on the match
// program's GL context, drawing as a node would: position attribute on, the
// usual alpha blending.
class b2DebugDrawTest : public MatchTest {
protected:
    // Draws once and answers how many draw calls the engine counted.
    unsigned int draw(const std::function<void(b2DebugDraw&)>& what)
    {
        gx::test::gxTestLoadPixelProjection(m_framebuffer.width(), m_framebuffer.height());
        b2DebugDraw drawer(kRatio);
        // Zeroed here, so the returned count holds only this frame's draws.
        gx::g_uDrawCalls = 0;
        m_framebuffer.drawFrames(1, [&] {
            gx::gxGLEnableVertexAttribs(gx::kGXVertexAttribFlag_Position);
            gx::gxGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            what(drawer);
        });
        return gx::g_uDrawCalls;
    }
    // A line one pixel wide may fall either side of a pixel edge.
    bool litNear(int x, int y, GXTestPixel colour) const
    {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (m_framebuffer.readPixel(x + dx, y + dy) == colour) {
                    return true;
                }
            }
        }
        return false;
    }
    // The inverse of the drawer's scale: metres(16.5, 16.5) is 0.515625 m, which the drawer maps
    // back to 16.5 px; the half pixel puts a vertex on a pixel centre.
    static b2Vec2 metres(float x, float y) { return b2Vec2(x / kRatio, y / kRatio); }

    GXTestFramebuffer m_framebuffer{160, 160};
};

TEST_F(b2DebugDrawTest, ASolidPolygonFillsAtHalfColourThenOutlinesInTwoDraws)
{
    const b2Vec2 triangle[3] = {metres(16.5f, 16.5f), metres(80.5f, 16.5f), metres(16.5f, 80.5f)};
    gx::test::GXGLCallCounter calls;
    // One draw for the fill, one for the outline.
    EXPECT_EQ(draw([&](b2DebugDraw& drawer) { drawer.DrawSolidPolygon(triangle, 3, b2Color(1, 0, 0)); }), 2u);
    EXPECT_EQ(calls.count(GXGLCall::DrawArrays), 2u);
    EXPECT_EQ(calls.count(GXGLCall::Uniform4f), 2u) << "a fill colour and an outline colour";
    // Half red at half alpha over a clear buffer.
    EXPECT_TRUE(m_framebuffer.pixelNear(30, 30, {64, 0, 0, 64}, 2)) << "inside";
    // The outline runs at full colour; the long edge from (80.5, 16.5) to (16.5, 80.5) passes (48,
    // 48).
    EXPECT_TRUE(litNear(48, 16, {255, 0, 0, 255})) << "the outline's bottom edge";
    EXPECT_TRUE(litNear(48, 48, {255, 0, 0, 255})) << "the outline's long edge";
    // (70, 70) lies beyond the long edge, where x + y passes 96.
    EXPECT_TRUE(m_framebuffer.pixelNear(70, 70, kClear, 0)) << "outside";
}

TEST_F(b2DebugDrawTest, AnOutlinedPolygonIsOneLineLoop)
{
    const b2Vec2 square[4] = {metres(20.5f, 20.5f), metres(60.5f, 20.5f), metres(60.5f, 60.5f), metres(20.5f, 60.5f)};
    EXPECT_EQ(draw([&](b2DebugDraw& drawer) { drawer.DrawPolygon(square, 4, b2Color(0, 1, 0)); }), 1u);
    // (20, 40) lies on the edge from the last corner back to the first.
    EXPECT_TRUE(litNear(20, 40, {0, 255, 0, 255})) << "the closing edge";
    EXPECT_TRUE(m_framebuffer.pixelNear(40, 40, kClear, 0)) << "not filled";
}

TEST_F(b2DebugDrawTest, ACircleIsSixteenPointsStartingOnTheRight)
{
    // Centre (2, 3) m is (64, 96) px and the radius of 1 m is 32 px.
    EXPECT_EQ(draw([](b2DebugDraw& drawer) { drawer.DrawCircle(b2Vec2(2, 3), 1.0f, b2Color(1, 1, 1)); }), 1u);
    for (int i = 0; i < 16; ++i) {
        const float angle = 2.0f * b2_pi * i / 16.0f;
        // Point i sits at angle 2πi/16, so point 0 is (96, 96) on the right.
        const int x = static_cast<int>(std::lround(64.0f + 32.0f * std::cos(angle)));
        const int y = static_cast<int>(std::lround(96.0f + 32.0f * std::sin(angle)));
        EXPECT_TRUE(litNear(x, y, {255, 255, 255, 255})) << "point " << i << " at (" << x << ", " << y << ")";
    }
    EXPECT_TRUE(litNear(96, 96, {255, 255, 255, 255})) << "the first point";
    EXPECT_TRUE(m_framebuffer.pixelNear(64, 96, kClear, 0)) << "the centre";
    EXPECT_TRUE(m_framebuffer.pixelNear(100, 96, kClear, 0)) << "beyond the radius";
}

TEST_F(b2DebugDrawTest, ASolidCircleAddsItsAxisForThreeDrawsInAll)
{
    // The fill, the outline and the axis make three draws.
    EXPECT_EQ(
        draw([](b2DebugDraw& drawer) { drawer.DrawSolidCircle(b2Vec2(2, 2), 1.0f, b2Vec2(1, 0), b2Color(0, 0, 1)); }),
        3u);
    // Centre (2, 2) m is (64, 64) px; the axis (1, 0) reaches the radius at (96, 64), so (80, 64)
    // lies on it.
    EXPECT_TRUE(litNear(80, 64, {0, 0, 255, 255})) << "the axis runs right from the centre";
    // The fill blends like the polygon fill: half blue at half alpha gives about 64 in blue and
    // alpha.
    EXPECT_TRUE(m_framebuffer.pixelNear(64, 80, {0, 0, 64, 64}, 2)) << "the fill";
}

TEST_F(b2DebugDrawTest, ATransformDrawsARedXAxisAndAGreenYAxisOfFourTenthsOfAMetre)
{
    // Origin (64, 64) px, turned a quarter.
    b2Transform transform(b2Vec2(2, 2), b2Rot(b2_pi / 2.0f));
    EXPECT_EQ(draw([&](b2DebugDraw& drawer) { drawer.DrawTransform(transform); }), 2u);
    // Turned a quarter: the x axis points up, the y axis left, 12.8 px each.
    EXPECT_TRUE(litNear(64, 72, {255, 0, 0, 255})) << "red up";
    EXPECT_TRUE(litNear(56, 64, {0, 255, 0, 255})) << "green left";
    // 16 px up and 18 px left lie beyond the 12.8 px axes.
    EXPECT_TRUE(m_framebuffer.pixelNear(64, 80, kClear, 0)) << "red stops at 0.4 m";
    EXPECT_TRUE(m_framebuffer.pixelNear(46, 64, kClear, 0)) << "green stops at 0.4 m";
}

TEST_F(b2DebugDrawTest, APointIsASquareOfItsSizeInPixels)
{
    // (1, 1) m is (32, 32) px; the square of 6 px covers (33, 33) but not (40, 32), 8 px away.
    EXPECT_EQ(draw([](b2DebugDraw& drawer) { drawer.DrawPoint(b2Vec2(1, 1), 6.0f, b2Color(1, 1, 0)); }), 1u);
    EXPECT_TRUE(m_framebuffer.pixelNear(33, 33, {255, 255, 0, 255}, 0));
    EXPECT_TRUE(m_framebuffer.pixelNear(40, 32, kClear, 0));
}

}  // namespace
