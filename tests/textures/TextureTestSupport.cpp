#include "tests/textures/TextureTestSupport.h"

#include <fstream>
#include <iterator>

#include "engine/GXConfiguration.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/textures/GXTexture2D.h"
#include "tests/support/GXResources.h"

namespace gx::test {

Bytes readResource(const std::string& name)
{
    std::ifstream file(resourcePath(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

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
