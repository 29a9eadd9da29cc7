/*
 * Fills a GXImage from a file, an encoded buffer, a raw RGBA buffer or rendered text.
 * initWithImageFile reads the file and passes its bytes to initWithImageData, which picks a path
 * by format: WebP by name, raw pixels copied as they are, and everything else to the platform
 * decoder. Every path ends in adoptPixels, which takes the new RGBA buffer and frees the old one,
 * so an image can be initialised again. Decodes are held to the limits set earlier through
 * setDecodeLimits.
 */
#include "engine/platform/GXImage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/platform/GXCommon.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/GXImageDecoder.h"
#include "engine/platform/GXTextRenderer.h"
#include "engine/support/gxUTF8.h"

namespace gx {

namespace {

// The text as code points, or false when it is not UTF-8.
bool gxDecodeUTF8(const char* text, std::u32string& codes)
{
    const std::string source(text);
    // Each UTF-8 byte yields at most one code point, so one wide slot per byte, plus one, is
    // always enough room.
    std::vector<char32_t> wide(source.size() + 1);
    char* out = reinterpret_cast<char*>(wide.data());
    const unsigned char* error = nullptr;
    if (!ConvertUTF8toWide(4, source, out, error)) {
        return false;
    }
    // The converter has moved out past the last code it wrote, so the range from the buffer's
    // start to out is the decoded text.
    codes.assign(wide.data(), reinterpret_cast<char32_t*>(out));
    return true;
}

// The RGBA buffer for an image of that size, or null with the reason when the
// size is empty, too large for the image's 16-bit fields, or cannot be
// allocated. The caller's own buffer already holds every pixel, so only the
// fields bound it.
std::unique_ptr<unsigned char[]> allocatePixels(int nWidth, int nHeight, std::string& failure)
{
    // Negative sides are refused before the cast, which would turn -1 into 4294967295. The pixel
    // budget of ~0ULL means only an empty size or a side over 65535 can fail here.
    if (nWidth < 0 || nHeight < 0 ||
        !gxCheckImageSize(static_cast<unsigned int>(nWidth), static_cast<unsigned int>(nHeight),
                          {GXImage::kMaxImageSide, ~0ULL}, failure)) {
        return nullptr;
    }
    return gxAllocateRGBA(static_cast<unsigned int>(nWidth), static_cast<unsigned int>(nHeight), failure);
}

}  // namespace

GXImage::GXImage()
    : m_nWidth(0),
      m_nHeight(0),
      m_nBitsPerComponent(0),
      m_pData(nullptr),
      m_bHasAlpha(false),
      m_bPreMulti(false),
      m_nMaxDecodeSide(kMaxImageSide),
      m_nMaxDecodePixels(kDefaultMaxDecodePixels)
{
}

GXImage::~GXImage()
{
    delete[] m_pData;
}

bool GXImage::initWithImageFile(const char* pszPath, EImageFormat eImgFmt)
{
    GXFileUtils* fileUtils = GXFileUtils::sharedFileUtils();
    std::string fullPath = fileUtils->fullPathForFilename(pszPath);
    unsigned long length = 0;
    std::unique_ptr<unsigned char[]> data(fileUtils->getFileData(fullPath.c_str(), "rb", &length));
    // A file that cannot be read at all has been reported by the file utilities.
    if (!data) {
        return false;
    }
    // An empty file gets its own reason and then falls through to the same log line as a failed
    // decode, so each failure is logged once, with the resolved path.
    if (length == 0) {
        m_strFailure = "the file is empty";
    } else if (initWithImageData(data.get(), static_cast<long>(length), eImgFmt)) {
        return true;
    }
    gxLog("gx: GXImage: cannot decode %s: %s", fullPath.c_str(), m_strFailure.c_str());
    return false;
}

void GXImage::setDecodeLimits(unsigned int nMaxSide, unsigned long long nMaxPixels)
{
    // The side can only be narrowed, because width and height are stored in 16 bits; the pixel
    // budget is taken as given.
    m_nMaxDecodeSide = std::min(nMaxSide, kMaxImageSide);
    m_nMaxDecodePixels = nMaxPixels;
}

bool GXImage::initWithImageData(const void* pData, long nDataLen, EImageFormat eFmt, int nWidth, int nHeight,
                                int nBitsPerComponent)
{
    // Cleared first, so the reason always belongs to this call.
    m_strFailure.clear();
    if (!pData || nDataLen < 1) {
        m_strFailure = "no data";
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(pData);
    switch (eFmt) {
    case kFmtWebp:
        return initWithWebpData(bytes, nDataLen);
    case kFmtRawData:
        return initWithRawData(bytes, nDataLen, nWidth, nHeight, nBitsPerComponent);
    default:
        // PNG, JPEG, TIFF and the unknown code all land here; the platform decoder tells them
        // apart by their leading bytes.
        return initWithPlatformData(bytes, nDataLen);
    }
}

bool GXImage::initWithRawData(const unsigned char* pData, long nDataLen, int nWidth, int nHeight, int nBitsPerComponent)
{
    // The caller's buffer must hold every pixel it claims.
    size_t bytes = static_cast<size_t>(std::max(nWidth, 0)) * static_cast<size_t>(std::max(nHeight, 0)) * 4;
    // Negative sides count as 0 here and are refused by allocatePixels. For 2 x 3 pixels the
    // buffer must hold 2*3*4 = 24 bytes; any bytes beyond that are ignored.
    if (static_cast<size_t>(nDataLen) < bytes) {
        m_strFailure = "fewer bytes than the pixels need";
        return false;
    }
    auto pixels = allocatePixels(nWidth, nHeight, m_strFailure);
    if (!pixels) {
        return false;
    }
    std::memcpy(pixels.get(), pData, bytes);
    // The bit depth is recorded as given, but the copy is always four bytes per pixel.
    adoptPixels(pixels.release(), static_cast<unsigned int>(nWidth), static_cast<unsigned int>(nHeight),
                nBitsPerComponent, false);
    return true;
}

bool GXImage::initWithWebpData(const unsigned char* pData, long nDataLen)
{
    GXDecodedBitmap bitmap;
    if (!gxDecodeWebP(pData, static_cast<size_t>(nDataLen), {m_nMaxDecodeSide, m_nMaxDecodePixels}, bitmap)) {
        m_strFailure = bitmap.failure;
        return false;
    }
    // WebP comes back straight, so the flag is false even when the image has alpha.
    adoptPixels(bitmap.pixels.release(), bitmap.width, bitmap.height, 8, false);
    return true;
}

bool GXImage::initWithPlatformData(const unsigned char* pData, long nDataLen)
{
    GXDecodedBitmap bitmap;
    if (!gxDecodeImage(pData, static_cast<size_t>(nDataLen), {m_nMaxDecodeSide, m_nMaxDecodePixels}, bitmap)) {
        m_strFailure = bitmap.failure;
        return false;
    }
    // Only sources with alpha come back premultiplied, so the flag follows sourceHasAlpha; opaque
    // pixels read the same either way.
    adoptPixels(bitmap.pixels.release(), bitmap.width, bitmap.height, 8, bitmap.sourceHasAlpha);
    return true;
}

bool GXImage::initWithString(const char* pText, int nWidth, int nHeight, ETextAlign eAlignMask, const char* pFontName,
                             int nSize, float textTintR, float textTintG, float textTintB, bool shadow,
                             float shadowOffsetX, float shadowOffsetY, float /*shadowOpacity*/, float shadowBlur,
                             bool stroke, float strokeR, float strokeG, float strokeB, float strokeSize)
{
    if (!pText) {
        return false;
    }
    GXTextRequest request;
    if (!gxDecodeUTF8(pText, request.text)) {
        gxLog("gx: the text to draw is not UTF-8");
        return false;
    }
    request.fontName = pFontName;
    request.fontSize = nSize;
    request.width = nWidth;
    request.height = nHeight;
    request.alignment = static_cast<unsigned char>(eAlignMask);
    request.fillR = textTintR;
    request.fillG = textTintG;
    request.fillB = textTintB;
    request.shadowEnabled = shadow;
    request.shadowOffsetX = shadowOffsetX;
    request.shadowOffsetY = shadowOffsetY;
    request.shadowBlur = shadowBlur;
    request.strokeEnabled = stroke;
    request.strokeR = strokeR;
    request.strokeG = strokeG;
    request.strokeB = strokeB;
    request.strokeSize = strokeSize;
    GXDecodedBitmap bitmap;
    // Text is bounded only by the largest side, not by the decode limits set for files.
    if (!gxRenderText(request, kMaxImageSide, bitmap)) {
        return false;
    }
    adoptPixels(bitmap.pixels.release(), bitmap.width, bitmap.height, 8, true);
    return true;
}

// Every producer hands over four bytes a pixel, so the buffer always carries alpha.
void GXImage::adoptPixels(unsigned char* pPixels, unsigned int nWidth, unsigned int nHeight, int nBitsPerComponent,
                          bool bPremultiplied)
{
    // Frees the previous pixels; delete[] on null does nothing, so this also works on the first
    // init.
    delete[] m_pData;
    m_pData = pPixels;
    // Each caller passes a side limit of at most kMaxImageSide, so the 16-bit fields can hold
    // these sizes.
    m_nWidth = static_cast<unsigned short>(nWidth);
    m_nHeight = static_cast<unsigned short>(nHeight);
    m_nBitsPerComponent = nBitsPerComponent;
    m_bHasAlpha = true;
    m_bPreMulti = bPremultiplied;
}

}  // namespace gx
