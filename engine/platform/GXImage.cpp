#include "engine/platform/GXImage.h"

#include <webp/decode.h>

#include <cstring>
#include <memory>
#include <new>

#include "engine/platform/linux/GXImageDecoder.h"

namespace gx {

GXImage::GXImage()
    : m_nWidth(0), m_nHeight(0), m_nBitsPerComponent(0), m_pData(nullptr), m_bHasAlpha(false), m_bPreMulti(false)
{
}

GXImage::~GXImage()
{
    delete[] m_pData;
}

bool GXImage::initWithImageData(const void* pData, long nDataLen, EImageFormat eFmt, int nWidth, int nHeight,
                                int nBitsPerComponent)
{
    if (!pData || nDataLen < 1) {
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(pData);
    switch (eFmt) {
        case kFmtWebp:
            return initWithWebpData(bytes, nDataLen);
        case kFmtRawData:
            return initWithRawData(bytes, nDataLen, nWidth, nHeight, nBitsPerComponent);
        default:
            return initWithPlatformData(bytes, nDataLen);
    }
}

bool GXImage::initWithRawData(const unsigned char* pData, long nDataLen, int nWidth, int nHeight,
                              int nBitsPerComponent)
{
    if (nWidth <= 0 || nHeight <= 0 || static_cast<unsigned int>(nWidth) > kMaxImageSide ||
        static_cast<unsigned int>(nHeight) > kMaxImageSide) {
        return false;
    }
    size_t bytes = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight) * 4;
    // The caller's buffer must hold every pixel it claims.
    if (static_cast<size_t>(nDataLen) < bytes) {
        return false;
    }
    auto pixels = gxAllocateRGBA(static_cast<unsigned int>(nWidth), static_cast<unsigned int>(nHeight));
    if (!pixels) {
        return false;
    }
    std::memcpy(pixels.get(), pData, bytes);
    m_nWidth = static_cast<unsigned short>(nWidth);
    m_nHeight = static_cast<unsigned short>(nHeight);
    m_nBitsPerComponent = nBitsPerComponent;
    m_bHasAlpha = true;
    m_pData = pixels.release();
    return true;
}

bool GXImage::initWithWebpData(const unsigned char* pData, long nDataLen)
{
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) {
        return false;
    }
    if (WebPGetFeatures(pData, static_cast<size_t>(nDataLen), &config.input) != VP8_STATUS_OK) {
        return false;
    }
    int width = config.input.width;
    int height = config.input.height;
    if (width <= 0 || height <= 0 || static_cast<unsigned int>(width) > kMaxImageSide ||
        static_cast<unsigned int>(height) > kMaxImageSide) {
        return false;
    }
    auto pixels = gxAllocateRGBA(static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    if (!pixels) {
        return false;
    }
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels.get();
    config.output.u.RGBA.stride = width * 4;
    config.output.u.RGBA.size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (WebPDecode(pData, static_cast<size_t>(nDataLen), &config) != VP8_STATUS_OK) {
        WebPFreeDecBuffer(&config.output);
        return false;
    }
    WebPFreeDecBuffer(&config.output);
    m_nWidth = static_cast<unsigned short>(width);
    m_nHeight = static_cast<unsigned short>(height);
    m_nBitsPerComponent = 8;
    m_bHasAlpha = true;
    m_bPreMulti = false;
    m_pData = pixels.release();
    return true;
}

bool GXImage::initWithPlatformData(const unsigned char* pData, long nDataLen)
{
    GXDecodedBitmap bitmap;
    if (!gxDecodeImage(pData, static_cast<size_t>(nDataLen), kMaxImageSide, bitmap)) {
        return false;
    }
    m_nWidth = static_cast<unsigned short>(bitmap.width);
    m_nHeight = static_cast<unsigned short>(bitmap.height);
    m_nBitsPerComponent = 8;
    m_bHasAlpha = true;
    m_bPreMulti = bitmap.sourceHasAlpha;
    m_pData = bitmap.pixels.release();
    return true;
}

}  // namespace gx
