/*
 * Draws one frame of a rally in flight with the physics world's debug outlines laid over the
 * scene, saves it as a PNG and checks that outline colours appear where the ball, floor and net
 * should be. litNear is the pixel probe: it forgives small offsets and colour rounding, so the
 * checks do not depend on exact rasterisation.
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/shaders/gxGLStateCache.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/match/b2DebugDraw.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/harness/GXTestGL.h"

namespace {

using gx::test::GXTestPixel;

// The colours the world gives its debug outlines: awake dynamic bodies and static ones.
constexpr GXTestPixel kDynamicOutline{230, 179, 179, 255};
constexpr GXTestPixel kStaticOutline{128, 230, 128, 255};

// Searches the 5x5 window centred on (x, y) and accepts the first pixel whose red, green and blue
// each lie within 2 of the colour; alpha is never compared.
bool litNear(const gx::test::GXTestFramebuffer& framebuffer, int x, int y, GXTestPixel colour)
{
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const GXTestPixel pixel = framebuffer.readPixel(x + dx, y + dy);
            if (std::abs(pixel.r - colour.r) <= 2 && std::abs(pixel.g - colour.g) <= 2 &&
                std::abs(pixel.b - colour.b) <= 2) {
                return true;
            }
        }
    }
    return false;
}

using KZRallyPictureTest = MatchTest;

// A rally in flight with the world's outlines drawn once over the court: the
// ball's circle sits on the ball, the floor's box on the ground line.
TEST_F(KZRallyPictureTest, TheDebugOutlinesLieOverTheCourt)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    putBallInPlay(match, gx::GXPoint(300, 300), b2Vec2(9, 14));
    tick(20);
    const gx::GXPoint ball = match->ballSprite->getPosition();
    // After 20 frames from (300, 300) with velocity (9, 14) the ball must still be above y 100, or
    // the outline probe at its edge would land near the ground instead.
    ASSERT_GT(ball.y, 100.0f) << "still in the air";
    gx::test::GXTestFramebuffer framebuffer(960, 640);
    framebuffer.drawFrames(1, [&] {
        gx::test::gxTestLoadPixelProjection(960, 640);
        m_pDirector->getRunningScene()->drawSubtree();
        // Position-only vertices and alpha blending are set through the state cache after the
        // scene has drawn, so DebugDraw starts from these states and not from whatever the last
        // sprite left.
        gx::gxGLEnableVertexAttribs(gx::kGXVertexAttribFlag_Position);
        gx::gxGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        match->world->DebugDraw();
    });
    const char* output = std::getenv("GX_TEST_OUTPUT");
    // An unset or empty GX_TEST_OUTPUT falls back to /tmp.
    const std::filesystem::path folder(output && *output ? output : "/tmp");
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(framebuffer.writePNG((folder / "match-rally-outlines.png").string()));
    EXPECT_TRUE(litNear(framebuffer, static_cast<int>(ball.x + 42.0f), static_cast<int>(ball.y), kDynamicOutline))
        << "the ball's outline at its right edge";
    EXPECT_TRUE(litNear(framebuffer, 300, 70, kStaticOutline)) << "the floor's top edge";
    EXPECT_TRUE(litNear(framebuffer, 469, 150, kStaticOutline)) << "the net's left side";
}

}  // namespace
