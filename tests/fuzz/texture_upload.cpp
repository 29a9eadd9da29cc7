// Feeds arbitrary bytes to the texture upload path behind the header parsers.
// The first byte chooses: PVR data whose levels, once parsed, go to GL as
// they are; or raw RGBA pixels (size from the next two bytes) converted into
// one of the default alpha formats and uploaded. A headless GL context
// receives the uploads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/platform/GXImage.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTexturePVR.h"
#include "tests/fuzz/FuzzGLContext.h"

namespace {

void uploadPVR(const uint8_t* data, size_t size, bool version3)
{
    auto* pvr = new gx::GXTexturePVR();
    const unsigned int length = static_cast<unsigned int>(size);
    if (version3 ? pvr->unpackPVRv3Data(data, length) : pvr->unpackPVRv2Data(data, length)) {
        if (pvr->createGLTexture() && pvr->getNumberOfMipmaps() > 0 && pvr->getName() == 0) {
            std::abort();
        }
    }
    pvr->release();
}

// The formats an image may be converted to; the compressed ones are no
// conversion target, and the grey ones are refused as the default.
const gx::GXTexture2DPixelFormat kTargets[] = {
    gx::kGXTexture2DPixelFormat_RGBA8888, gx::kGXTexture2DPixelFormat_RGB888,   gx::kGXTexture2DPixelFormat_RGB565,
    gx::kGXTexture2DPixelFormat_A8,       gx::kGXTexture2DPixelFormat_RGBA4444, gx::kGXTexture2DPixelFormat_RGB5A1,
};

void uploadPixels(const uint8_t* data, size_t size)
{
    if (size < 3) {
        return;
    }
    gx::GXTexture2D::setDefaultAlphaPixelFormat(kTargets[data[0] % std::size(kTargets)]);
    const int width = data[1] % 32 + 1;
    const int height = data[2] % 32 + 1;
    gx::GXImage image;
    if (image.initWithImageData(data + 3, static_cast<long>(size - 3), gx::GXImage::kFmtRawData, width, height, 8)) {
        auto* texture = new gx::GXTexture2D();
        if (!texture->initWithImage(&image) || texture->getName() == 0) {
            std::abort();
        }
        texture->release();
    }
    gx::GXTexture2D::setDefaultAlphaPixelFormat(gx::kGXTexture2DPixelFormat_Default);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gxFuzzMakeGLContextCurrent();
    if (size < 1) {
        return 0;
    }
    switch (data[0] % 3) {
    case 0:
        uploadPVR(data + 1, size - 1, false);
        break;
    case 1:
        uploadPVR(data + 1, size - 1, true);
        break;
    default:
        uploadPixels(data + 1, size - 1);
        break;
    }
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    return 0;
}
