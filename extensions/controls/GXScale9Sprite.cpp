/*
 * Cuts an image region into nine sprites: four corners, four edges and a centre, all held in one
 * batch node that is a child of this node. The cut follows the cap insets, which mark the centre
 * rectangle in the upright image. When no insets are given, the image is split into equal thirds.
 * A change of content size only marks the layout as dirty. The next drawSubtree then stretches the
 * centre and edges and places every piece. Colour, opacity and opacity-modifies-RGB are stored
 * here and passed on to each piece in the batch node.
 */
#include "extensions/controls/GXScale9Sprite.h"

#include "engine/foundation/GXAffineTransform.h"
#include "engine/foundation/gxCreate.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureAtlas.h"

namespace gx::extension {

namespace {
// How many sprites the batch node holds: the nine pieces.
constexpr unsigned int kPieceCount = 9;

// A batch node over the frame's texture; null, logged, when there is no
// frame or no texture to cut pieces from.
GXSpriteBatchNode* batchNodeForFrame(GXSpriteFrame* spriteFrame)
{
    // A missing frame and a frame without a texture are both logged and both yield null.
    GXTexture2D* texture = spriteFrame ? spriteFrame->getTexture() : nullptr;
    if (!texture) {
        gxLog("gx: GXScale9Sprite: no sprite frame texture to cut the pieces from");
        return nullptr;
    }
    return GXSpriteBatchNode::createWithTexture(texture, kPieceCount);
}
}  // namespace

GXScale9Sprite::GXScale9Sprite()
    : m_originalSize(GXSizeZero),
      m_preferredSize(GXSizeZero),
      m_capInsets(GXRectZero),
      m_insetLeft(0),
      m_insetTop(0),
      m_insetRight(0),
      m_insetBottom(0),
      m_bSpritesGenerated(false),
      m_spriteRect(GXRectZero),
      m_bSpriteFrameRotated(false),
      m_capInsetsInternal(GXRectZero),
      m_positionsAreDirty(false),
      m_pScale9Image(nullptr),
      m_pTopLeft(nullptr),
      m_pTop(nullptr),
      m_pTopRight(nullptr),
      m_pLeft(nullptr),
      m_pCentre(nullptr),
      m_pRight(nullptr),
      m_pBottomLeft(nullptr),
      m_pBottom(nullptr),
      m_pBottomRight(nullptr),
      m_bOpacityModifyRGB(false),
      m_cOpacity(255),
      m_tColor{255, 255, 255}
{
}

GXScale9Sprite::~GXScale9Sprite()
{
    // The pieces are released before the batch node, because this node holds its own reference to
    // each piece apart from the batch node's children.
    releasePieces();
    GX_SAFE_RELEASE(m_pScale9Image);
}

GXScale9Sprite* GXScale9Sprite::create()
{
    return gxCreate<GXScale9Sprite>([&](GXScale9Sprite* p) { return p->init(); });
}

bool GXScale9Sprite::init()
{
    // With no batch node, nothing is cut and only the dirty flag is set. updatePositions then does
    // nothing until pieces exist.
    GXNodeRGBA::init();
    return initWithBatchNode(nullptr, GXRectZero, GXRectZero);
}

bool GXScale9Sprite::initWithBatchNode(GXSpriteBatchNode* batchnode, GXRect rect, bool rotated, GXRect capInsets)
{
    // The anchor is centred only when pieces are actually cut.
    if (batchnode) {
        updateWithBatchNode(batchnode, rect, rotated, capInsets);
        setAnchorPoint(GXPoint(0.5f, 0.5f));
    }
    m_positionsAreDirty = true;
    return true;
}

bool GXScale9Sprite::initWithBatchNode(GXSpriteBatchNode* batchnode, GXRect rect, GXRect capInsets)
{
    return initWithBatchNode(batchnode, rect, false, capInsets);
}

bool GXScale9Sprite::initWithFile(const char* file, GXRect rect, GXRect capInsets)
{
    // An image that does not load leaves the node empty and says so, rather
    // than reporting a panel that will never show.
    GXSpriteBatchNode* batchnode = GXSpriteBatchNode::create(file, kPieceCount);
    // A file that does not load fails the whole init, and the node stays empty.
    if (!batchnode) {
        return false;
    }
    return initWithBatchNode(batchnode, rect, capInsets);
}

bool GXScale9Sprite::initWithFile(const char* file, GXRect rect)
{
    return initWithFile(file, rect, GXRectZero);
}

bool GXScale9Sprite::initWithFile(GXRect capInsets, const char* file)
{
    // A zero rect means the whole texture is used.
    return initWithFile(file, GXRectZero, capInsets);
}

bool GXScale9Sprite::initWithFile(const char* file)
{
    return initWithFile(file, GXRectZero);
}

bool GXScale9Sprite::initWithSpriteFrame(GXSpriteFrame* spriteFrame, GXRect capInsets)
{
    GXSpriteBatchNode* batchnode = batchNodeForFrame(spriteFrame);
    if (!batchnode) {
        return false;
    }
    // The frame's own rect and rotation are used, so the pieces are cut from the frame's region of
    // the shared texture.
    return initWithBatchNode(batchnode, spriteFrame->getRect(), spriteFrame->isRotated(), capInsets);
}

bool GXScale9Sprite::initWithSpriteFrame(GXSpriteFrame* spriteFrame)
{
    return initWithSpriteFrame(spriteFrame, GXRectZero);
}

bool GXScale9Sprite::initWithSpriteFrameName(const char* spriteFrameName, GXRect capInsets)
{
    GXSpriteFrame* frame = GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spriteFrameName);
    // An unknown frame name fails the init.
    if (!frame) {
        return false;
    }
    return initWithSpriteFrame(frame, capInsets);
}

bool GXScale9Sprite::initWithSpriteFrameName(const char* spriteFrameName)
{
    return initWithSpriteFrameName(spriteFrameName, GXRectZero);
}

bool GXScale9Sprite::updateWithBatchNode(GXSpriteBatchNode* batchnode, GXRect rect, bool rotated, GXRect capInsets)
{
    if (!batchnode) {
        gxLog("gx: GXScale9Sprite: no batch node to cut the pieces into");
        return false;
    }
    m_bSpriteFrameRotated = rotated;
    // Opacity and colour are saved before the rebuild so they can be put back on the new pieces.
    const std::uint8_t opacity = getOpacity();
    const _gxColor3B color = getColor();

    // This detaches the previous batch node from this node. releasePieces then drops this node's
    // own references to the old pieces.
    removeAllChildrenWithCleanup(true);
    releasePieces();

    // The new batch node is retained before the old one is released. When the same batch node is
    // passed again, as setCapInsets does, its references are left alone.
    if (m_pScale9Image != batchnode) {
        GX_SAFE_RETAIN(batchnode);
        GX_SAFE_RELEASE(m_pScale9Image);
        m_pScale9Image = batchnode;
    }
    // Clears the old pieces out of the batch node when it is being reused.
    m_pScale9Image->removeAllChildrenWithCleanup(true);

    m_capInsets = capInsets;
    GXTexture2D* texture = m_pScale9Image->getTextureAtlas()->getTexture();
    // A zero rect becomes the whole texture. For example, a 90 by 60 texture gives (0, 0, 90, 60).
    if (rect.equals(GXRectZero)) {
        const GXSize textureSize = texture->getContentSize();
        rect = GXRect(0, 0, textureSize.width, textureSize.height);
    }

    m_spriteRect = rect;
    m_originalSize = rect.size;
    m_preferredSize = m_originalSize;
    m_capInsetsInternal = capInsets;
    const float w = rect.size.width;
    const float h = rect.size.height;
    // Zero insets become equal thirds. For example, 90 by 60 gives (30, 20, 30, 20).
    if (m_capInsetsInternal.equals(GXRectZero)) {
        m_capInsetsInternal = GXRect(w / 3, h / 3, w / 3, h / 3);
    }

    // For example, insets of (10, 8, 70, 44) on a 90 by 60 image give columns of 10, 70 and 10 and
    // rows of 8, 44 and 8. Insets larger than the image would make the right or bottom size
    // negative.
    const float left_w = m_capInsetsInternal.origin.x;
    const float center_w = m_capInsetsInternal.size.width;
    const float right_w = w - (left_w + center_w);
    const float top_h = m_capInsetsInternal.origin.y;
    const float center_h = m_capInsetsInternal.size.height;
    const float bottom_h = h - (top_h + center_h);

    // Measured in the image, origin at its top-left, y down as in the texture.
    GXRect centerbounds(left_w, top_h, center_w, center_h);
    GXRect righttopbounds(left_w + center_w, 0, right_w, top_h);
    GXRect lefttopbounds(0, 0, left_w, top_h);
    GXRect rightcenterbounds(left_w + center_w, top_h, right_w, center_h);
    GXRect leftcenterbounds(0, top_h, left_w, center_h);
    GXRect rightbottombounds(left_w + center_w, top_h + center_h, right_w, bottom_h);
    GXRect leftbottombounds(0, top_h + center_h, left_w, bottom_h);
    GXRect centertopbounds(left_w, 0, center_w, top_h);
    GXRect centerbottombounds(left_w, top_h + center_h, center_w, bottom_h);

    GXAffineTransform t = GXAffineTransformMakeIdentity();
    if (rotated) {
        // The image lies turned a quarter clockwise in the texture: an image
        // point (x, y) sits at (R.x + R.height - y, R.y + x) there.
        t = GXAffineTransformTranslate(t, rect.origin.x + rect.size.height, rect.origin.y);
        t = GXAffineTransformRotate(t, 1.57079633f);
    } else {
        // Unrotated, each piece is only shifted by the rect origin. For example, bounds of (10, 8,
        // 70, 44) in a rect at (100, 50) become (110, 58, 70, 44) in the texture.
        t = GXAffineTransformTranslate(t, rect.origin.x, rect.origin.y);
    }

    auto makePiece = [&](const GXRect& bounds) {
        GXRect textureRect = GXRectApplyAffineTransform(bounds, t);
        if (rotated) {
            // The rotated bounding box has the sizes swapped; the sprite wants
            // the piece's own ones.
            textureRect.size = bounds.size;
        }
        // The reference from new is this node's, kept in the piece member and dropped by
        // releasePieces.
        GXSprite* piece = new GXSprite();
        if (rotated) {
            piece->initWithTexture(texture, textureRect, true);
        } else {
            piece->initWithTexture(texture, textureRect);
        }
        return piece;
    };

    // Added centre first and corners last: with equal z that order would
    // already hold, and the z orders keep it after any re-sort.
    const struct {
        GXSprite** piece;
        GXRect bounds;
        int z;
        int tag;
    } pieces[] = {
        {&m_pCentre, centerbounds, kZCentre, kTagCentre},
        {&m_pTop, centertopbounds, kZEdge, kTagTop},
        {&m_pBottom, centerbottombounds, kZEdge, kTagBottom},
        {&m_pLeft, leftcenterbounds, kZEdge, kTagLeft},
        {&m_pRight, rightcenterbounds, kZEdge, kTagRight},
        {&m_pTopLeft, lefttopbounds, kZCorner, kTagTopLeft},
        {&m_pTopRight, righttopbounds, kZCorner, kTagTopRight},
        {&m_pBottomLeft, leftbottombounds, kZCorner, kTagBottomLeft},
        {&m_pBottomRight, rightbottombounds, kZCorner, kTagBottomRight},
    };
    for (const auto& p : pieces) {
        *p.piece = makePiece(p.bounds);
        m_pScale9Image->addChild(*p.piece, p.z, p.tag);
    }

    // The node starts at the image's own size, where the centre scale is 1. This call also marks
    // the positions dirty.
    setContentSize(rect.size);
    addChild(m_pScale9Image);

    // On the first cut the pieces keep their defaults. On later cuts they get back the opacity and
    // colour saved above.
    if (m_bSpritesGenerated) {
        setOpacity(opacity);
        setColor(color);
    }
    m_bSpritesGenerated = true;
    return true;
}

void GXScale9Sprite::releasePieces()
{
    // Drops this node's own reference to each of the nine pieces.
    for (GXSprite** piece : {&m_pTopLeft, &m_pTop, &m_pTopRight, &m_pLeft, &m_pCentre, &m_pRight, &m_pBottomLeft,
                             &m_pBottom, &m_pBottomRight}) {
        GX_SAFE_RELEASE_NULL(*piece);
    }
}

void GXScale9Sprite::setSpriteFrame(GXSpriteFrame* spriteFrame)
{
    // Without a texture the current pieces and insets stay as they are.
    GXSpriteBatchNode* batchnode = batchNodeForFrame(spriteFrame);
    if (!batchnode) {
        return;
    }
    updateWithBatchNode(batchnode, spriteFrame->getRect(), spriteFrame->isRotated(), GXRectZero);
    // The inset fields are zeroed after the cut so that they match the thirds that a zero cap
    // inset gave. Content size becomes the new frame's size.
    m_insetLeft = 0;
    m_insetTop = 0;
    m_insetRight = 0;
    m_insetBottom = 0;
}

void GXScale9Sprite::setContentSize(const GXSize& size)
{
    // Only marks the layout. The pieces move at the next drawSubtree.
    GXNodeRGBA::setContentSize(size);
    m_positionsAreDirty = true;
}

void GXScale9Sprite::updatePositions()
{
    // Corners and centre are checked together with the edges, since updateWithBatchNode makes all
    // nine at once.
    if (!(m_pTopLeft && m_pTopRight && m_pBottomRight && m_pBottomLeft && m_pCentre)) {
        return;
    }
    const GXSize size = m_obContentSize;

    // For example, content of 200 by 100 with 10 by 8 corners and a 70 by 44 centre gives a
    // sizable area of 180 by 84. The scales are then 180 / 70 ≈ 2.571 across and 84 / 44 ≈ 1.909
    // down, so the right column starts at x = 190 and the top row at y = 92.
    const float sizableWidth = size.width - m_pTopLeft->getContentSize().width - m_pTopRight->getContentSize().width;
    const float sizableHeight =
        size.height - m_pTopLeft->getContentSize().height - m_pBottomRight->getContentSize().height;
    const float horizontalScale = sizableWidth / m_pCentre->getContentSize().width;
    const float verticalScale = sizableHeight / m_pCentre->getContentSize().height;

    m_pCentre->setScaleX(horizontalScale);
    m_pCentre->setScaleY(verticalScale);
    const float rescaledWidth = m_pCentre->getContentSize().width * horizontalScale;
    const float rescaledHeight = m_pCentre->getContentSize().height * verticalScale;

    const float leftWidth = m_pBottomLeft->getContentSize().width;
    const float bottomHeight = m_pBottomLeft->getContentSize().height;

    for (GXSprite* piece :
         {m_pBottomLeft, m_pBottomRight, m_pTopLeft, m_pTopRight, m_pLeft, m_pRight, m_pTop, m_pBottom, m_pCentre}) {
        // A bottom-left anchor makes each position the piece's lower-left corner, in this node's
        // bottom-up coordinates.
        piece->setAnchorPoint(GXPoint(0, 0));
    }

    m_pBottomLeft->setPosition(GXPoint(0, 0));
    // Corners keep their size. Only the centre and the edges alongside it are scaled, the side
    // edges vertically and the top and bottom horizontally.
    m_pBottomRight->setPosition(GXPoint(leftWidth + rescaledWidth, 0));
    m_pTopLeft->setPosition(GXPoint(0, bottomHeight + rescaledHeight));
    m_pTopRight->setPosition(GXPoint(leftWidth + rescaledWidth, bottomHeight + rescaledHeight));
    m_pLeft->setPosition(GXPoint(0, bottomHeight));
    m_pLeft->setScaleY(verticalScale);
    m_pRight->setPosition(GXPoint(leftWidth + rescaledWidth, bottomHeight));
    m_pRight->setScaleY(verticalScale);
    m_pBottom->setPosition(GXPoint(leftWidth, 0));
    m_pBottom->setScaleX(horizontalScale);
    m_pTop->setPosition(GXPoint(leftWidth, bottomHeight + rescaledHeight));
    m_pTop->setScaleX(horizontalScale);
    m_pCentre->setPosition(GXPoint(leftWidth, bottomHeight));
}

void GXScale9Sprite::drawSubtree()
{
    // The layout is done at most once per change of size, however many times the size was set
    // before the draw.
    if (m_positionsAreDirty) {
        updatePositions();
        m_positionsAreDirty = false;
    }
    GXNodeRGBA::drawSubtree();
}

GXSize GXScale9Sprite::getOriginalSize()
{
    return m_originalSize;
}
GXSize GXScale9Sprite::getPreferredSize()
{
    return m_preferredSize;
}

void GXScale9Sprite::setPreferredSize(GXSize size)
{
    // The size is stored as preferred as well as applied. A later re-cut resets both to the
    // image's original size.
    setContentSize(size);
    m_preferredSize = size;
}

GXRect GXScale9Sprite::getCapInsets()
{
    return m_capInsets;
}

void GXScale9Sprite::setCapInsets(GXRect capInsets)
{
    // Without a batch node the call is ignored, and the stored insets stay as they were.
    if (!m_pScale9Image) {
        return;
    }
    // The re-cut resets content size to the image's size, so the size from before is saved and put
    // back.
    const GXSize contentSize = m_obContentSize;
    updateWithBatchNode(m_pScale9Image, m_spriteRect, m_bSpriteFrameRotated, capInsets);
    setContentSize(contentSize);
}

void GXScale9Sprite::updateCapInset()
{
    GXRect insets;
    // All four insets at zero fall back to the thirds of a zero cap inset.
    if (m_insetLeft == 0 && m_insetTop == 0 && m_insetRight == 0 && m_insetBottom == 0) {
        insets = GXRectZero;
    } else {
        // Cap insets are cut in the upright image, rotated frame or not, so
        // the borders map the same way for both.
        insets = GXRect(m_insetLeft, m_insetTop, m_spriteRect.size.width - m_insetLeft - m_insetRight,
                        m_spriteRect.size.height - m_insetTop - m_insetBottom);
    }
    setCapInsets(insets);
}

float GXScale9Sprite::getInsetLeft()
{
    return m_insetLeft;
}
float GXScale9Sprite::getInsetTop()
{
    return m_insetTop;
}
float GXScale9Sprite::getInsetRight()
{
    return m_insetRight;
}
float GXScale9Sprite::getInsetBottom()
{
    return m_insetBottom;
}

void GXScale9Sprite::setInsetLeft(float insetLeft)
{
    m_insetLeft = insetLeft;
    // Each inset setter re-cuts all nine pieces at once, so setting all four insets cuts four
    // times, each time with the insets set so far.
    updateCapInset();
}

void GXScale9Sprite::setInsetTop(float insetTop)
{
    m_insetTop = insetTop;
    updateCapInset();
}

void GXScale9Sprite::setInsetRight(float insetRight)
{
    m_insetRight = insetRight;
    updateCapInset();
}

void GXScale9Sprite::setInsetBottom(float insetBottom)
{
    m_insetBottom = insetBottom;
    updateCapInset();
}

template <class Fn>
void GXScale9Sprite::forEachRGBAPiece(Fn fn)
{
    GXObject* child = nullptr;
    // Walks the batch node's children, stops at the first null entry and skips any child that is
    // not an RGBA node. Callers must make sure the batch node exists.
    GXARRAY_FOREACH(m_pScale9Image->getChildren(), child)
    {
        if (!child) {
            break;
        }
        if (auto* rgba = dynamic_cast<GXRGBAProtocol*>(child)) {
            fn(rgba);
        }
    }
}

std::uint8_t GXScale9Sprite::getOpacity()
{
    return m_cOpacity;
}

void GXScale9Sprite::setOpacity(std::uint8_t opacity)
{
    // Before any cut, the value is not even stored, and getOpacity keeps the old one.
    if (!m_pScale9Image) {
        return;
    }
    m_cOpacity = opacity;
    forEachRGBAPiece([opacity](GXRGBAProtocol* piece) { piece->setOpacity(opacity); });
}

void GXScale9Sprite::updateDisplayedOpacity(std::uint8_t parentOpacity)
{
    GXNodeRGBA::updateDisplayedOpacity(parentOpacity);
    // The parent's opacity is set directly on the pieces as their own opacity, and it replaces the
    // stored value.
    setOpacity(parentOpacity);
}

const _gxColor3B& GXScale9Sprite::getColor()
{
    return m_tColor;
}

void GXScale9Sprite::setColor(const _gxColor3B& color)
{
    if (!m_pScale9Image) {
        return;
    }
    m_tColor = color;
    forEachRGBAPiece([&color](GXRGBAProtocol* piece) { piece->setColor(color); });
}

void GXScale9Sprite::updateDisplayedColor(const _gxColor3B& parentColor)
{
    GXNodeRGBA::updateDisplayedColor(parentColor);
    // As with opacity, the parent's colour becomes the pieces' colour and the stored one.
    setColor(parentColor);
}

void GXScale9Sprite::setOpacityModifyRGB(bool bValue)
{
    if (!m_pScale9Image) {
        return;
    }
    // The flag is stored only once a batch node exists, and it is then pushed to every RGBA piece.
    m_bOpacityModifyRGB = bValue;
    forEachRGBAPiece([bValue](GXRGBAProtocol* piece) { piece->setOpacityModifyRGB(bValue); });
}

bool GXScale9Sprite::isOpacityModifyRGB()
{
    return m_bOpacityModifyRGB;
}

}  // namespace gx::extension
