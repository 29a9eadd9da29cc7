/*
 * Base node that draws items cut from a texture grid through a texture atlas. Init checks the
 * texture and item size, builds the atlas, takes the blend function and the opacity mode from the
 * texture's premultiplied alpha, counts the items per row and per column, and picks the
 * uniform-colour shader. Draw binds that shader, sets the blend, passes the displayed colour and
 * opacity as a uniform, and draws up to the quad count. When opacity modifies RGB, the unmodified
 * colour is kept, the colour passed down is scaled by opacity, and setOpacity reapplies it.
 */
#include "engine/base_nodes/GXAtlasNode.h"

#include <algorithm>

#include "engine/foundation/gxCreate.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureAtlas.h"

namespace gx {

namespace {

// This blend pair is used for textures without premultiplied alpha.
const _gxBlendFunc kStraightAlphaBlend = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};

}  // namespace

GXAtlasNode::GXAtlasNode() = default;

GXAtlasNode::~GXAtlasNode()
{
    // The node holds one reference to its atlas, given up here.
    GX_SAFE_RELEASE(m_pTextureAtlas);
}

GXAtlasNode* GXAtlasNode::create(GXTexture2D* texture, unsigned int itemWidth, unsigned int itemHeight,
                                 unsigned int quadCapacity)
{
    return gxCreate<GXAtlasNode>(
        [&](GXAtlasNode* p) { return p->initWithTexture(texture, itemWidth, itemHeight, quadCapacity); });
}

bool GXAtlasNode::initWithTexture(GXTexture2D* texture, unsigned int itemWidth, unsigned int itemHeight,
                                  unsigned int quadCapacity)
{
    // Without a texture or with an empty item there is no grid to cut items
    // from: the item counts would come from a division by zero.
    if (!texture) {
        gxLog("gx: GXAtlasNode: no texture for the items");
        return false;
    }
    if (itemWidth == 0 || itemHeight == 0) {
        gxLog("gx: GXAtlasNode: an item of %u x %u holds nothing", itemWidth, itemHeight);
        return false;
    }
    m_uItemWidth = itemWidth;
    m_uItemHeight = itemHeight;
    m_tColorUnmodified = {255, 255, 255};
    m_bIsOpacityModifyRGB = true;
    // This is the blend for premultiplied alpha; updateBlendFunc below replaces it for
    // straight-alpha textures.
    m_tBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};

    GX_SAFE_RELEASE(m_pTextureAtlas);
    // If a later check fails, this atlas stays in m_pTextureAtlas and is released by the
    // destructor.
    m_pTextureAtlas = new GXTextureAtlas();
    // A refused atlas holds no texture and no quads to fill.
    if (!m_pTextureAtlas->initWithTexture(texture, quadCapacity)) {
        gxLog("gx: GXAtlasNode: no atlas of %u quads", quadCapacity);
        return false;
    }
    // These must follow the atlas init, because both read the atlas's texture.
    updateBlendFunc();
    updateOpacityModifyRGB();
    calculateMaxItems();
    // A texture smaller than one item has no cell to show.
    if (m_uItemsPerRow == 0 || m_uItemsPerColumn == 0) {
        gxLog("gx: GXAtlasNode: a texture smaller than an item of %u x %u", itemWidth, itemHeight);
        return false;
    }
    // By default every quad of the atlas is drawn.
    m_uQuadsToDraw = quadCapacity;

    setShaderProgram(GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionTexture_uColor));
    // The location falls back to 0 when no program was found.
    m_nUniformColor = getShaderProgram() ? glGetUniformLocation(getShaderProgram()->getProgram(), "u_color") : 0;
    return true;
}

void GXAtlasNode::calculateMaxItems()
{
    GXTexture2D* texture = m_pTextureAtlas->getTexture();
    // Counts are whole items, truncated: a 256 × 100 texture with 32 × 32 items gives 8 per row
    // and 3 per column.
    GXSize size = m_bIgnoreContentScaleFactor ? texture->getContentSizeInPixels() : texture->getContentSize();
    m_uItemsPerColumn = static_cast<unsigned int>(size.height / m_uItemHeight);
    m_uItemsPerRow = static_cast<unsigned int>(size.width / m_uItemWidth);
}

void GXAtlasNode::setIgnoreContentScaleFactor(bool bIgnoreContentScaleFactor)
{
    // Item counts change only through calculateMaxItems, which in this file runs only during init.
    m_bIgnoreContentScaleFactor = bIgnoreContentScaleFactor;
}

void GXAtlasNode::updateAtlasValues()
{
    // Subclasses must override this; the base version asserts.
    GXAssert(false, "GXAtlasNode:Abstract updateAtlasValue not overridden");
}

void GXAtlasNode::draw()
{
    GXAssert(getShaderProgram() != nullptr, "No shader program set for this node");
    getShaderProgram()->use();
    getShaderProgram()->setUniformsForBuiltins();
    gxGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);

    const _gxColor3B& color = getDisplayedColor();
    // Channels are normalised to 0..1; for example, an opacity of 255 becomes 1.0.
    const GLfloat colors[4] = {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, getDisplayedOpacity() / 255.0f};
    getShaderProgram()->setUniformFloat4Array(m_nUniformColor, colors, 1);
    // Never past the atlas's quads, whatever count a caller set.
    m_pTextureAtlas->drawNumberOfQuads(std::min(m_uQuadsToDraw, m_pTextureAtlas->getCapacity()), 0);
}

const _gxColor3B& GXAtlasNode::getColor()
{
    if (m_bIsOpacityModifyRGB) {
        // In this mode the node reports the colour it was given, not the one scaled by opacity.
        return m_tColorUnmodified;
    }
    return GXNodeRGBA::getColor();
}

void GXAtlasNode::setColor(const _gxColor3B& color)
{
    _gxColor3B modified = color;
    m_tColorUnmodified = color;
    if (m_bIsOpacityModifyRGB) {
        const unsigned int opacity = getDisplayedOpacity();
        // A red of 200 at opacity 128 becomes 200 × 128 / 255 = 100 after integer division.
        modified.r = static_cast<GLubyte>(modified.r * opacity / 255);
        modified.g = static_cast<GLubyte>(modified.g * opacity / 255);
        modified.b = static_cast<GLubyte>(modified.b * opacity / 255);
    }
    GXNodeRGBA::setColor(modified);
}

void GXAtlasNode::setOpacity(std::uint8_t opacity)
{
    GXNodeRGBA::setOpacity(opacity);
    if (m_bIsOpacityModifyRGB) {
        // The scaled colour is recomputed from the unmodified one, so it follows the new opacity.
        setColor(m_tColorUnmodified);
    }
}

void GXAtlasNode::setOpacityModifyRGB(bool bValue)
{
    // The colour is read under the old mode and then set again under the new one, so the
    // unmodified colour carries over.
    const _gxColor3B oldColor = getColor();
    m_bIsOpacityModifyRGB = bValue;
    setColor(oldColor);
}

bool GXAtlasNode::isOpacityModifyRGB()
{
    return m_bIsOpacityModifyRGB;
}

void GXAtlasNode::updateBlendFunc()
{
    // This only ever sets the straight-alpha pair; a premultiplied texture leaves the current pair
    // unchanged.
    if (!m_pTextureAtlas->getTexture()->hasPremultipliedAlpha()) {
        m_tBlendFunc = kStraightAlphaBlend;
    }
}

void GXAtlasNode::updateOpacityModifyRGB()
{
    m_bIsOpacityModifyRGB = m_pTextureAtlas->getTexture()->hasPremultipliedAlpha();
}

GXTexture2D* GXAtlasNode::getTexture()
{
    return m_pTextureAtlas ? m_pTextureAtlas->getTexture() : nullptr;
}

void GXAtlasNode::setTexture(GXTexture2D* texture)
{
    if (!texture || !m_pTextureAtlas) {
        gxLog("gx: GXAtlasNode: no texture to show, or no atlas to show it in");
        return;
    }
    // The blend and opacity mode follow the new texture; the item counts are not recalculated
    // here.
    m_pTextureAtlas->setTexture(texture);
    updateBlendFunc();
    updateOpacityModifyRGB();
}

GXTextureAtlas* GXAtlasNode::getTextureAtlas()
{
    return m_pTextureAtlas;
}

void GXAtlasNode::setTextureAtlas(GXTextureAtlas* textureAtlas)
{
    // The new atlas is retained before the old one is released, so passing the current atlas keeps
    // it alive.
    GX_SAFE_RETAIN(textureAtlas);
    GX_SAFE_RELEASE(m_pTextureAtlas);
    m_pTextureAtlas = textureAtlas;
}

_gxBlendFunc GXAtlasNode::getBlendFunc()
{
    return m_tBlendFunc;
}

void GXAtlasNode::setBlendFunc(const _gxBlendFunc& blendFunc)
{
    m_tBlendFunc = blendFunc;
}

unsigned int GXAtlasNode::getQuadsToDraw()
{
    return m_uQuadsToDraw;
}

void GXAtlasNode::setQuadsToDraw(unsigned int quadsToDraw)
{
    // Any count is accepted here; draw limits it to the atlas capacity.
    m_uQuadsToDraw = quadsToDraw;
}

}  // namespace gx
