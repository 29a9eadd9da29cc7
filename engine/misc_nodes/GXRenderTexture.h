#pragma once

#include "engine/GXTypes.h"
#include "engine/base_nodes/GXNode.h"
#include "engine/platform/GXGL.h"

namespace gx {

class GXImage;
class GXSprite;
class GXTexture2D;

// An off-screen drawing target: a GL frame buffer whose colour attachment is
// a texture. Everything drawn between begin and end lands in the texture
// instead of the screen; the texture is shown through a sprite the render
// texture owns (flipped vertically, since GL's rows start at the bottom), and
// its pixels can be read back into an image. Main thread only.
class GXRenderTexture : public GXNode {
public:
    GXRenderTexture();
    ~GXRenderTexture() override;

    // Width and height in points; RGBA8888 and no depth/stencil buffer. Null
    // when the init fails.
    static GXRenderTexture* create(int w, int h);

    // Pixel format as GXTexture2DPixelFormat (A8 stops the program); a depth
    // format of 0 means no depth/stencil buffer. False, with a log line, for
    // an empty size, a size beyond the GPU's texture limit or a failed
    // allocation.
    bool initWithWidthAndHeight(int w, int h, int eFormat, GLuint uDepthStencilFormat);

    // Every begin must be followed by exactly one end.
    void begin();
    void end();

    // A new image of the texture's content owned by the caller (rows from
    // the top with flip, from the bottom without); null without a texture.
    // Only for RGBA8888 render textures (others stop the program).
    GXImage* newGXImage(bool flipImage = true);

    void draw() override;
    void drawSubtree() override;

    virtual GXSprite* getSprite();
    virtual void setSprite(GXSprite* pSprite);

protected:
    // The sprite that shows the texture; the children are drawn only into it.
    void drawSubtreeContent() override;

    GXSprite* m_pSprite;
    GLuint m_uFBO;
    GLuint m_uDepthRenderBuffer;
    GLint m_nOldFBO;
    // Retained, as the sprite may be replaced.
    GXTexture2D* m_pTexture;
    GXTexture2D* m_pTextureCopy;
    GXImage* m_pUITextureImage;
    int m_ePixelFormat;
    _gxColor4F m_sClearColor;
    float m_fClearDepth;
    int m_nClearStencil;
    bool m_bAutoDraw;
    unsigned int m_uClearFlags;
};

}  // namespace gx
