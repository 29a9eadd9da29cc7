#pragma once

#include "engine/foundation/GXGeometry.h"
#include "engine/foundation/GXObject.h"
#include "engine/platform/GXGL.h"

namespace gx {

class GXGLProgram;
class GXImage;
struct _gxFontDefinition;

// Pixel formats of textures; the numbering is shared with the PVR loader.
typedef enum {
    kGXTexture2DPixelFormat_RGBA8888 = 0,
    kGXTexture2DPixelFormat_RGB888 = 1,
    kGXTexture2DPixelFormat_RGB565 = 2,
    kGXTexture2DPixelFormat_A8 = 3,
    kGXTexture2DPixelFormat_I8 = 4,
    kGXTexture2DPixelFormat_AI88 = 5,
    kGXTexture2DPixelFormat_RGBA4444 = 6,
    kGXTexture2DPixelFormat_RGB5A1 = 7,
    kGXTexture2DPixelFormat_PVRTC4 = 8,
    kGXTexture2DPixelFormat_PVRTC2 = 9,
    kGXTexture2DPixelFormat_Default = kGXTexture2DPixelFormat_RGBA8888,
} GXTexture2DPixelFormat;

// One GL ES 2D texture with its pixel format, its size in pixels, the size of
// the content inside it and whether its colours are premultiplied by alpha.
// Uploaded once by one of the init operations; the GL texture lives as long
// as the object. Main thread only.
class GXTexture2D : public GXObject {
public:
    GXTexture2D();
    ~GXTexture2D() override;

    virtual GXTexture2DPixelFormat getPixelFormat() const { return m_ePixelFormat; }
    virtual unsigned int getPixelsWide() const { return m_uPixelsWide; }
    virtual unsigned int getPixelsHigh() const { return m_uPixelsHigh; }
    virtual GLuint getName() const { return m_uName; }
    virtual GLfloat getMaxS() const { return m_fMaxS; }
    virtual void setMaxS(GLfloat maxS) { m_fMaxS = maxS; }
    virtual GLfloat getMaxT() const { return m_fMaxT; }
    virtual void setMaxT(GLfloat maxT) { m_fMaxT = maxT; }
    // In points: the content size in pixels over the content scale factor.
    virtual GXSize getContentSize() const;
    // The program that draws the texture by itself, the built-in position
    // and texture one unless another was set.
    virtual GXGLProgram* getShaderProgram() const;
    virtual void setShaderProgram(GXGLProgram* pShaderProgram);

    const GXSize& getContentSizeInPixels() const { return m_tContentSize; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    bool hasMipmaps() const { return m_bHasMipmaps; }

    // Uploads the pixels as they are, in the given format. Always true.
    bool initWithData(const void* data, GXTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const GXSize& contentSize);
    // Converts the image's pixels to the default alpha format (or RGB888 for
    // an opaque image) and uploads them at the image's size.
    bool initWithImage(GXImage* uiImage);
    bool initPremultipliedATextureWithImage(GXImage* image, unsigned int pixelsWide, unsigned int pixelsHigh);
    // Draws the text as the definition says (sizes in pixels) and uploads it.
    // A vertical alignment other than top, centre or bottom stops the program.
    bool initWithString(const char* text, const _gxFontDefinition& textDefinition);
    bool initWithPVRFile(const char* file);
    // ETC files never load here.
    bool initWithETCFile(const char* file);

    // Nearest-neighbour sampling, for pixel-exact drawing.
    void setNearestFilter();

    static unsigned int bitsPerPixelForFormat(GXTexture2DPixelFormat format);

    // The format images with alpha are converted to. I8 and AI88 are refused
    // (logged, the setting unchanged): four-byte pixels have no rule to become
    // one- or two-byte ones.
    static void setDefaultAlphaPixelFormat(GXTexture2DPixelFormat format);
    static GXTexture2DPixelFormat defaultAlphaPixelFormat();
    // Whether textures loaded from PVR files count as premultiplied.
    static void setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);

protected:
    GXTexture2DPixelFormat m_ePixelFormat;
    unsigned int m_uPixelsWide;
    unsigned int m_uPixelsHigh;
    GLuint m_uName;
    GLfloat m_fMaxS;
    GLfloat m_fMaxT;
    GXSize m_tContentSize;
    bool m_bHasPremultipliedAlpha;
    bool m_bHasMipmaps;
    // Found when first asked for: sprites draw textures with programs of
    // their own, and compiling this one for every start cost milliseconds.
    mutable GXGLProgram* m_pShaderProgram;
};

// Sets the default alpha pixel format for as long as it lives, then puts the
// one before it back: the images loaded meanwhile take that format.
class GXAlphaPixelFormatScope {
public:
    explicit GXAlphaPixelFormatScope(GXTexture2DPixelFormat format) : m_eSaved(GXTexture2D::defaultAlphaPixelFormat())
    {
        GXTexture2D::setDefaultAlphaPixelFormat(format);
    }
    ~GXAlphaPixelFormatScope() { GXTexture2D::setDefaultAlphaPixelFormat(m_eSaved); }
    GXAlphaPixelFormatScope(const GXAlphaPixelFormatScope&) = delete;
    GXAlphaPixelFormatScope& operator=(const GXAlphaPixelFormatScope&) = delete;

private:
    GXTexture2DPixelFormat m_eSaved;
};

}  // namespace gx
