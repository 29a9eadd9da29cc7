#pragma once

#include "engine/foundation/GXObject.h"
#include "engine/platform/GXGL.h"
#include "engine/textures/GXTexture2D.h"

namespace gx {

// The most levels a PVR file may hold, plus one.
#define GX_PVRMIPMAP_MAX 16

struct GXPVRMipmap {
    const unsigned char* address;
    unsigned int len;
};

struct GXPVRTexturePixelFormatInfo {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    uint32_t bpp;
    bool compressed;
    bool alpha;
    GXTexture2DPixelFormat engineFormat;
};

// Loads a PVR texture file (versions 2 and 3, plain, GXZ or gzip), splits its
// data into mipmap levels and uploads them into one GL texture. Lives for one
// load: the texture takes over its GL name and releases it.
class GXTexturePVR : public GXObject {
public:
    GXTexturePVR();
    ~GXTexturePVR() override;

    // On failure the object has released itself: the caller must not release it again.
    bool initWithContentsOfFile(const char* path);

    // Header parsing and the level table over data that stays the caller's.
    bool unpackPVRv2Data(const unsigned char* data, unsigned int len);
    bool unpackPVRv3Data(const unsigned char* data, unsigned int len);
    bool createGLTexture();

    // The most bytes a PVR file starting with head can put to use: its header,
    // metadata and every level its image can have. Anything past that in a
    // compressed file is refused before it is inflated.
    static unsigned long long usefulFileLength(const unsigned char* head, unsigned long headLength);

    GLuint getName() const { return m_uName; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    bool isForcePremultipliedAlpha() const { return m_bForcePremultipliedAlpha; }
    unsigned int getNumberOfMipmaps() const { return m_uNumberOfMipmaps; }
    GXTexture2DPixelFormat getFormat() const { return m_eFormat; }
    bool isRetainName() const { return m_bRetainName; }
    // Keeps the GL texture alive after this object goes.
    void setRetainName(bool retainName) { m_bRetainName = retainName; }

protected:
    void resetForLoad();
    // Records the next level; false (logged) when the table is full or the
    // bytes left cannot hold what the upload would read.
    bool addMipmap(const unsigned char* address, unsigned long long available, unsigned int width, unsigned int height);

    GXPVRMipmap m_asMipmaps[GX_PVRMIPMAP_MAX];
    unsigned int m_uNumberOfMipmaps;
    unsigned int m_uWidth;
    unsigned int m_uHeight;
    GLuint m_uName;
    bool m_bHasAlpha;
    bool m_bHasPremultipliedAlpha;
    bool m_bForcePremultipliedAlpha;
    bool m_bRetainName;
    GXTexture2DPixelFormat m_eFormat;
    const GXPVRTexturePixelFormatInfo* m_pPixelFormatInfo;
};

}  // namespace gx
