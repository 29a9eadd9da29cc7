/*
 * A textured quad node that draws either itself or through a sprite batch node. Unbatched, the
 * quad holds corner positions in node-local space, and draw sends it from client memory with the
 * sprite's own texture, blend pair and program. Batched, the texture is the atlas's, transform
 * setters only mark the sprite dirty, and updateTransform folds the transform chain up to the
 * batch into the corners. It then writes the quad into the atlas at m_uAtlasIndex. Rect, rotation,
 * flip and frame offset all pass through setTextureRect, which rebuilds the texture coordinates
 * and places the trimmed image inside the content size.
 */
#include "engine/sprite_nodes/GXSprite.h"

#include <algorithm>
#include <cstring>

#include "engine/GXDirector.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXString.h"
#include "engine/foundation/gxCreate.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXImage.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/shaders/gxVertexAttribs.h"
#include "engine/sprite_nodes/GXAnimation.h"
#include "engine/sprite_nodes/GXAnimationCache.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/sprite_nodes/gxContentScale.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureAtlas.h"
#include "engine/textures/GXTextureCache.h"

namespace gx {

namespace {

// The texture-cache key under which the white texture is stored and found again.
const char* const kWhiteTextureKey = "gx_2x2_white_image";

// Both blend pairs of the engine: premultiplied and straight alpha.
constexpr _gxBlendFunc kBlendPremultiplied = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
// Straight alpha, for textures whose colours are not multiplied by alpha.
constexpr _gxBlendFunc kBlendStraight = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};

// The blank texture of sprites without one: four opaque white pixels, built
// once and then found in the texture cache.
GXTexture2D* whiteTexture()
{
    GXTextureCache* cache = GXTextureCache::sharedTextureCache();
    GXTexture2D* texture = cache->textureForKey(kWhiteTextureKey);
    if (texture) {
        return texture;
    }
    // 2 by 2 pixels of 4 bytes each, all 255: opaque white RGBA.
    unsigned char pixels[16];
    std::memset(pixels, 255, sizeof(pixels));
    auto* image = new GXImage();
    const bool isOK = image->initWithImageData(pixels, sizeof(pixels), GXImage::kFmtRawData, 2, 2, 8);
    GXAssert(isOK, "The 2x2 empty texture was created unsuccessfully.");
    texture = cache->addUIImage(image, kWhiteTextureKey);
    // The image is needed only to build the texture, so its reference is dropped once the cache
    // has made the texture.
    image->release();
    return texture;
}

}  // namespace

// Fields start blank, and initWithTexture sets them for use, so a sprite is ready only after one
// of the init calls.
GXSprite::GXSprite()
    : m_pobTextureAtlas(nullptr),
      m_uAtlasIndex(kInvalidAtlasIndex),
      m_pobBatchNode(nullptr),
      m_bDirty(false),
      m_bRecursiveDirty(false),
      m_bHasChildren(false),
      m_bShouldBeHidden(false),
      m_transformToBatch(GXAffineTransformIdentity),
      m_sBlendFunc(kBlendPremultiplied),
      m_pobTexture(nullptr),
      m_obTextureRect(GXRectZero),
      m_bTextureRectRotated(false),
      m_obOffsetPosition(GXPointZero),
      m_obUnflippedOffset(GXPointZero),
      m_sQuad(),
      m_bOpacityModifyRGB(false),
      m_bFlipX(false),
      m_bFlipY(false)
{
}

GXSprite::~GXSprite()
{
    GX_SAFE_RELEASE(m_pobTexture);
}

GXSprite* GXSprite::create()
{
    return gxCreate<GXSprite>([](GXSprite* s) { return s->init(); });
}

GXSprite* GXSprite::create(const char* pszFileName)
{
    return gxCreate<GXSprite>([pszFileName](GXSprite* s) { return s->initWithFile(pszFileName); });
}

GXSprite* GXSprite::createWithTexture(GXTexture2D* pTexture)
{
    return gxCreate<GXSprite>([pTexture](GXSprite* s) { return s->initWithTexture(pTexture); });
}

GXSprite* GXSprite::createWithSpriteFrame(GXSpriteFrame* pSpriteFrame)
{
    // A null frame yields a null sprite, and no sprite is built.
    if (!pSpriteFrame) {
        return nullptr;
    }
    return gxCreate<GXSprite>([pSpriteFrame](GXSprite* s) { return s->initWithSpriteFrame(pSpriteFrame); });
}

GXSprite* GXSprite::createWithSpriteFrameName(const char* pszSpriteFrameName)
{
    GXSpriteFrame* pFrame = GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(pszSpriteFrameName);
    if (!pFrame) {
        // The message is formatted only on the failing path.
        GXString* message = GXString::createWithFormat("Invalid spriteFrameName: %s", pszSpriteFrameName);
        GXAssert(pFrame != nullptr, message->getCString());
    }
    return createWithSpriteFrame(pFrame);
}

bool GXSprite::init()
{
    // A null texture makes setTexture fall back to the white texture, and the zero rect gives an
    // empty quad.
    return initWithTexture(nullptr, GXRectZero);
}

bool GXSprite::initWithTexture(GXTexture2D* pTexture)
{
    GXAssert(pTexture != nullptr, "Invalid texture for sprite");
    GXRect rect;
    rect.size = pTexture->getContentSize();
    return initWithTexture(pTexture, rect);
}

bool GXSprite::initWithTexture(GXTexture2D* pTexture, const GXRect& rect)
{
    return initWithTexture(pTexture, rect, false);
}

bool GXSprite::initWithTexture(GXTexture2D* pTexture, const GXRect& rect, bool rotated)
{
    if (!GXNodeRGBA::init()) {
        return false;
    }
    // The batch node is cleared first, so setTexture and setTextureCoords below take their
    // unbatched paths.
    m_pobBatchNode = nullptr;
    m_bRecursiveDirty = false;
    setDirty(false);

    // These defaults last only until setTexture, whose updateBlendFunc picks the blend pair and
    // opacity mode to suit the texture.
    m_bOpacityModifyRGB = true;
    m_sBlendFunc = kBlendPremultiplied;
    m_bFlipX = m_bFlipY = false;

    setAnchorPoint(GXPoint(0.5f, 0.5f));
    m_obOffsetPosition = GXPointZero;
    m_bHasChildren = false;

    // Zeroes the positions and texture coordinates before the colours are set to opaque white.
    std::memset(&m_sQuad, 0, sizeof(m_sQuad));
    const _gxColor4B white = {255, 255, 255, 255};
    m_sQuad.bl.colors = white;
    m_sQuad.br.colors = white;
    m_sQuad.tl.colors = white;
    m_sQuad.tr.colors = white;

    setShaderProgram(GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionTextureColor));

    setTexture(pTexture);
    // The untrimmed size equals the rect size, so the whole rect is image with no trimmed margin.
    setTextureRect(rect, rotated, rect.size);
    // Resets the atlas index and writes the local quad positions again.
    setBatchNode(nullptr);
    return true;
}

bool GXSprite::initWithSpriteFrame(GXSpriteFrame* pSpriteFrame)
{
    GXAssert(pSpriteFrame != nullptr, "A sprite cannot be made from a null sprite frame");
    // Uses the frame's rect alone first; setDisplayFrame then adds its offset, rotation and
    // original size.
    const bool bRet = initWithTexture(pSpriteFrame->getTexture(), pSpriteFrame->getRect());
    setDisplayFrame(pSpriteFrame);
    return bRet;
}

bool GXSprite::initWithSpriteFrameName(const char* pszSpriteFrameName)
{
    GXAssert(pszSpriteFrameName != nullptr, "A sprite frame name is needed");
    // An unknown name gives a null frame, which the assertion in initWithSpriteFrame stops.
    return initWithSpriteFrame(GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(pszSpriteFrameName));
}

bool GXSprite::initWithFile(const char* pszFilename)
{
    GXAssert(pszFilename != nullptr, "Invalid filename for sprite");
    GXTexture2D* pTexture = GXTextureCache::sharedTextureCache()->addImage(pszFilename);
    // If the texture cache cannot load the file, the sprite stays uninitialised and false is
    // returned.
    if (!pTexture) {
        return false;
    }
    GXRect rect;
    rect.size = pTexture->getContentSize();
    return initWithTexture(pTexture, rect);
}

bool GXSprite::initWithFile(const char* pszFilename, const GXRect& rect)
{
    GXAssert(pszFilename != nullptr, "An image file name is needed");
    GXTexture2D* pTexture = GXTextureCache::sharedTextureCache()->addImage(pszFilename);
    if (!pTexture) {
        return false;
    }
    return initWithTexture(pTexture, rect);
}

void GXSprite::setTexture(GXTexture2D* texture)
{
    // Batched, the texture is fixed by the atlas. The call only checks, by GL name, that the same
    // texture is asked for, and stores nothing.
    if (m_pobBatchNode) {
        GXTexture2D* batchTexture = m_pobTextureAtlas ? m_pobTextureAtlas->getTexture() : nullptr;
        GXAssert(texture && batchTexture && texture->getName() == batchTexture->getName(),
                 "GXSprite: Batched sprites should use the same texture as the batchnode");
        return;
    }
    if (!texture) {
        texture = whiteTexture();
    }
    // Retain, release and the blend update run only for a different texture.
    if (m_pobTexture != texture) {
        GX_SAFE_RETAIN(texture);
        GX_SAFE_RELEASE(m_pobTexture);
        m_pobTexture = texture;
        updateBlendFunc();
    }
}

GXTexture2D* GXSprite::getTexture()
{
    return m_pobTexture;
}

void GXSprite::setBlendFunc(const _gxBlendFunc& blendFunc)
{
    m_sBlendFunc = blendFunc;
}

_gxBlendFunc GXSprite::getBlendFunc()
{
    return m_sBlendFunc;
}

void GXSprite::updateBlendFunc()
{
    GXAssert(!m_pobBatchNode,
             "GXSprite: updateBlendFunc doesn't work when the sprite is rendered using a GXSpriteBatchNode");
    // Without premultiplied alpha, or with no texture, the sprite uses straight blending and raw
    // colours. Otherwise it uses the premultiplied pair, and updateColor multiplies the colour by
    // opacity to match.
    if (!m_pobTexture || !m_pobTexture->hasPremultipliedAlpha()) {
        m_sBlendFunc = kBlendStraight;
        setOpacityModifyRGB(false);
    } else {
        m_sBlendFunc = kBlendPremultiplied;
        setOpacityModifyRGB(true);
    }
}

GXSpriteBatchNode* GXSprite::getBatchNode()
{
    return m_pobBatchNode;
}

void GXSprite::setBatchNode(GXSpriteBatchNode* pobSpriteBatchNode)
{
    m_pobBatchNode = pobSpriteBatchNode;
    // The batch assigns the atlas index itself, and the transform stays at identity until
    // updateTransform computes it.
    if (m_pobBatchNode) {
        m_transformToBatch = GXAffineTransformIdentity;
        m_pobTextureAtlas = m_pobBatchNode->getTextureAtlas();
        return;
    }
    // Leaving a batch forgets the atlas slot and puts the quad back into node-local space.
    m_uAtlasIndex = kInvalidAtlasIndex;
    m_pobTextureAtlas = nullptr;
    m_bRecursiveDirty = false;
    setDirty(false);
    setLocalQuadPositions();
}

void GXSprite::setLocalQuadPositions()
{
    // For example, offset (2, 3) and a 10 by 20 rect give bl (2, 3) and tr (12, 23), all at z 0.
    const float x1 = m_obOffsetPosition.x;
    const float y1 = m_obOffsetPosition.y;
    const float x2 = x1 + m_obTextureRect.size.width;
    const float y2 = y1 + m_obTextureRect.size.height;
    m_sQuad.bl.vertices = {x1, y1, 0.0f};
    m_sQuad.br.vertices = {x2, y1, 0.0f};
    m_sQuad.tl.vertices = {x1, y2, 0.0f};
    m_sQuad.tr.vertices = {x2, y2, 0.0f};
}

void GXSprite::setTextureRect(const GXRect& rect)
{
    setTextureRect(rect, false, rect.size);
}

void GXSprite::setTextureRect(const GXRect& rect, bool rotated, const GXSize& untrimmedSize)
{
    m_bTextureRectRotated = rotated;
    // The content size is the untrimmed size; the rect is only the part of it that holds pixels.
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    // The frame offset is mirrored on each axis that is flipped.
    GXPoint relativeOffset = m_obUnflippedOffset;
    if (m_bFlipX) {
        relativeOffset.x = -relativeOffset.x;
    }
    if (m_bFlipY) {
        relativeOffset.y = -relativeOffset.y;
    }
    // Centres the trimmed rect inside the content size and shifts it by the offset. Content 100 by
    // 100, rect 80 by 60 and offset (5, -4) with flipX give (-5 + 10, -4 + 20) = (5, 16).
    m_obOffsetPosition.x = relativeOffset.x + (m_obContentSize.width - m_obTextureRect.size.width) / 2;
    m_obOffsetPosition.y = relativeOffset.y + (m_obContentSize.height - m_obTextureRect.size.height) / 2;

    // Batched positions are rebuilt in updateTransform, so only the flag is set here.
    if (m_pobBatchNode) {
        setDirty(true);
    } else {
        setLocalQuadPositions();
    }
}

void GXSprite::setVertexRect(const GXRect& rect)
{
    m_obTextureRect = rect;
}

void GXSprite::setTextureCoords(const GXRect& rect)
{
    // The rect is in points and texture sizes are in pixels, so the rect is converted first.
    const GXRect pixels = gxRectPointsToPixels(rect);
    // Batched sprites read from the atlas texture; with no texture at all, the coordinates stay as
    // they are.
    GXTexture2D* tex = m_pobBatchNode ? (m_pobTextureAtlas ? m_pobTextureAtlas->getTexture() : nullptr) : m_pobTexture;
    if (!tex) {
        return;
    }
    const float atlasWidth = static_cast<float>(tex->getPixelsWide());
    const float atlasHeight = static_cast<float>(tex->getPixelsHigh());

    float left, right, top, bottom;
    if (m_bTextureRectRotated) {
        // The image lies turned by 90 degrees: its width runs down the texture.
        left = pixels.origin.x / atlasWidth;
        // For example, a rotated 32 by 16 rect at (64, 0) in a 256 by 128 atlas covers 16 pixels
        // across and 32 down, giving right = 80/256 and bottom = 32/128.
        right = (pixels.origin.x + pixels.size.height) / atlasWidth;
        top = pixels.origin.y / atlasHeight;
        bottom = (pixels.origin.y + pixels.size.width) / atlasHeight;
        // On the turned image, a horizontal flip runs along the texture's vertical axis, so top
        // and bottom swap; a vertical flip swaps left and right.
        if (m_bFlipX) {
            std::swap(top, bottom);
        }
        if (m_bFlipY) {
            std::swap(left, right);
        }
        // The corners are turned as well, so the image's bottom-left samples the texture's
        // left-top.
        m_sQuad.bl.texCoords = {left, top};
        m_sQuad.br.texCoords = {left, bottom};
        m_sQuad.tl.texCoords = {right, top};
        m_sQuad.tr.texCoords = {right, bottom};
    } else {
        // For example, an unrotated 32 by 16 rect at (64, 0) in a 256 by 128 texture gives left
        // 0.25, right 0.375, top 0 and bottom 0.125.
        left = pixels.origin.x / atlasWidth;
        right = (pixels.origin.x + pixels.size.width) / atlasWidth;
        top = pixels.origin.y / atlasHeight;
        bottom = (pixels.origin.y + pixels.size.height) / atlasHeight;
        if (m_bFlipX) {
            std::swap(left, right);
        }
        if (m_bFlipY) {
            std::swap(top, bottom);
        }
        // Texture rows run top down, so the quad's bottom corners take the larger bottom
        // coordinate.
        m_sQuad.bl.texCoords = {left, bottom};
        m_sQuad.br.texCoords = {right, bottom};
        m_sQuad.tl.texCoords = {left, top};
        m_sQuad.tr.texCoords = {right, top};
    }
}

void GXSprite::setFlipX(bool bFlipX)
{
    if (m_bFlipX != bFlipX) {
        m_bFlipX = bFlipX;
        // Re-runs setTextureRect with the current rect, rotation and content size, which rebuilds
        // the texture coordinates and the mirrored offset.
        setTextureRect(m_obTextureRect, m_bTextureRectRotated, m_obContentSize);
    }
}

void GXSprite::setFlipY(bool bFlipY)
{
    if (m_bFlipY != bFlipY) {
        m_bFlipY = bFlipY;
        setTextureRect(m_obTextureRect, m_bTextureRectRotated, m_obContentSize);
    }
}

void GXSprite::updateColor()
{
    // The displayed colour and opacity already include what the parents pass down.
    _gxColor4B color4 = {m_tDisplayedColor.r, m_tDisplayedColor.g, m_tDisplayedColor.b, m_cDisplayedOpacity};
    if (m_bOpacityModifyRGB) {
        // Premultiplies to match premultiplied textures. Colour (200, 100, 50) at opacity 128
        // gives an alpha of about 0.502 and, truncated, (100, 50, 25).
        const float alpha = m_cDisplayedOpacity / 255.0f;
        color4.r = static_cast<std::uint8_t>(color4.r * alpha);
        color4.g = static_cast<std::uint8_t>(color4.g * alpha);
        color4.b = static_cast<std::uint8_t>(color4.b * alpha);
    }
    m_sQuad.bl.colors = color4;
    m_sQuad.br.colors = color4;
    m_sQuad.tl.colors = color4;
    m_sQuad.tr.colors = color4;

    // Batched with a known slot, the colours go straight into the atlas. Without a slot the sprite
    // is marked dirty, so updateTransform writes the quad later.
    if (m_pobBatchNode) {
        if (m_uAtlasIndex != kInvalidAtlasIndex && m_pobTextureAtlas) {
            m_pobTextureAtlas->updateQuad(&m_sQuad, m_uAtlasIndex);
        } else {
            setDirty(true);
        }
    }
}

void GXSprite::setOpacity(std::uint8_t opacity)
{
    GXNodeRGBA::setOpacity(opacity);
    updateColor();
}

void GXSprite::updateDisplayedOpacity(std::uint8_t parentOpacity)
{
    GXNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void GXSprite::setColor(const _gxColor3B& color3)
{
    GXNodeRGBA::setColor(color3);
    updateColor();
}

void GXSprite::updateDisplayedColor(const _gxColor3B& parentColor)
{
    GXNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void GXSprite::setOpacityModifyRGB(bool modify)
{
    // The quad colours are rebuilt only when the mode changes.
    if (m_bOpacityModifyRGB != modify) {
        m_bOpacityModifyRGB = modify;
        updateColor();
    }
}

bool GXSprite::isOpacityModifyRGB()
{
    return m_bOpacityModifyRGB;
}

void GXSprite::setDisplayFrame(GXSpriteFrame* pNewFrame)
{
    // The offset must be stored before setTextureRect, which reads it to place the rect.
    m_obUnflippedOffset = pNewFrame->getOffset();
    GXTexture2D* pNewTexture = pNewFrame->getTexture();
    if (pNewTexture != m_pobTexture) {
        setTexture(pNewTexture);
    }
    m_bTextureRectRotated = pNewFrame->isRotated();
    setTextureRect(pNewFrame->getRect(), m_bTextureRectRotated, pNewFrame->getOriginalSize());
}

bool GXSprite::isFrameDisplayed(GXSpriteFrame* pFrame)
{
    GXTexture2D* frameTexture = pFrame->getTexture();
    // Matches on rect, texture GL name and unflipped offset; if either the frame or the sprite has
    // no texture, it never matches.
    return pFrame->getRect().equals(m_obTextureRect) && frameTexture && m_pobTexture &&
           frameTexture->getName() == m_pobTexture->getName() && pFrame->getOffset().equals(m_obUnflippedOffset);
}

GXSpriteFrame* GXSprite::getDisplayFrame()
{
    // Builds a new frame from the current state, converting rect, offset and content size back to
    // pixels.
    return GXSpriteFrame::createWithTexture(m_pobTexture, gxRectPointsToPixels(m_obTextureRect), m_bTextureRectRotated,
                                            gxPointPointsToPixels(m_obUnflippedOffset),
                                            gxSizePointsToPixels(m_obContentSize));
}

void GXSprite::setDisplayFrameWithAnimationName(const char* animationName, int frameIndex)
{
    GXAssert(animationName, "GXSprite#setDisplayFrameWithAnimationName. animationName must not be NULL");
    GXAnimation* animation = GXAnimationCache::sharedAnimationCache()->animationByName(animationName);
    GXAssert(animation, "GXSprite#setDisplayFrameWithAnimationName: Frame not found");
    auto* frame = static_cast<GXAnimationFrame*>(animation->getFrames()->objectAtIndex(frameIndex));
    GXAssert(frame, "GXSprite#setDisplayFrame. Invalid frame");
    // Shows the sprite frame held by that entry of the named animation.
    setDisplayFrame(frame->getSpriteFrame());
}

bool GXSprite::isDirty()
{
    return m_bDirty;
}

void GXSprite::setDirty(bool bDirty)
{
    m_bDirty = bDirty;
}

bool GXSprite::isBatchNode(GXNode* pNode) const
{
    // A null node never counts, even for an unbatched sprite whose batch pointer is null.
    return pNode && pNode == m_pobBatchNode;
}

void GXSprite::setReorderChildDirtyRecursively()
{
    // A sprite that is already marked has already marked its ancestors, so the walk stops here.
    if (m_bReorderChildDirty) {
        return;
    }
    m_bReorderChildDirty = true;
    GXNode* pNode = m_pParent;
    // Climbs up to the batch node, marking each ancestor, and treats every node in between as a
    // GXSprite.
    while (pNode && !isBatchNode(pNode)) {
        static_cast<GXSprite*>(pNode)->setReorderChildDirtyRecursively();
        pNode = pNode->getParent();
    }
}

void GXSprite::setDirtyRecursively(bool bValue)
{
    m_bRecursiveDirty = bValue;
    setDirty(bValue);
    // Only GXSprite children are visited; each is marked dirty and passes the mark down to its own
    // children.
    if (m_bHasChildren) {
        GXObject* pObject = nullptr;
        GXARRAY_FOREACH(m_pChildren, pObject)
        {
            if (auto* pChild = dynamic_cast<GXSprite*>(pObject)) {
                pChild->setDirtyRecursively(true);
            }
        }
    }
}

void GXSprite::markBatchedDirty()
{
    // Unbatched sprites need nothing, since draw uses the node transform as it is. The recursive
    // flag keeps repeated setters in one frame from walking the children again.
    if (m_pobBatchNode && !m_bRecursiveDirty) {
        m_bRecursiveDirty = true;
        setDirty(true);
        if (m_bHasChildren) {
            setDirtyRecursively(true);
        }
    }
}

void GXSprite::setPosition(const GXPoint& pos)
{
    GXNodeRGBA::setPosition(pos);
    // Every transform setter below does the same: change the node, then mark a batched sprite and
    // its sprite children for updateTransform.
    markBatchedDirty();
}

void GXSprite::setRotation(float fRotation)
{
    GXNodeRGBA::setRotation(fRotation);
    markBatchedDirty();
}

void GXSprite::setRotationX(float fRotationX)
{
    GXNodeRGBA::setRotationX(fRotationX);
    markBatchedDirty();
}

void GXSprite::setRotationY(float fRotationY)
{
    GXNodeRGBA::setRotationY(fRotationY);
    markBatchedDirty();
}

void GXSprite::setSkewX(float sx)
{
    GXNodeRGBA::setSkewX(sx);
    markBatchedDirty();
}

void GXSprite::setSkewY(float sy)
{
    GXNodeRGBA::setSkewY(sy);
    markBatchedDirty();
}

void GXSprite::setScaleX(float fScaleX)
{
    GXNodeRGBA::setScaleX(fScaleX);
    markBatchedDirty();
}

void GXSprite::setScaleY(float fScaleY)
{
    GXNodeRGBA::setScaleY(fScaleY);
    markBatchedDirty();
}

void GXSprite::setScale(float fScale)
{
    GXNodeRGBA::setScale(fScale);
    markBatchedDirty();
}

void GXSprite::setVertexZ(float fVertexZ)
{
    GXNodeRGBA::setVertexZ(fVertexZ);
    markBatchedDirty();
}

void GXSprite::setAnchorPoint(const GXPoint& anchor)
{
    GXNodeRGBA::setAnchorPoint(anchor);
    markBatchedDirty();
}

void GXSprite::setVisible(bool bVisible)
{
    GXNodeRGBA::setVisible(bVisible);
    markBatchedDirty();
}

void GXSprite::ignoreAnchorPointForPosition(bool value)
{
    GXAssert(!m_pobBatchNode, "ignoreAnchorPointForPosition is invalid in GXSprite");
    GXNodeRGBA::ignoreAnchorPointForPosition(value);
}

void GXSprite::addChild(GXNode* pChild, int zOrder, int tag)
{
    GXAssert(pChild != nullptr, "Argument must be non-NULL");
    // Batched, the child must be a sprite that draws from the batch texture. It goes into the
    // batch's atlas before the node tree takes it, and the reorder mark climbs to the batch.
    if (m_pobBatchNode) {
        auto* pChildSprite = dynamic_cast<GXSprite*>(pChild);
        GXAssert(pChildSprite, "GXSprite only supports GXSprites as children when using GXSpriteBatchNode");
        GXAssert(
            m_pobTextureAtlas && pChildSprite->getTexture()->getName() == m_pobTextureAtlas->getTexture()->getName(),
            "a batched sprite's children must draw from the batch's own texture");
        m_pobBatchNode->appendChild(pChildSprite);
        if (!m_bReorderChildDirty) {
            setReorderChildDirtyRecursively();
        }
    }
    GXNodeRGBA::addChild(pChild, zOrder, tag);
    // Set by every addChild; it lets updateTransform skip the child walk for leaves.
    m_bHasChildren = true;
}

void GXSprite::removeChild(GXNode* pChild, bool bCleanup)
{
    // Only a child leaves the atlas: any other sprite of the batch would lose
    // its quad while its parent still draws it.
    if (m_pobBatchNode && m_pChildren && m_pChildren->containsObject(pChild)) {
        m_pobBatchNode->removeSpriteFromAtlas(static_cast<GXSprite*>(pChild));
    }
    GXNodeRGBA::removeChild(pChild, bCleanup);
}

void GXSprite::removeAllChildrenWithCleanup(bool bCleanup)
{
    // Every sprite child leaves the atlas before the node removes them all.
    if (m_pobBatchNode) {
        GXObject* pObject = nullptr;
        GXARRAY_FOREACH(m_pChildren, pObject)
        {
            if (auto* pChild = dynamic_cast<GXSprite*>(pObject)) {
                m_pobBatchNode->removeSpriteFromAtlas(pChild);
            }
        }
    }
    GXNodeRGBA::removeAllChildrenWithCleanup(bCleanup);
    m_bHasChildren = false;
}

void GXSprite::reorderChild(GXNode* pChild, int zOrder)
{
    GXAssert(pChild != nullptr, "Only a child can be reordered, not null");
    GXAssert(m_pChildren && m_pChildren->containsObject(pChild), "The node to reorder is not a child of this sprite");
    // An unchanged z order does nothing, not even the reorder marks.
    if (zOrder == pChild->getZOrder()) {
        return;
    }
    // The batch is told once per marking; any later reorder before the next sort finds the flag
    // already set.
    if (m_pobBatchNode && !m_bReorderChildDirty) {
        setReorderChildDirtyRecursively();
        m_pobBatchNode->reorderBatch(true);
    }
    GXNodeRGBA::reorderChild(pChild, zOrder);
}

void GXSprite::sortAllChildren()
{
    // Sorting runs only after something has marked the sprite; batched sprites also sort each
    // child's own children.
    if (!m_bReorderChildDirty) {
        return;
    }
    GXNodeRGBA::sortAllChildren();
    if (m_pobBatchNode) {
        GXObject* pObject = nullptr;
        GXARRAY_FOREACH(m_pChildren, pObject)
        {
            static_cast<GXNode*>(pObject)->sortAllChildren();
        }
    }
}

void GXSprite::updateTransform()
{
    GXAssert(m_pobBatchNode,
             "updateTransform is only valid when GXSprite is being rendered using an GXSpriteBatchNode");
    // A clean sprite keeps the quad already in the atlas.
    if (isDirty()) {
        // Most batched sprites are the batch node's own children: the type
        // of the parent is asked only for sprites deeper down.
        const bool parentIsBatch = !m_pParent || isBatchNode(m_pParent);
        auto* pParentSprite = parentIsBatch ? nullptr : dynamic_cast<GXSprite*>(m_pParent);
        // A hidden sprite, or one under a hidden sprite parent, collapses its quad to a point at
        // the origin and sets m_bShouldBeHidden for its own children to read.
        if (!m_bVisible || (pParentSprite && pParentSprite->m_bShouldBeHidden)) {
            m_sQuad.br.vertices = m_sQuad.tl.vertices = m_sQuad.tr.vertices = m_sQuad.bl.vertices = {0, 0, 0};
            m_bShouldBeHidden = true;
        } else {
            m_bShouldBeHidden = false;
            if (parentIsBatch) {
                // A child of the batch uses its own transform. A deeper sprite concatenates its
                // transform with the parent's transform to the batch, which the parent computed
                // before walking its children below.
                m_transformToBatch = getNodeToParentTransform();
            } else {
                GXAssert(pParentSprite, "Logic error in GXSprite. Parent must be a GXSprite");
                m_transformToBatch =
                    GXAffineTransformConcat(getNodeToParentTransform(), pParentSprite->m_transformToBatch);
            }

            const GXAffineTransform& t = m_transformToBatch;
            const float x1 = m_obOffsetPosition.x;
            const float y1 = m_obOffsetPosition.y;
            const float x2 = x1 + m_obTextureRect.size.width;
            const float y2 = y1 + m_obTextureRect.size.height;
            // Maps a corner through the affine transform: (x, y) becomes (a x + c y + tx, b x + d
            // y + ty), at the node's vertex z.
            auto corner = [&t, this](float x, float y) {
                return _gxVertex3F{x * t.a + y * t.c + t.tx, x * t.b + y * t.d + t.ty, m_fVertexZ};
            };
            m_sQuad.bl.vertices = corner(x1, y1);
            m_sQuad.br.vertices = corner(x2, y1);
            m_sQuad.tr.vertices = corner(x2, y2);
            m_sQuad.tl.vertices = corner(x1, y2);
        }
        if (m_pobTextureAtlas) {
            // Writes the quad into the slot that the batch assigned.
            m_pobTextureAtlas->updateQuad(&m_sQuad, m_uAtlasIndex);
        }
        // Both flags are cleared, so the next setter marks the sprite again.
        m_bRecursiveDirty = false;
        setDirty(false);
    }
    // The flag is set by every addChild, so a sprite without it has no
    // children to walk; most batched sprites are leaves.
    if (m_bHasChildren) {
        GXNodeRGBA::updateTransform();
    }
}

void GXSprite::draw()
{
    GXAssert(!m_pobBatchNode, "If GXSprite is being rendered by GXSpriteBatchNode, GXSprite#draw SHOULD NOT be called");

    gxGLEnableServerState(m_eGLServerState);
    GXGLProgram* program = getShaderProgram();
    GXAssert(program != nullptr, "No shader program set for this node");
    program->use();
    // The program is bound before its built-in uniforms are set.
    program->setUniformsForBuiltins();

    gxGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    // A sprite without a texture binds 0 on unit 0.
    gxGLBindTexture2D(m_pobTexture ? m_pobTexture->getName() : 0);
    // Also binds vertex array 0, which the client-memory pointers below require.
    gxGLEnableVertexAttribs(kGXVertexAttribFlag_PosColorTex);

    // The four corner records are read one after another starting at tl, in the quad's memory
    // order, as a single triangle strip.
    gxGLVertexAttribPointersPosColorTex<_gxV3F_C4B_T2F>(&m_sQuad.tl);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    GX_CHECK_GL_ERROR_DEBUG();
    ++g_uDrawCalls;
}

}  // namespace gx
