/*
 * Checks the immediate primitives gxDrawSolidRect and gxDrawSolidPoly: each call fills its shape
 * with one draw, keeps whatever blend function the caller set, and after being freed takes the
 * shader cache's current program on the next draw. The last test checks that purging the director
 * also lets that program go, then fetches a new shared director and hooks it to the fixture's
 * clock and view so the fixture ends with one set up as at its start.
 */
#include <gtest/gtest.h>

#include "engine/GXDirector.h"
#include "engine/draw_nodes/GXDrawingPrimitives.h"
#include "engine/shaders/GXGLProgram.h"
#include "tests/director/DirectorFixture.h"
#include "tests/draw_nodes/DrawNodesFixture.h"
#include "tests/harness/GXGLCallCounter.h"

namespace gx::test {
namespace {

using DrawingPrimitivesTest = DrawNodesTest;

constexpr GXTestPixel kClear{0, 0, 0, 0};

// Checks each listed pixel with a tolerance of one per channel, naming the failing case.
void expectPixels(const GXTestFramebuffer& framebuffer, const std::vector<PixelCase>& cases)
{
    for (const PixelCase& c : cases) {
        EXPECT_TRUE(framebuffer.pixelNear(c.x, c.y, c.expected, 1)) << c.what;
    }
}

TEST_F(DrawingPrimitivesTest, RectAndPolygonFillTheirShapesWithOneDrawEach)
{
    GXTestFramebuffer framebuffer(64, 64);
    gxTestLoadPixelProjection(64, 64);
    const GXPoint triangle[] = {GXPoint(30, 10), GXPoint(60, 10), GXPoint(30, 40)};

    GXGLCallCounter calls;
    g_uDrawCalls = 0;
    framebuffer.drawFrames(1, [&] {
        // GL_ONE, GL_ZERO writes colours as given, so green 0.5 reads back as 128.
        gxGLBlendFunc(GL_ONE, GL_ZERO);
        gxDrawSolidRect(GXPoint(0, 0), GXPoint(10, 20), _gxColor4F{1, 0, 0, 1});
        gxDrawSolidPoly(triangle, 3, _gxColor4F{0, 0.5f, 1, 1});
    });
    // One draw per primitive call, counted both by the engine and at the GL level.
    EXPECT_EQ(g_uDrawCalls, 2u);
    EXPECT_EQ(calls.count(GXGLCall::DrawArrays), 2u);

    // The rectangle from (0,0) to (10,20) covers pixel columns 0 to 9 and rows 0 to 19, so column
    // 10 and row 20 stay clear.
    expectPixels(framebuffer, {
                                  {"rect, bottom left", 0, 0, {255, 0, 0, 255}},
                                  {"rect, top right", 9, 19, {255, 0, 0, 255}},
                                  {"right of the rect", 10, 5, kClear},
                                  {"above the rect", 5, 20, kClear},
                                  {"triangle, right angle", 30, 10, {0, 128, 255, 255}},
                                  {"triangle, near the long side", 40, 25, {0, 128, 255, 255}},
                                  {"beyond the long side", 50, 30, kClear},
                                  {"below the triangle", 45, 9, kClear},
                              });
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(DrawingPrimitivesTest, TheCallersBlendFunctionStays)
{
    GXTestFramebuffer framebuffer(16, 16);
    gxTestLoadPixelProjection(16, 16);
    framebuffer.drawFrames(1, [&] {
        gxDrawSolidRect(GXPoint(0, 0), GXPoint(16, 16), _gxColor4F{0, 0, 1, 1});
        gxGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // A rectangle given with its corners the other way round fills the same.
        gxDrawSolidRect(GXPoint(16, 16), GXPoint(0, 0), _gxColor4F{1, 0, 0, 0.5f});
    });
    // Red at alpha 0.5 over opaque blue: red 0.5*255 is about 128, blue 0.5*255 about 127, alpha
    // 0.5*0.5+1*0.5=0.75, which is about 191, within 2.
    EXPECT_TRUE(framebuffer.pixelNear(8, 8, {128, 0, 127, 191}, 2));
}

// Holds the primitives' program, to see who else still does.
GXGLProgram* holdPrimitivesProgram()
{
    // Retaining keeps the program object alive after the cache and the primitives drop it, so its
    // count can be read.
    GXGLProgram* program = GXShaderCache::sharedShaderCache()->programForKey(kGXShader_Position_uColor);
    program->retain();
    return program;
}

// After a release the next draw takes the cache's current program.
TEST_F(DrawingPrimitivesTest, FreedPrimitivesTakeTheFreshProgramOnTheNextDraw)
{
    GXTestFramebuffer framebuffer(8, 8);
    gxTestLoadPixelProjection(8, 8);
    // A first draw makes the primitives take up the cached program.
    framebuffer.drawFrames(1, [] { gxDrawSolidRect(GXPoint(0, 0), GXPoint(8, 8), _gxColor4F{1, 0, 0, 1}); });
    GXGLProgram* old = holdPrimitivesProgram();

    gxDrawFree();
    GXShaderCache::purgeSharedShaderCache();
    // A count of 1 means gxDrawFree and the purge each dropped their references.
    EXPECT_EQ(old->retainCount(), 1u) << "nothing but the test holds the old program";
    old->release();

    framebuffer.drawFrames(1, [] {
        gxGLBlendFunc(GL_ONE, GL_ZERO);
        gxDrawSolidRect(GXPoint(0, 0), GXPoint(8, 8), _gxColor4F{0, 1, 0, 1});
    });
    // Tolerance 0: exact green shows the fresh program drew.
    EXPECT_TRUE(framebuffer.pixelNear(4, 4, {0, 255, 0, 255}, 0));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

using DrawingPrimitivesDirectorTest = DirectorTest;

TEST_F(DrawingPrimitivesDirectorTest, ThePurgedDirectorLetsTheProgramGo)
{
    GXTestFramebuffer framebuffer(8, 8);
    gxTestLoadPixelProjection(8, 8);
    framebuffer.drawFrames(1, [] { gxDrawSolidRect(GXPoint(0, 0), GXPoint(8, 8), _gxColor4F{1, 0, 0, 1}); });
    GXGLProgram* old = holdPrimitivesProgram();

    m_pDirector->purgeDirector();
    EXPECT_EQ(old->retainCount(), 1u) << "nothing but the test holds the old program";
    old->release();

    // A new shared director is fetched after the purge and given the fixture's clock and view
    // again.
    m_pDirector = GXDirector::sharedDirector();
    m_pDirector->setClock(&m_clock);
    m_pDirector->setOpenGLView(&m_view);
}

}  // namespace
}  // namespace gx::test
