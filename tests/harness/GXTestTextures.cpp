#include "tests/harness/GXTestTextures.h"

#include <vector>

#include "engine/textures/GXTexture2D.h"

namespace gx::test {

// Builds a 2x2 RGBA texture from 16 bytes of 255, four bytes per pixel, and hands it back
// autoreleased.
GXTexture2D* gxTestWhiteTexture()
{
    std::vector<unsigned char> pixels(16, 255);
    auto* texture = new GXTexture2D();
    texture->initWithData(pixels.data(), kGXTexture2DPixelFormat_RGBA8888, 2, 2, GXSize(2, 2));
    texture->autorelease();
    return texture;
}

}  // namespace gx::test
