/*
 * Builds and copies sprite frames. Each init stores the pixel values as given and derives the
 * point values by dividing by the content scale factor read at that moment, so a frame built
 * before that factor changes keeps its old points. The frame holds one reference on its texture
 * object. A frame built only from a file name holds no texture and asks the texture cache for it
 * each time it is needed.
 */
#include "engine/sprite_nodes/GXSpriteFrame.h"

#include "engine/sprite_nodes/gxContentScale.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureCache.h"

namespace gx {

GXSpriteFrame::GXSpriteFrame() : m_bRotated(false), m_pobTexture(nullptr) {}

GXSpriteFrame::~GXSpriteFrame()
{
    GX_SAFE_RELEASE(m_pobTexture);
}

GXSpriteFrame* GXSpriteFrame::createWithTexture(GXTexture2D* pobTexture, const GXRect& rect, bool rotated,
                                                const GXPoint& offset, const GXSize& originalSize)
{
    auto* pSpriteFrame = new GXSpriteFrame();
    pSpriteFrame->initWithTexture(pobTexture, rect, rotated, offset, originalSize);
    pSpriteFrame->autorelease();
    return pSpriteFrame;
}

bool GXSpriteFrame::initWithTexture(GXTexture2D* pobTexture, const GXRect& rect, bool rotated, const GXPoint& offset,
                                    const GXSize& originalSize)
{
    // The new texture is retained before the old one is released, so re-initialising with the
    // frame's own texture does not free it between the two calls.
    GX_SAFE_RETAIN(pobTexture);
    GX_SAFE_RELEASE(m_pobTexture);
    m_pobTexture = pobTexture;
    m_obRectInPixels = rect;
    // With a content scale factor of 2, a pixel rect (10, 20, 64, 32) becomes (5, 10, 32, 16) in
    // points.
    m_obRect = gxRectPixelsToPoints(rect);
    m_obOffsetInPixels = offset;
    m_obOffset = gxPointPixelsToPoints(offset);
    m_obOriginalSizeInPixels = originalSize;
    m_obOriginalSize = gxSizePixelsToPoints(originalSize);
    m_bRotated = rotated;
    return true;
}

bool GXSpriteFrame::initWithTextureFilename(const char* filename, const GXRect& rect, bool rotated,
                                            const GXPoint& offset, const GXSize& originalSize)
{
    initWithTexture(nullptr, rect, rotated, offset, originalSize);
    // A null name is stored as empty, which getTexture treats as having no file.
    m_strTextureFilename = filename ? filename : "";
    return true;
}

GXTexture2D* GXSpriteFrame::getTexture()
{
    if (m_pobTexture) {
        return m_pobTexture;
    }
    if (!m_strTextureFilename.empty()) {
        return GXTextureCache::sharedTextureCache()->addImage(m_strTextureFilename.c_str());
    }
    return nullptr;
}

void GXSpriteFrame::setTexture(GXTexture2D* pobTexture)
{
    if (m_pobTexture != pobTexture) {
        GX_SAFE_RETAIN(pobTexture);
        GX_SAFE_RELEASE(m_pobTexture);
        m_pobTexture = pobTexture;
    }
}

GXObject* GXSpriteFrame::copyWithZone(GXZone*)
{
    auto* pCopy = new GXSpriteFrame();
    pCopy->initWithTextureFilename(m_strTextureFilename.c_str(), m_obRectInPixels, m_bRotated, m_obOffsetInPixels,
                                   m_obOriginalSizeInPixels);
    // Copying the file name alone would leave the copy without a texture object; setTexture
    // retains it, so both frames then hold a reference.
    pCopy->setTexture(m_pobTexture);
    return pCopy;
}

}  // namespace gx
