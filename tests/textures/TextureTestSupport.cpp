/*
 * Prepares each texture test with a fresh GL state cache and gathered GPU capabilities, then
 * drains the autorelease pool and puts the texture class's default alpha format and PVR
 * premultiplied-alpha flag back.
 */
#include "tests/textures/TextureTestSupport.h"

#include "engine/GXConfiguration.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/textures/GXTexture2D.h"
#include "tests/harness/GXResources.h"

namespace gx::test {

void TextureGLTest::SetUp()
{
    GXGLTest::SetUp();
    gxGLInvalidateStateCache();
    GXConfiguration::sharedConfiguration()->gatherGPUInfo();
}

void TextureGLTest::TearDown()
{
    GXAutoreleasePoolManager::sharedManager()->popPool();
    GXTexture2D::setDefaultAlphaPixelFormat(kGXTexture2DPixelFormat_Default);
    GXTexture2D::setPVRImagesHavePremultipliedAlpha(false);
}

}  // namespace gx::test
