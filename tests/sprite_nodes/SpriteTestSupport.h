/*
 * Gives sprite tests a GL fixture and a rectangle check. SetUp brings up the base context first,
 * then drops the GL state cache and gathers GPU information. TearDown purges the sprite-frame,
 * texture, shader and file-lookup caches and pops the autorelease pool, so frames and textures
 * loaded by one test are not found by the next.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/GXConfiguration.h"
#include "engine/GXDirector.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/foundation/GXGeometry.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTestGL.h"

namespace gx::test {

// A current GL context, the sheets of the bundle under "sheets/", and every
// cache the sprites fill emptied after each test.
class SpriteGLTest : public GXGLTest {
protected:
    void SetUp() override
    {
        GXGLTest::SetUp();
        // Runs after the base set-up, so the state cache starts empty for the context this test
        // has made current.
        gxGLInvalidateStateCache();
        GXConfiguration::sharedConfiguration()->gatherGPUInfo();
    }
    void TearDown() override
    {
        GXSpriteFrameCache::purgeSharedSpriteFrameCache();
        GXAutoreleasePoolManager::sharedManager()->popPool();
        GXTextureCache::purgeSharedTextureCache();
        GXShaderCache::purgeSharedShaderCache();
        GXFileUtils::sharedFileUtils()->purgeCachedEntries();
    }

    // Names are relative to the bundle's sheets folder: sheet("a.plist") is
    // resourcePath("sheets/a.plist").
    static std::string sheet(const std::string& name) { return resourcePath("sheets/" + name); }
    static GXSpriteFrameCache* frames() { return GXSpriteFrameCache::sharedSpriteFrameCache(); }
};

// On failure the message holds only the actual rectangle as (x, y, width, height); the expected
// one is seen in the asserted call's own text.
inline ::testing::AssertionResult rectEquals(const GXRect& actual, const GXRect& expected)
{
    if (actual.equals(expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.origin.x << ", " << actual.origin.y << ", "
                                         << actual.size.width << ", " << actual.size.height << ")";
}

}  // namespace gx::test
