#pragma once

#include <gtest/gtest.h>

#include "engine/draw_nodes/GXDrawingPrimitives.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"
#include "tests/harness/GXTestGL.h"

namespace gx::test {

// Draws in pixel coordinates of the test's framebuffer, with the state cache
// the shader cache and the drawing primitives fresh for each test.
class DrawNodesTest : public GXGLTest {
protected:
    void SetUp() override
    {
        GXGLTest::SetUp();
        gxGLInvalidateStateCache();
        GXAutoreleasePoolManager::sharedManager()->pushPool();
    }
    void TearDown() override
    {
        GXAutoreleasePoolManager::sharedManager()->popPool();
        gxDrawFree();
        GXShaderCache::purgeSharedShaderCache();
    }
};

}  // namespace gx::test
