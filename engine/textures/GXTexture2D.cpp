/*
 * Creates GL textures from raw pixels, decoded images, rendered text and PVR or ETC files, and
 * records their size, format and filtering state. The image and text paths end in
 * initPremultipliedATextureWithImage. It picks a pixel format from the image's alpha, its bit
 * depth and the shared default alpha format, repacks the image's bytes to that format, and hands
 * them to initWithData for upload. Two file-wide settings, the default alpha format and whether
 * PVR files carry premultiplied alpha, are read when a texture is made, so they must be set before
 * then. The shader program is fetched on first use and retained.
 */
#include "engine/textures/GXTexture2D.h"

#include <vector>

#include "engine/GXConfiguration.h"
#include "engine/GXDirector.h"
#include "engine/label_nodes/GXFontDefinition.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXImage.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/textures/GXTextureETC.h"
#include "engine/textures/GXTexturePVR.h"

namespace gx {

namespace {

// Read by initPremultipliedATextureWithImage for every image with alpha. It changes only through
// setDefaultAlphaPixelFormat, which refuses I8 and AI88.
GXTexture2DPixelFormat s_eDefaultAlphaPixelFormat = kGXTexture2DPixelFormat_Default;
// Copied into each PVR texture when it loads, rather than read from the file.
bool s_bPVRHaveAlphaPremultiplied = false;

struct GLFormat {
    GLenum format;
    GLenum type;
};

// Maps each uncompressed format to the GL format and component type given to glTexImage2D; the GL
// format also serves as the internal format. PVRTC and any other format reach the assertion.
GLFormat glFormatFor(GXTexture2DPixelFormat pixelFormat)
{
    switch (pixelFormat) {
    case kGXTexture2DPixelFormat_RGBA8888:
        return {GL_RGBA, GL_UNSIGNED_BYTE};
    case kGXTexture2DPixelFormat_RGB888:
        return {GL_RGB, GL_UNSIGNED_BYTE};
    case kGXTexture2DPixelFormat_RGB565:
        return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case kGXTexture2DPixelFormat_A8:
        return {GL_ALPHA, GL_UNSIGNED_BYTE};
    case kGXTexture2DPixelFormat_I8:
        return {GL_LUMINANCE, GL_UNSIGNED_BYTE};
    case kGXTexture2DPixelFormat_AI88:
        return {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE};
    case kGXTexture2DPixelFormat_RGBA4444:
        return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case kGXTexture2DPixelFormat_RGB5A1:
        return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    default:
        GXAssert(false, "NSInternalInconsistencyException");
    }
}

// The largest unpack alignment that divides a row.
GLint unpackAlignmentFor(unsigned int bytesPerRow)
{
    // GL accepts an unpack alignment of 1, 2, 4 or 8. Using the largest one that divides the row
    // length keeps GL from expecting padding the data lacks. A 5-pixel RGB888 row is 15 bytes and
    // gets 1; a 10-pixel RGB565 row is 20 bytes and gets 4.
    if (bytesPerRow % 8 == 0) {
        return 8;
    }
    if (bytesPerRow % 4 == 0) {
        return 4;
    }
    if (bytesPerRow % 2 == 0) {
        return 2;
    }
    return 1;
}

// One 16-bit or 8-bit pixel from r, g, b, a; the 16-bit ones in the host's
// byte order, as GL reads them.
uint16_t toRGB565(const uint8_t* p)
{
    // Keeps the top 5, 6 and 5 bits of r, g and b. For r=255, g=128, b=0 the result is 0xF800 |
    // 0x0400 = 0xFC00.
    return static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
}

uint16_t toRGBA4444(const uint8_t* p)
{
    // Packs the top 4 bits of r, g, b and a from high to low, so an alpha of 255 fills the low
    // nibble with 0xF.
    return static_cast<uint16_t>(((p[0] >> 4) << 12) | ((p[1] >> 4) << 8) | ((p[2] >> 4) << 4) | (p[3] >> 4));
}

uint16_t toRGB5A1(const uint8_t* p)
{
    // Takes five bits of each colour, with alpha's top bit as bit 0, so any alpha below 128
    // becomes fully transparent.
    return static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 3) << 6) | ((p[2] >> 3) << 1) | (p[3] >> 7));
}

// Convert is a lambda of its own for each format, so that the call inlines:
// through a shared function pointer it cost a call a pixel.
template <typename Pixel, typename Convert>
std::vector<Pixel> convertPixels(const uint8_t* source, size_t pixelCount, size_t sourceStride, Convert convert)
{
    // Produces one output pixel for each input pixel, read sourceStride bytes apart, so the source
    // must hold pixelCount * sourceStride bytes.
    std::vector<Pixel> out(pixelCount);
    for (size_t i = 0; i < pixelCount; ++i) {
        out[i] = convert(source + i * sourceStride);
    }
    return out;
}

}  // namespace

GXTexture2D::GXTexture2D()
    : m_ePixelFormat(kGXTexture2DPixelFormat_Default),
      m_uPixelsWide(0),
      m_uPixelsHigh(0),
      m_uName(0),
      m_fMaxS(0.0f),
      m_fMaxT(0.0f),
      m_bHasPremultipliedAlpha(false),
      m_bHasMipmaps(false),
      m_pShaderProgram(nullptr)
{
}

GXTexture2D::~GXTexture2D()
{
    // The shader program is retained, and the GL texture belongs to this object, including one
    // taken from a PVR loader. A name of 0 means no texture was made.
    GX_SAFE_RELEASE(m_pShaderProgram);
    if (m_uName != 0) {
        gxGLDeleteTexture(m_uName);
    }
}

GXSize GXTexture2D::getContentSize() const
{
    // m_tContentSize is in pixels, and dividing by the content scale gives points: 200 pixels at
    // scale 2 is 100 points.
    float scale = GXDirector::sharedDirector()->getContentScaleFactor();
    return GXSize(m_tContentSize.width / scale, m_tContentSize.height / scale);
}

GXGLProgram* GXTexture2D::getShaderProgram() const
{
    // Fetched only once a texture exists, and only on the first call, so this const getter fills a
    // member it can write to. The program is retained here and released by the destructor or by
    // setShaderProgram.
    if (!m_pShaderProgram && m_uName != 0) {
        m_pShaderProgram = GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionTexture);
        GX_SAFE_RETAIN(m_pShaderProgram);
    }
    return m_pShaderProgram;
}

void GXTexture2D::setShaderProgram(GXGLProgram* pShaderProgram)
{
    // Retaining before releasing means setting the same program again does not free it.
    GX_SAFE_RETAIN(pShaderProgram);
    GX_SAFE_RELEASE(m_pShaderProgram);
    m_pShaderProgram = pShaderProgram;
}

unsigned int GXTexture2D::bitsPerPixelForFormat(GXTexture2DPixelFormat format)
{
    switch (format) {
    case kGXTexture2DPixelFormat_RGBA8888:
    case kGXTexture2DPixelFormat_RGB888:
        // RGB888 counts as 32 here, but initWithData uses 24 for it because its rows pack three
        // bytes a pixel.
        return 32;
    case kGXTexture2DPixelFormat_RGB565:
    case kGXTexture2DPixelFormat_AI88:
    case kGXTexture2DPixelFormat_RGBA4444:
    case kGXTexture2DPixelFormat_RGB5A1:
        return 16;
    case kGXTexture2DPixelFormat_A8:
    case kGXTexture2DPixelFormat_I8:
        return 8;
    case kGXTexture2DPixelFormat_PVRTC4:
        return 4;
    case kGXTexture2DPixelFormat_PVRTC2:
        return 2;
    default:
        GXAssert(false, "unrecognized pixel format");
    }
}

bool GXTexture2D::initWithData(const void* data, GXTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const GXSize& contentSize)
{
    // RGB888 pixels are packed three bytes each.
    unsigned int bitsPerPixel = pixelFormat == kGXTexture2DPixelFormat_RGB888 ? 24 : bitsPerPixelForFormat(pixelFormat);
    GLFormat glFormat = glFormatFor(pixelFormat);
    // A row of 7 pixels in RGBA4444 is 7*16/8 = 14 bytes, which gives an alignment of 2.
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignmentFor(pixelsWide * bitsPerPixel / 8));

    glGenTextures(1, &m_uName);
    // Binding goes through the state cache, so later cached binds know this texture is current.
    gxGLBindTexture2D(m_uName);
    // Uses linear filtering without mipmaps and clamps at the edges; setNearestFilter can change
    // the filters later.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // pixelsWide and pixelsHigh are the stored size, and they may be larger than the content size.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat.format), static_cast<GLsizei>(pixelsWide),
                 static_cast<GLsizei>(pixelsHigh), 0, glFormat.format, glFormat.type, data);
    GX_CHECK_GL_ERROR_DEBUG();

    m_tContentSize = contentSize;
    m_uPixelsWide = pixelsWide;
    m_uPixelsHigh = pixelsHigh;
    m_ePixelFormat = pixelFormat;
    // The share of the texture that the content covers, in texture coordinates: 100 of 128 pixels
    // gives 0.78125.
    m_fMaxS = contentSize.width / static_cast<float>(pixelsWide);
    m_fMaxT = contentSize.height / static_cast<float>(pixelsHigh);
    // Raw data is taken as not premultiplied; the image path overwrites this flag after the call.
    m_bHasPremultipliedAlpha = false;
    m_bHasMipmaps = false;
    return true;
}

bool GXTexture2D::initWithImage(GXImage* uiImage)
{
    if (!uiImage) {
        gxLog("gx: GXTexture2D. Can't create Texture. UIImage is nil");
        return false;
    }
    // The image's width and height become both the pixel size and the content size, so no padding
    // is added.
    unsigned int width = uiImage->getWidth();
    unsigned int height = uiImage->getHeight();
    unsigned int maxTextureSize =
        static_cast<unsigned int>(GXConfiguration::sharedConfiguration()->getMaxTextureSize());
    // An image with a side over the GL limit is refused with a warning rather than scaled.
    if (width > maxTextureSize || height > maxTextureSize) {
        gxLog("gx: WARNING: Image (%u x %u) is bigger than the supported %u x %u", width, height, maxTextureSize,
              maxTextureSize);
        return false;
    }
    return initPremultipliedATextureWithImage(uiImage, width, height);
}

bool GXTexture2D::initWithString(const char* text, const _gxFontDefinition& textDefinition)
{
    unsigned int alignment = 0;
    // The image's text alignment is built by OR-ing one value chosen by the vertical alignment
    // with another chosen by the horizontal one. Any horizontal alignment other than left or
    // centre takes the third value.
    switch (textDefinition.m_vertAlignment) {
    case kGXVerticalTextAlignmentTop:
        alignment = 0x10;
        break;
    case kGXVerticalTextAlignmentCenter:
        alignment = 0x30;
        break;
    case kGXVerticalTextAlignmentBottom:
        alignment = 0x20;
        break;
    default:
        GXAssert(false, "Not supported alignment format!");
    }
    if (textDefinition.m_alignment == kGXTextAlignmentLeft) {
        alignment |= 0x1;
    } else if (textDefinition.m_alignment == kGXTextAlignmentCenter) {
        alignment |= 0x3;
    } else {
        alignment |= 0x2;
    }

    const _gxColor3B& fill = textDefinition.m_fontFillColor;
    const _gxFontShadow& shadow = textDefinition.m_shadow;
    const _gxFontStroke& stroke = textDefinition.m_stroke;
    // Shadow and stroke values are passed as zero when their effect is off, so unused settings
    // never reach the renderer.
    const bool shadowOn = shadow.m_shadowEnabled;
    const bool strokeOn = stroke.m_strokeEnabled;
    auto* image = new GXImage();
    const bool rendered = image->initWithString(
        text, static_cast<int>(textDefinition.m_dimensions.width), static_cast<int>(textDefinition.m_dimensions.height),
        static_cast<GXImage::ETextAlign>(alignment), textDefinition.m_fontName.c_str(), textDefinition.m_fontSize,
        fill.r / 255.0f, fill.g / 255.0f, fill.b / 255.0f, shadowOn, shadowOn ? shadow.m_shadowOffset.width : 0.0f,
        shadowOn ? shadow.m_shadowOffset.height : 0.0f, shadowOn ? shadow.m_shadowOpacity : 0.0f,
        shadowOn ? shadow.m_shadowBlur : 0.0f, strokeOn, strokeOn ? stroke.m_strokeColor.r / 255.0f : 0.0f,
        strokeOn ? stroke.m_strokeColor.g / 255.0f : 0.0f, strokeOn ? stroke.m_strokeColor.b / 255.0f : 0.0f,
        strokeOn ? stroke.m_strokeSize : 0.0f);
    // initWithImage runs only if rendering succeeded. The image is released either way, and
    // nothing here keeps a reference to it.
    const bool uploaded = rendered && initWithImage(image);
    image->release();
    return uploaded;
}

bool GXTexture2D::initPremultipliedATextureWithImage(GXImage* image, unsigned int pixelsWide, unsigned int pixelsHigh)
{
    bool hasAlpha = image->hasAlpha();
    GXTexture2DPixelFormat pixelFormat;
    // With alpha, the shared default format decides. Without alpha, images under 8 bits per
    // component go to RGB565 and the rest to RGB888. If the default alpha format is RGB565 or
    // RGB888, the alpha is dropped.
    if (hasAlpha) {
        pixelFormat = s_eDefaultAlphaPixelFormat;
    } else if (image->getBitsPerComponent() < 8) {
        pixelFormat = kGXTexture2DPixelFormat_RGB565;
    } else {
        pixelFormat = kGXTexture2DPixelFormat_RGB888;
    }

    const uint8_t* source = image->getData();
    size_t pixelCount = static_cast<size_t>(pixelsWide) * pixelsHigh;
    // The image data is read as packed pixels of 4 bytes with alpha and 3 without, and the
    // converters step by that stride.
    size_t stride = hasAlpha ? 4 : 3;
    GXSize contentSize(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
    std::vector<uint16_t> shorts;
    std::vector<uint8_t> bytes;
    // Formats that need no repacking upload the image's bytes as they are, such as RGBA8888, or
    // RGB888 from an image without alpha.
    const void* pixels = source;
    switch (pixelFormat) {
    case kGXTexture2DPixelFormat_RGB565:
        shorts = convertPixels<uint16_t>(source, pixelCount, stride, [](const uint8_t* p) { return toRGB565(p); });
        pixels = shorts.data();
        break;
    case kGXTexture2DPixelFormat_RGBA4444:
        shorts = convertPixels<uint16_t>(source, pixelCount, stride, [](const uint8_t* p) { return toRGBA4444(p); });
        pixels = shorts.data();
        break;
    case kGXTexture2DPixelFormat_RGB5A1:
        shorts = convertPixels<uint16_t>(source, pixelCount, stride, [](const uint8_t* p) { return toRGB5A1(p); });
        pixels = shorts.data();
        break;
    case kGXTexture2DPixelFormat_A8:
        // A8 keeps only the alpha byte, which sits at offset 3 of each pixel.
        bytes = convertPixels<uint8_t>(source, pixelCount, stride, [](const uint8_t* p) { return p[3]; });
        pixels = bytes.data();
        break;
    case kGXTexture2DPixelFormat_RGB888:
        // RGB888 from an image with alpha drops every fourth byte, so 2 pixels of 8 bytes become
        // 6.
        if (hasAlpha) {
            bytes.reserve(pixelCount * 3);
            for (size_t i = 0; i < pixelCount; ++i) {
                bytes.insert(bytes.end(), source + i * 4, source + i * 4 + 3);
            }
            pixels = bytes.data();
        }
        break;
    default:
        break;
    }
    // The vectors live until this function returns, so their data stays valid during the upload.
    // The premultiplied flag is set afterwards because initWithData clears it.
    initWithData(pixels, pixelFormat, pixelsWide, pixelsHigh, contentSize);
    m_bHasPremultipliedAlpha = image->isPremultipliedAlpha();
    return true;
}

bool GXTexture2D::initWithPVRFile(const char* file)
{
    auto* pvr = new GXTexturePVR();
    if (!pvr->initWithContentsOfFile(file)) {
        // The loader has released itself.
        gxLog("gx: Couldn't load PVR image %s", file);
        return false;
    }
    // The loader is told to retain its name, and the name then becomes this texture's, to be
    // deleted by the destructor.
    pvr->setRetainName(true);
    m_uName = pvr->getName();
    // A PVR texture is used whole: its coordinates run to 1 and its content size equals its pixel
    // size.
    m_fMaxS = 1.0f;
    m_fMaxT = 1.0f;
    m_uPixelsWide = pvr->getWidth();
    m_uPixelsHigh = pvr->getHeight();
    m_tContentSize = GXSize(static_cast<float>(m_uPixelsWide), static_cast<float>(m_uPixelsHigh));
    m_bHasPremultipliedAlpha = s_bPVRHaveAlphaPremultiplied;
    m_ePixelFormat = pvr->getFormat();
    // More than one level means mipmaps, and setNearestFilter relies on this flag to choose a
    // mipmap filter.
    m_bHasMipmaps = pvr->getNumberOfMipmaps() > 1;
    pvr->release();
    return true;
}

bool GXTexture2D::initWithETCFile(const char* file)
{
    auto* etc = new GXTextureETC();
    bool loaded = etc->initWithFile(file);
    if (!loaded) {
        gxLog("gx: Couldn't load ETC image %s", file);
    }
    // The loader is released whether or not it loaded.
    etc->release();
    return loaded;
}

void GXTexture2D::setNearestFilter()
{
    // The texture is bound first because the parameters apply to the bound texture. With mipmaps,
    // the minifying filter must use a mipmap mode to sample them.
    gxGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_bHasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void GXTexture2D::setDefaultAlphaPixelFormat(GXTexture2DPixelFormat format)
{
    // I8 and AI88 are refused with a log line, and the previous default is kept.
    if (format == kGXTexture2DPixelFormat_I8 || format == kGXTexture2DPixelFormat_AI88) {
        gxLog("gx: GXTexture2D: pixel format %d cannot be the default alpha format", format);
        return;
    }
    s_eDefaultAlphaPixelFormat = format;
}

GXTexture2DPixelFormat GXTexture2D::defaultAlphaPixelFormat()
{
    return s_eDefaultAlphaPixelFormat;
}

void GXTexture2D::setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied)
{
    // Applies to PVR textures loaded from now on; textures already loaded keep their flag.
    s_bPVRHaveAlphaPremultiplied = haveAlphaPremultiplied;
}

}  // namespace gx
