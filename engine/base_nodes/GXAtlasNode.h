#pragma once

#include "engine/GXTypes.h"
#include "engine/base_nodes/GXNodeRGBA.h"
#include "engine/base_nodes/GXProtocols.h"
#include "engine/platform/GXGL.h"

namespace gx {

class GXTexture2D;
class GXTextureAtlas;

// Draws the quads of one texture atlas in one call; every quad shows one
// equal-sized item of a texture laid out as a grid. Subclasses decide what
// the quads hold. Colour and opacity travel as a shader uniform, so changing
// them never rewrites the quads.
class GXAtlasNode : public GXNodeRGBA, public GXTextureProtocol {
public:
    GXAtlasNode();
    ~GXAtlasNode() override;

    static GXAtlasNode* create(GXTexture2D* texture, unsigned int itemWidth, unsigned int itemHeight,
                               unsigned int quadCapacity);
    bool initWithTexture(GXTexture2D* texture, unsigned int itemWidth, unsigned int itemHeight,
                         unsigned int quadCapacity);

    void draw() override;
    void setOpacity(std::uint8_t opacity) override;
    const _gxColor3B& getColor() override;
    void setColor(const _gxColor3B& color) override;
    void setOpacityModifyRGB(bool bValue) override;
    bool isOpacityModifyRGB() override;

    virtual GXTextureAtlas* getTextureAtlas();
    virtual void setTextureAtlas(GXTextureAtlas* textureAtlas);
    _gxBlendFunc getBlendFunc() override;
    void setBlendFunc(const _gxBlendFunc& blendFunc) override;
    virtual unsigned int getQuadsToDraw();
    virtual void setQuadsToDraw(unsigned int quadsToDraw);
    virtual void updateAtlasValues();
    GXTexture2D* getTexture() override;
    void setTexture(GXTexture2D* texture) override;

    void setIgnoreContentScaleFactor(bool bIgnoreContentScaleFactor);
    void calculateMaxItems();

    unsigned int getItemsPerRow() const { return m_uItemsPerRow; }
    unsigned int getItemsPerColumn() const { return m_uItemsPerColumn; }

protected:
    void updateBlendFunc();
    void updateOpacityModifyRGB();

    unsigned int m_uItemsPerRow = 0;
    unsigned int m_uItemsPerColumn = 0;
    unsigned int m_uItemWidth = 0;
    unsigned int m_uItemHeight = 0;
    _gxColor3B m_tColorUnmodified = {255, 255, 255};
    GXTextureAtlas* m_pTextureAtlas = nullptr;
    bool m_bIsOpacityModifyRGB = false;
    _gxBlendFunc m_tBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    unsigned int m_uQuadsToDraw = 0;
    GLint m_nUniformColor = 0;
    bool m_bIgnoreContentScaleFactor = false;
};

}  // namespace gx
