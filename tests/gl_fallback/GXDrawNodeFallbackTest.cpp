#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/GXConfiguration.h"
#include "engine/draw_nodes/GXDrawNode.h"
#include "engine/draw_nodes/GXDrawingPrimitives.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLExtensions.h"
#include "engine/shaders/gxGLStateCache.h"
#include "tests/harness/GXTestGL.h"

namespace gx::test {
namespace {

// Like the atlas tests in this program: a context without vertex array objects.
const bool s_noVertexArrays =
    setenv("MESA_EXTENSION_OVERRIDE", "-GL_OES_mapbuffer -GL_OES_vertex_array_object -GL_OES_element_index_uint", 1) ==
    0;

class DrawNodeFallbackTest : public GXGLTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_noVertexArrays);
        GXGLTest::SetUp();
        gxGLInvalidateStateCache();
        GXConfiguration::sharedConfiguration()->gatherGPUInfo();
        ASSERT_FALSE(gxGLHasVertexArrayObjects());
        GXAutoreleasePoolManager::sharedManager()->pushPool();
    }
    void TearDown() override
    {
        GXAutoreleasePoolManager::sharedManager()->popPool();
        gxDrawFree();
        GXShaderCache::purgeSharedShaderCache();
    }
};

// The node sets its layout at every draw and lets its buffer go afterwards, so
// a primitive drawn from client memory right after is not read as an offset.
TEST_F(DrawNodeFallbackTest, DrawsWithoutVertexArrayObjects)
{
    GXTestFramebuffer framebuffer(32, 32);
    gxTestLoadPixelProjection(32, 32);
    GXDrawNode* node = GXDrawNode::create();
    ASSERT_NE(node, nullptr);
    const GXPoint square[] = {GXPoint(4, 4), GXPoint(12, 4), GXPoint(12, 12), GXPoint(4, 12)};
    node->drawPolygon(square, 4, _gxColor4F{1, 0, 0, 1}, 0, _gxColor4F{0, 0, 0, 0});

    framebuffer.drawFrames(2, [&] {
        node->draw();
        gxDrawSolidRect(GXPoint(20, 20), GXPoint(28, 28), _gxColor4F{0, 0, 1, 1});
    });
    EXPECT_TRUE(framebuffer.pixelNear(8, 8, {255, 0, 0, 255}, 0));
    EXPECT_TRUE(framebuffer.pixelNear(24, 24, {0, 0, 255, 255}, 0));
    EXPECT_TRUE(framebuffer.pixelNear(16, 16, {0, 0, 0, 0}, 0));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
}  // namespace gx::test
