#pragma once

#include <cstdint>

#include "engine/base_nodes/GXNodeRGBA.h"
#include "engine/foundation/GXGeometry.h"

namespace gx {
class GXSprite;
class GXSpriteBatchNode;
class GXSpriteFrame;
}  // namespace gx

namespace gx::extension {

// An image cut into nine pieces by its cap insets, so that it stretches to any
// size while its corners keep theirs: the top and bottom edges stretch
// horizontally, the left and right edges vertically, the centre both ways.
// The pieces live in one batch node, so the whole panel is one draw call.
class GXScale9Sprite : public GXNodeRGBA {
public:
    GXScale9Sprite();
    ~GXScale9Sprite() override;

    static GXScale9Sprite* create();

    virtual GXSize getOriginalSize();
    virtual GXSize getPreferredSize();
    virtual void setPreferredSize(GXSize size);
    virtual GXRect getCapInsets();
    virtual void setCapInsets(GXRect capInsets);
    virtual float getInsetLeft();
    virtual void setInsetLeft(float insetLeft);
    virtual float getInsetTop();
    virtual void setInsetTop(float insetTop);
    virtual float getInsetRight();
    virtual void setInsetRight(float insetRight);
    virtual float getInsetBottom();
    virtual void setInsetBottom(float insetBottom);

    // A zero rectangle means the whole texture; zero cap insets mean the
    // middle third in both directions.
    virtual bool initWithBatchNode(GXSpriteBatchNode* batchnode, GXRect rect, bool rotated, GXRect capInsets);
    virtual bool initWithBatchNode(GXSpriteBatchNode* batchnode, GXRect rect, GXRect capInsets);
    virtual bool initWithFile(const char* file, GXRect rect, GXRect capInsets);
    virtual bool initWithFile(const char* file, GXRect rect);
    virtual bool initWithFile(GXRect capInsets, const char* file);
    virtual bool initWithFile(const char* file);
    virtual bool initWithSpriteFrame(GXSpriteFrame* spriteFrame, GXRect capInsets);
    virtual bool initWithSpriteFrame(GXSpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const char* spriteFrameName, GXRect capInsets);
    virtual bool initWithSpriteFrameName(const char* spriteFrameName);
    virtual bool updateWithBatchNode(GXSpriteBatchNode* batchnode, GXRect rect, bool rotated, GXRect capInsets);
    virtual void setSpriteFrame(GXSpriteFrame* spriteFrame);

    bool init() override;
    void setContentSize(const GXSize& size) override;
    void drawSubtree() override;

    std::uint8_t getOpacity() override;
    void setOpacity(std::uint8_t opacity) override;
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    const _gxColor3B& getColor() override;
    void setColor(const _gxColor3B& color) override;
    void updateDisplayedColor(const _gxColor3B& parentColor) override;
    void setOpacityModifyRGB(bool bValue) override;
    bool isOpacityModifyRGB() override;

    void updatePositions();
    void updateCapInset();

protected:
    GXSize m_originalSize;
    GXSize m_preferredSize;
    GXRect m_capInsets;
    float m_insetLeft;
    float m_insetTop;
    float m_insetRight;
    float m_insetBottom;
    bool m_bSpritesGenerated;
    GXRect m_spriteRect;
    bool m_bSpriteFrameRotated;
    GXRect m_capInsetsInternal;
    bool m_positionsAreDirty;
    GXSpriteBatchNode* m_pScale9Image;
    GXSprite* m_pTopLeft;
    GXSprite* m_pTop;
    GXSprite* m_pTopRight;
    GXSprite* m_pLeft;
    GXSprite* m_pCentre;
    GXSprite* m_pRight;
    GXSprite* m_pBottomLeft;
    GXSprite* m_pBottom;
    GXSprite* m_pBottomRight;
    bool m_bOpacityModifyRGB;
    std::uint8_t m_cOpacity;
    _gxColor3B m_tColor;

private:
    // The pieces' tags in the batch node, and their z orders: the corners
    // overlap the edges and the edges the centre where rounding makes them meet.
    enum PieceTag {
        kTagCentre = 0,
        kTagTop = 1,
        kTagLeft = 2,
        kTagRight = 3,
        kTagBottom = 4,
        kTagTopRight = 5,
        kTagTopLeft = 6,
        kTagBottomRight = 7,
        kTagBottomLeft = 8,
    };
    enum PieceZOrder {
        kZCentre = 0,
        kZEdge = 1,
        kZCorner = 2,
    };

    void releasePieces();
    // Calls fn on every RGBA child of the batch node.
    template <class Fn>
    void forEachRGBAPiece(Fn fn);
};

}  // namespace gx::extension
