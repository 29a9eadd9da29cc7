/*
 * Renders into a texture through its own frame buffer, with an optional depth or depth-stencil
 * render buffer, and shows the texture through a child sprite flipped upside down. begin pushes
 * both matrices, saves the bound frame buffer, sets the viewport and projection to the texture and
 * binds the frame buffer. Drawing done after begin lands in the texture until end restores the
 * saved state. begin and end must be called in pairs. newGXImage reads the pixels back inside its
 * own begin and end.
 */
#include "engine/misc_nodes/GXRenderTexture.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/GXConfiguration.h"
#include "engine/GXDirector.h"
#include "engine/effects/GXGrid.h"
#include "engine/foundation/gxCreate.h"
#include "engine/gxmath/gxmath.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXImage.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/gxUtils.h"
#include "engine/textures/GXTexture2D.h"

namespace gx {

namespace {

// GPUs whose extension string names GL_QCOM get their frame buffer cleared
// through a scratch texture at each begin (see begin).
bool needsCopyTexture()
{
    // Checked at init, to make the scratch texture, and again at each begin.
    return GXConfiguration::sharedConfiguration()->checkForGLExtension("GL_QCOM");
}

}  // namespace

GXRenderTexture::GXRenderTexture()
    : m_pSprite(nullptr),
      m_uFBO(0),
      m_uDepthRenderBuffer(0),
      m_nOldFBO(0),
      m_pTexture(nullptr),
      m_pTextureCopy(nullptr),
      m_pUITextureImage(nullptr),
      m_ePixelFormat(kGXTexture2DPixelFormat_RGBA8888),
      m_sClearColor{0, 0, 0, 0},
      m_fClearDepth(0.0f),
      m_nClearStencil(0),
      m_bAutoDraw(false),
      m_uClearFlags(0)
{
}

// Frame buffer and render buffer names are deleted only if init created them.
GXRenderTexture::~GXRenderTexture()
{
    GX_SAFE_RELEASE(m_pSprite);
    GX_SAFE_RELEASE(m_pTexture);
    GX_SAFE_RELEASE(m_pTextureCopy);
    if (m_uFBO) {
        glDeleteFramebuffers(1, &m_uFBO);
    }
    if (m_uDepthRenderBuffer) {
        glDeleteRenderbuffers(1, &m_uDepthRenderBuffer);
    }
    GX_SAFE_DELETE(m_pUITextureImage);
}

GXRenderTexture* GXRenderTexture::create(int w, int h)
{
    // RGBA8888 with no depth buffer.
    return gxCreate<GXRenderTexture>(
        [&](GXRenderTexture* p) { return p->initWithWidthAndHeight(w, h, kGXTexture2DPixelFormat_RGBA8888, 0); });
}

bool GXRenderTexture::initWithWidthAndHeight(int w, int h, int eFormat, GLuint uDepthStencilFormat)
{
    GXAssert(eFormat != kGXTexture2DPixelFormat_A8, "only RGB and RGBA formats are valid for a render texture");

    const float scale = GXDirector::sharedDirector()->getContentScaleFactor();
    // Sizes are given in points and stored in pixels. For example, 100 x 50 at scale 2 becomes 200
    // x 100.
    w = static_cast<int>(static_cast<float>(w) * scale);
    h = static_cast<int>(static_cast<float>(h) * scale);

    GXConfiguration* configuration = GXConfiguration::sharedConfiguration();
    unsigned int powW = static_cast<unsigned int>(w);
    unsigned int powH = static_cast<unsigned int>(h);
    if (w > 0 && h > 0 && !configuration->supportsNPOT()) {
        // For example, 200 x 100 becomes 256 x 128. The content size stays 200 x 100, so the
        // sprite shows only that part.
        powW = static_cast<unsigned int>(gxNextPowerOfTwo(powW));
        powH = static_cast<unsigned int>(gxNextPowerOfTwo(powH));
    }
    // An empty or oversized texture can never complete the frame buffer,
    // which would stop the program below; the caller gets a plain failure.
    const unsigned int maxSide = static_cast<unsigned int>(configuration->getMaxTextureSize());
    // A maximum size of 0 skips the size check.
    if (w <= 0 || h <= 0 || (maxSide > 0 && (powW > maxSide || powH > maxSide))) {
        gxLog("GXRenderTexture: cannot make a %d x %d pixel render texture", w, h);
        return false;
    }

    GLint oldRBO = 0;
    // Saved so that init can put the caller's frame buffer back at the end.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);

    // Four bytes per pixel whatever the format, so the texture starts zeroed, which is transparent
    // black for RGBA.
    void* data = std::calloc(static_cast<size_t>(powW) * powH, 4);
    if (!data) {
        gxLog("GXRenderTexture: no memory for a %u x %u pixel texture", powW, powH);
        return false;
    }

    m_ePixelFormat = eFormat;
    const GXSize contentSize(static_cast<float>(w), static_cast<float>(h));
    const auto format = static_cast<GXTexture2DPixelFormat>(eFormat);
    m_pTexture = new GXTexture2D();
    m_pTexture->initWithData(data, format, powW, powH, contentSize);

    glGetIntegerv(GL_RENDERBUFFER_BINDING, &oldRBO);

    if (needsCopyTexture()) {
        m_pTextureCopy = new GXTexture2D();
        // The scratch texture matches the real one in format and size, so both can be attached to
        // the same frame buffer.
        m_pTextureCopy->initWithData(data, format, powW, powH, contentSize);
    }

    glGenFramebuffers(1, &m_uFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTexture->getName(), 0);

    // A format of 0 means no depth buffer. With GL_DEPTH24_STENCIL8_OES the same render buffer
    // also serves as the stencil attachment.
    if (uDepthStencilFormat != 0) {
        glGenRenderbuffers(1, &m_uDepthRenderBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_uDepthRenderBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, uDepthStencilFormat, static_cast<GLsizei>(powW),
                              static_cast<GLsizei>(powH));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_uDepthRenderBuffer);
        if (uDepthStencilFormat == GL_DEPTH24_STENCIL8_OES) {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_uDepthRenderBuffer);
        }
    }

    GXAssert(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE,
             "Could not attach texture to framebuffer");

    m_pTexture->setNearestFilter();

    // The creation reference stays: begin and newGXImage use the texture
    // even after setSprite has put another sprite in place.
    setSprite(GXSprite::createWithTexture(m_pTexture));
    // A frame buffer's rows come out upside down for a sprite's texture coordinates, so the sprite
    // is flipped. The blend function suits contents with premultiplied alpha.
    m_pSprite->setScaleY(-1);
    m_pSprite->setBlendFunc(_gxBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});

    // Restores the caller's bindings, which the setup above changed.
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(oldRBO));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nOldFBO));

    m_bAutoDraw = false;
    addChild(m_pSprite);
    std::free(data);
    return true;
}

void GXRenderTexture::begin()
{
    // Both matrices are pushed here and popped in end, so a begin without its end leaves the
    // stacks unbalanced.
    mtGLMatrixMode(GL_PROJECTION);
    mtGLPushMatrix();
    mtGLMatrixMode(GL_MODELVIEW);
    mtGLPushMatrix();

    GXDirector* director = GXDirector::sharedDirector();
    // Resets the projection to the director's current mode, so the scaling below starts from the
    // window's projection.
    director->setProjection(director->getProjection());

    const GXSize& texSize = m_pTexture->getContentSizeInPixels();
    const GXSize winSize = director->getWinSizeInPixels();
    const float widthRatio = winSize.width / texSize.width;
    const float heightRatio = winSize.height / texSize.height;

    glViewport(0, 0, static_cast<GLsizei>(texSize.width), static_cast<GLsizei>(texSize.height));

    // Design coordinates cover the texture as they cover the window.
    mtMat4 orthoMatrix;
    // Bounds of plus or minus 1/ratio scale the projection by ratio. For example, a 960 px window
    // and a 480 px texture give ratio 2 and bounds of plus or minus 0.5.
    mtMat4OrthographicProjection(&orthoMatrix, -1.0f / widthRatio, 1.0f / widthRatio, -1.0f / heightRatio,
                                 1.0f / heightRatio, -1, 1);
    mtGLMultMatrix(&orthoMatrix);

    // Saved at each begin, so end returns to whichever frame buffer was bound when begin was
    // called.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);

    // Needs both the scratch texture from init and the extension.
    if (m_pTextureCopy && needsCopyTexture()) {
        // Clears the frame buffer through the scratch texture, leaving the
        // real texture's contents as they were.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTextureCopy->getName(), 0);
        GX_CHECK_GL_ERROR_DEBUG();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTexture->getName(), 0);
    }
}

void GXRenderTexture::end()
{
    // Undoes begin in the same order: frame buffer, then the director's viewport, then both
    // matrices.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nOldFBO));
    GXDirector::sharedDirector()->setViewport();
    mtGLMatrixMode(GL_PROJECTION);
    mtGLPopMatrix();
    mtGLMatrixMode(GL_MODELVIEW);
    mtGLPopMatrix();
}

GXImage* GXRenderTexture::newGXImage(bool flipImage)
{
    GXAssert(m_ePixelFormat == kGXTexture2DPixelFormat_RGBA8888, "only RGBA8888 can be saved as image");
    if (!m_pTexture) {
        return nullptr;
    }

    // Reads only the content area from the bottom-left, not the power-of-two size.
    const GXSize& size = m_pTexture->getContentSizeInPixels();
    const int w = static_cast<int>(size.width);
    const int h = static_cast<int>(size.height);
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    std::vector<GLubyte> read(rowBytes * static_cast<size_t>(h));

    begin();
    // Alignment 1 packs rows at exactly w * 4 bytes, matching rowBytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    end();

    std::vector<GLubyte> flipped;
    if (flipImage) {
        flipped.resize(read.size());
        // Row i of the result comes from row h - 1 - i. For example, with h = 3, row 0 takes row
        // 2.
        for (int i = 0; i < h; ++i) {
            std::memcpy(&flipped[static_cast<size_t>(i) * rowBytes], &read[static_cast<size_t>(h - 1 - i) * rowBytes],
                        rowBytes);
        }
    }
    const std::vector<GLubyte>& pixels = flipImage ? flipped : read;
    GXImage* image = new GXImage();
    // On failure the image is released. On success the caller holds its creation reference.
    if (!image->initWithImageData(pixels.data(), static_cast<long>(pixels.size()), GXImage::kFmtRawData, w, h, 8)) {
        gxLog("GXRenderTexture: cannot make a %d x %d pixel image", w, h);
        image->release();
        return nullptr;
    }
    return image;
}

void GXRenderTexture::draw()
{
    // Automatic drawing is never turned on: the texture is shown by the sprite.
}

void GXRenderTexture::drawSubtree()
{
    drawSubtreeFrame(true);
}

void GXRenderTexture::drawSubtreeContent()
{
    // The sprite shows the texture; draw adds nothing.
    if (m_pSprite) {
        m_pSprite->drawSubtree();
    }
    draw();
}

GXSprite* GXRenderTexture::getSprite()
{
    return m_pSprite;
}

void GXRenderTexture::setSprite(GXSprite* pSprite)
{
    // The new sprite is retained before the old one is released, so setting the same sprite keeps
    // it alive. The node's children are not changed.
    GX_SAFE_RETAIN(pSprite);
    GX_SAFE_RELEASE(m_pSprite);
    m_pSprite = pSprite;
}

}  // namespace gx
