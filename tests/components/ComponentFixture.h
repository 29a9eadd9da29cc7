#pragma once

#include "engine/platform/GXFileUtils.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/director/DirectorFixture.h"

namespace gx::test {

// A director drawing into a 960 x 640 framebuffer, with the generated bundle
// on the file search path so that entries name files as scene data does.
class ComponentTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        m_pDirector->setProjection(kGXDirectorProjection2D);
        GXFileUtils::sharedFileUtils()->addSearchPath(GX_RESOURCES_DIR);
    }
    void TearDown() override
    {
        DirectorTest::TearDown();
        GXFileUtils::sharedFileUtils()->removeSearchPath(GX_RESOURCES_DIR);
        GXSpriteFrameCache::purgeSharedSpriteFrameCache();
        GXTextureCache::purgeSharedTextureCache();
    }
};

}  // namespace gx::test
