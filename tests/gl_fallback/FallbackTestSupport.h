#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/GXConfiguration.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLExtensions.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/harness/GXTestGL.h"

namespace gx::test {

// This program's GL context lists none of the OES extensions the engine can
// use (Mesa reads the override when the context is made, before any test),
// so the plain GL ES 2 paths run: no vertex array objects, no buffer mapping,
// 16-bit indices only.
inline const bool s_plainGLES2 =
    setenv("MESA_EXTENSION_OVERRIDE", "-GL_OES_mapbuffer -GL_OES_vertex_array_object -GL_OES_element_index_uint", 1) ==
    0;

class PlainGLES2Test : public GXGLTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_plainGLES2);
        GXGLTest::SetUp();
        gxGLInvalidateStateCache();
        GXConfiguration::sharedConfiguration()->gatherGPUInfo();
        ASSERT_FALSE(gxGLHasMapBuffer());
        ASSERT_FALSE(gxGLHasVertexArrayObjects());
        ASSERT_FALSE(gxGLHasElementIndexUint());
    }
    void TearDown() override
    {
        GXAutoreleasePoolManager::sharedManager()->popPool();
        GXTextureCache::purgeSharedTextureCache();
        GXShaderCache::purgeSharedShaderCache();
    }
};

}  // namespace gx::test
