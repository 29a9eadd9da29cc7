#pragma once

#include <cstdint>

#include "engine/GXTypes.h"
#include "engine/base_nodes/GXNodeRGBA.h"
#include "engine/base_nodes/GXProtocols.h"
#include "engine/foundation/GXAffineTransform.h"
#include "engine/foundation/GXGeometry.h"

namespace gx {

class GXSpriteBatchNode;
class GXSpriteFrame;
class GXTexture2D;
class GXTextureAtlas;

// The textured quad node: one rectangle of one texture, tinted by the displayed
// colour and opacity, drawn with a blend function and the position-texture-
// colour program. Self-rendering, it keeps its quad in node space and draws it
// with one draw call; batched, it keeps its quad in the batch node's space,
// writes it into its slot of the batch node's atlas and never draws itself.
// It shows sprite frames too: possibly rotated by 90 degrees in the texture,
// possibly trimmed of a transparent border, mirrored with the sprite's flips.
class GXSprite : public GXNodeRGBA, public GXTextureProtocol {
public:
    GXSprite();
    ~GXSprite() override;

    // An empty sprite showing the shared 2x2 white texture with a zero rectangle.
    static GXSprite* create();
    // Null when the image does not load.
    static GXSprite* create(const char* pszFileName);
    static GXSprite* createWithTexture(GXTexture2D* pTexture);
    // Null for a null frame.
    static GXSprite* createWithSpriteFrame(GXSpriteFrame* pSpriteFrame);
    static GXSprite* createWithSpriteFrameName(const char* pszSpriteFrameName);

    bool init() override;
    virtual bool initWithTexture(GXTexture2D* pTexture);
    virtual bool initWithTexture(GXTexture2D* pTexture, const GXRect& rect);
    // The designated init; rect in points.
    virtual bool initWithTexture(GXTexture2D* pTexture, const GXRect& rect, bool rotated);
    virtual bool initWithSpriteFrame(GXSpriteFrame* pSpriteFrame);
    virtual bool initWithSpriteFrameName(const char* pszSpriteFrameName);
    // False when the image does not load.
    virtual bool initWithFile(const char* pszFilename);
    virtual bool initWithFile(const char* pszFilename, const GXRect& rect);

    void setTexture(GXTexture2D* texture) override;
    GXTexture2D* getTexture() override;
    void setBlendFunc(const _gxBlendFunc& blendFunc) override;
    _gxBlendFunc getBlendFunc() override;

    virtual GXSpriteBatchNode* getBatchNode();
    virtual void setBatchNode(GXSpriteBatchNode* pobSpriteBatchNode);

    // rect in points; the untrimmed size becomes the content size.
    virtual void setTextureRect(const GXRect& rect);
    virtual void setTextureRect(const GXRect& rect, bool rotated, const GXSize& untrimmedSize);
    virtual void setVertexRect(const GXRect& rect);

    virtual void setDisplayFrame(GXSpriteFrame* pNewFrame);
    virtual bool isFrameDisplayed(GXSpriteFrame* pFrame);
    // A new autoreleased frame describing what is shown.
    virtual GXSpriteFrame* getDisplayFrame();
    // Shows frame frameIndex of an animation in the animation cache.
    virtual void setDisplayFrameWithAnimationName(const char* animationName, int frameIndex);

    virtual bool isDirty();
    virtual void setDirty(bool bDirty);
    virtual void setTextureCoords(const GXRect& rect);
    virtual void updateBlendFunc();
    virtual void setReorderChildDirtyRecursively();
    virtual void setDirtyRecursively(bool bValue);

    void setVertexZ(float fVertexZ) override;
    void setScaleX(float fScaleX) override;
    void setScaleY(float fScaleY) override;
    void setScale(float fScale) override;
    using GXNode::setScale;
    void setPosition(const GXPoint& pos) override;
    using GXNode::setPosition;
    void setSkewX(float sx) override;
    void setSkewY(float sy) override;
    void setAnchorPoint(const GXPoint& anchor) override;
    void setVisible(bool bVisible) override;
    void setRotation(float fRotation) override;
    void setRotationX(float fRotationX) override;
    void setRotationY(float fRotationY) override;
    void ignoreAnchorPointForPosition(bool value) override;
    // The shorter forms of the node end here.
    void addChild(GXNode* pChild, int zOrder, int tag) override;
    using GXNode::addChild;
    void removeChild(GXNode* pChild, bool bCleanup) override;
    using GXNode::removeChild;
    void removeAllChildrenWithCleanup(bool bCleanup) override;
    void reorderChild(GXNode* pChild, int zOrder) override;
    void sortAllChildren() override;
    void draw() override;
    void updateTransform() override;

    void setOpacity(std::uint8_t opacity) override;
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    void setColor(const _gxColor3B& color3) override;
    void updateDisplayedColor(const _gxColor3B& parentColor) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() override;

    void setFlipX(bool bFlipX);
    bool isFlipX() const { return m_bFlipX; }
    void setFlipY(bool bFlipY);
    bool isFlipY() const { return m_bFlipY; }
    void updateColor();
    const GXRect& getTextureRect() const { return m_obTextureRect; }
    bool isTextureRectRotated() const { return m_bTextureRectRotated; }
    GXTextureAtlas* getTextureAtlas() const { return m_pobTextureAtlas; }
    void setTextureAtlas(GXTextureAtlas* pobTextureAtlas) { m_pobTextureAtlas = pobTextureAtlas; }

    // Read and written by the batch node, which keeps the atlas in drawing order.
    unsigned int getAtlasIndex() const { return m_uAtlasIndex; }
    void setAtlasIndex(unsigned int uAtlasIndex) { m_uAtlasIndex = uAtlasIndex; }
    const _gxV3F_C4B_T2F_Quad& getQuad() const { return m_sQuad; }
    const GXPoint& getOffsetPosition() const { return m_obOffsetPosition; }

    // Not in an atlas.
    static constexpr unsigned int kInvalidAtlasIndex = 0xFFFFFFFF;

protected:
    GXTextureAtlas* m_pobTextureAtlas;
    unsigned int m_uAtlasIndex;
    GXSpriteBatchNode* m_pobBatchNode;
    bool m_bDirty;
    bool m_bRecursiveDirty;
    bool m_bHasChildren;
    bool m_bShouldBeHidden;
    GXAffineTransform m_transformToBatch;
    _gxBlendFunc m_sBlendFunc;
    GXTexture2D* m_pobTexture;
    GXRect m_obTextureRect;
    bool m_bTextureRectRotated;
    GXPoint m_obOffsetPosition;
    GXPoint m_obUnflippedOffset;
    _gxV3F_C4B_T2F_Quad m_sQuad;
    bool m_bOpacityModifyRGB;
    bool m_bFlipX;
    bool m_bFlipY;

private:
    // A geometry change of a batched sprite: mark it and its sprite subtree
    // dirty once until the next updateTransform.
    void markBatchedDirty();
    bool isBatchNode(GXNode* pNode) const;
    // Self-rendering corners from the offset position and the rectangle size.
    void setLocalQuadPositions();
};

}  // namespace gx
