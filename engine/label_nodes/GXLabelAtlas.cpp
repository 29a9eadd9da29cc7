/*
 * Shows text as a row of cells cut from a character-map texture, one atlas quad per byte of the
 * text. initWithString gets the map from the texture cache, sets up the atlas node with room for
 * one quad per byte, records the first character code of the map and then hands the text to
 * setString. setString grows the atlas when the text needs more quads, stores the text and calls
 * updateAtlasValues, which recomputes every quad from m_sString. The content size and the quad
 * count to draw are then set from the new length.
 */
#include "engine/label_nodes/GXLabelAtlas.h"

#include <cstring>

#include "engine/GXDirector.h"
#include "engine/foundation/gxCreate.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureAtlas.h"
#include "engine/textures/GXTextureCache.h"

namespace gx {

GXLabelAtlas::GXLabelAtlas() : m_sString("") {}

GXLabelAtlas::~GXLabelAtlas()
{
    m_sString.clear();
}

GXLabelAtlas* GXLabelAtlas::create(const char* string, const char* charMapFile, unsigned int itemWidth,
                                   unsigned int itemHeight, unsigned int startCharMap)
{
    return gxCreate<GXLabelAtlas>(
        [&](GXLabelAtlas* p) { return p->initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap); });
}

bool GXLabelAtlas::initWithString(const char* string, const char* charMapFile, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap)
{
    GXTexture2D* texture = GXTextureCache::sharedTextureCache()->addImage(charMapFile);
    // A null texture ends initialisation here, so the node is never set up with a missing map.
    if (!texture) {
        gxLog("gx: GXLabelAtlas: cannot load the character map %s", charMapFile ? charMapFile : "(null)");
        return false;
    }
    return initWithString(string, texture, itemWidth, itemHeight, startCharMap);
}

bool GXLabelAtlas::initWithString(const char* string, GXTexture2D* texture, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap)
{
    GXAssert(string != nullptr, "A label needs text, even empty text");
    // The atlas starts with capacity for exactly the bytes of the initial text; setString grows it
    // later if a longer text arrives.
    if (!initWithTexture(texture, itemWidth, itemHeight, static_cast<unsigned int>(std::strlen(string)))) {
        return false;
    }
    // Must be set before setString, because updateAtlasValues subtracts it from each byte to find
    // that byte's cell.
    m_uMapStartChar = startCharMap;
    setString(string);
    return true;
}

void GXLabelAtlas::updateAtlasValues()
{
    const auto n = static_cast<unsigned int>(m_sString.size());
    GXAssert(n <= m_pTextureAtlas->getCapacity(), "updateAtlasValues: Invalid String length");
    // A map narrower than one item has no cells to point the quads at.
    if (m_uItemsPerRow == 0) {
        gxLog("gx: GXLabelAtlas: the character map holds no item of %u x %u", m_uItemWidth, m_uItemHeight);
        return;
    }

    GXTexture2D* texture = m_pTextureAtlas->getTexture();
    const float textureWide = static_cast<float>(texture->getPixelsWide());
    const float textureHigh = static_cast<float>(texture->getPixelsHigh());
    // Item sizes are in points and the texture is measured in pixels, so the item is scaled to
    // pixels before it is turned into a texture fraction. For example, a 16-point item at scale 2
    // on a 256-pixel-wide map is 32 pixels, or 0.125 of the width.
    const float scale = m_bIgnoreContentScaleFactor ? 1.0f : GXDirector::sharedDirector()->getContentScaleFactor();
    const float itemWidthInPixels = m_uItemWidth * scale;
    const float itemHeightInPixels = m_uItemHeight * scale;

    const _gxColor3B& color = getDisplayedColor();
    const _gxColor4B vertexColor = {color.r, color.g, color.b, getDisplayedOpacity()};
    _gxV3F_C4B_T2F_Quad* quads = m_pTextureAtlas->getQuads();
    for (unsigned int i = 0; i < n; ++i) {
        // The cell index is the byte minus the map's first code, wrapped modulo 256. With a first
        // code of '0' (48) and 10 items per row, '5' (53) gives k = 5, so row 0 and column 5. A
        // byte below the first code wraps, so '/' (47) gives 255.
        const unsigned int k = static_cast<unsigned char>(m_sString[i] - m_uMapStartChar) & 0xFFu;
        const unsigned int row = k / m_uItemsPerRow;
        const unsigned int column = k % m_uItemsPerRow;

        // Rows count down the image, so a higher row means a larger v. In the example above,
        // column 5 gives left = 5 * 32 / 256 = 0.625 and right = 0.75.
        const float left = column * itemWidthInPixels / textureWide;
        const float top = row * itemHeightInPixels / textureHigh;
        const float right = left + itemWidthInPixels / textureWide;
        const float bottom = top + itemHeightInPixels / textureHigh;

        _gxV3F_C4B_T2F_Quad& quad = quads[i];
        quad.tl.texCoords = {left, top};
        quad.bl.texCoords = {left, bottom};
        quad.tr.texCoords = {right, top};
        quad.br.texCoords = {right, bottom};

        // Vertices are in points and placed side by side from x = 0, so quad i spans i * itemWidth
        // to (i + 1) * itemWidth, with the bottom at y = 0 and the top at y = itemHeight.
        const float x0 = static_cast<float>(i * m_uItemWidth);
        const float x1 = static_cast<float>((i + 1) * m_uItemWidth);
        const float y1 = static_cast<float>(m_uItemHeight);
        quad.bl.vertices = {x0, 0.0f, 0.0f};
        quad.br.vertices = {x1, 0.0f, 0.0f};
        quad.tl.vertices = {x0, y1, 0.0f};
        quad.tr.vertices = {x1, y1, 0.0f};

        // All four corners share one colour, so a colour or opacity change reaches the quads only
        // when this method runs again.
        quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = vertexColor;
    }
    // Taking the quad array has marked the atlas dirty.
    const unsigned int totalQuads = m_pTextureAtlas->getTotalQuads();
    // The total count only grows. Quads left past n by an earlier, longer text stay in the atlas,
    // and setString limits drawing to the first n through m_uQuadsToDraw.
    if (n > totalQuads) {
        m_pTextureAtlas->increaseTotalQuadsBy(n - totalQuads);
    }
}

void GXLabelAtlas::setString(const char* label)
{
    // A null text is treated as an empty one and clears the label.
    if (!label) {
        gxLog("gx: GXLabelAtlas: no text, shown as an empty one");
        label = "";
    }
    const auto n = static_cast<unsigned int>(std::strlen(label));
    // A text the atlas cannot grow to would be written past its quads.
    if (n > m_pTextureAtlas->getTotalQuads() && !m_pTextureAtlas->resizeCapacity(n)) {
        gxLog("gx: GXLabelAtlas: no room for a text of %u characters", n);
        return;
    }
    // The text is stored before updateAtlasValues runs, because that method reads m_sString and
    // not the argument.
    m_sString = label;
    updateAtlasValues();
    // The size is n cells wide and one cell high, so "12" with 16 x 24 items gives 32 x 24.
    setContentSize(GXSize(static_cast<float>(n * m_uItemWidth), static_cast<float>(m_uItemHeight)));
    m_uQuadsToDraw = n;
}

const char* GXLabelAtlas::getString()
{
    // The pointer belongs to m_sString and is valid only until the next setString.
    return m_sString.c_str();
}

}  // namespace gx
