/*
 * Builds one map tile layer as a sprite batch node. initWithTilesetInfo takes over the layer
 * info's GID array, sizes the atlas, and sets the layer's position and content size; setupTiles
 * must run after it to turn each non-empty cell into a quad. For each cell, appendTileForGID fits
 * the single reused sprite to the tile's texture rect, and setupTileSprite places, flips and turns
 * it. Its quad then goes into the atlas, and the cell number goes into the atlas index array.
 * positionAt picks the orthogonal, isometric or hexagonal formula and divides the result by the
 * content scale factor.
 */
#include "engine/tilemap_parallax_nodes/GXTMXLayer.h"

#include <algorithm>
#include <cstdlib>

#include "engine/GXDirector.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/support/data_support/gxCArray.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureAtlas.h"
#include "engine/textures/GXTextureCache.h"
#include "engine/tilemap_parallax_nodes/GXTMXXMLParser.h"

namespace gx {

// Every pointer starts null, so the destructor can release or free each one whether or not init
// ran.
GXTMXLayer::GXTMXLayer()
    : m_pTiles(nullptr),
      m_pTileSet(nullptr),
      m_uLayerOrientation(GXTMXOrientationOrtho),
      m_pProperties(nullptr),
      m_cOpacity(255),
      m_uMinGID(0),
      m_uMaxGID(0),
      m_nVertexZvalue(0),
      m_bUseAutomaticVertexZ(false),
      m_pReusedTile(nullptr),
      m_pAtlasIndexArray(nullptr),
      m_fContentScaleFactor(1.0f)
{
}

GXTMXLayer::~GXTMXLayer()
{
    GX_SAFE_RELEASE(m_pTileSet);
    GX_SAFE_RELEASE(m_pReusedTile);
    GX_SAFE_RELEASE(m_pProperties);
    if (m_pAtlasIndexArray) {
        // The atlas index array exists only when the layer took GIDs, so it is freed only when
        // set.
        gxCArrayFree(m_pAtlasIndexArray);
    }
    // m_pTiles was handed over by the layer info in init, and that info stops freeing it;
    // std::free matches how the parser releases the same buffer.
    std::free(m_pTiles);
}

// On init failure the new layer is deleted outright rather than released; on success it is
// autoreleased before being returned.
GXTMXLayer* GXTMXLayer::create(GXTMXTilesetInfo* tileset, GXTMXLayerInfo* layerInfo, GXTMXMapInfo* mapInfo)
{
    auto* layer = new GXTMXLayer();
    if (!layer->initWithTilesetInfo(tileset, layerInfo, mapInfo)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GXTMXLayer::initWithTilesetInfo(GXTMXTilesetInfo* tileset, GXTMXLayerInfo* layerInfo, GXTMXMapInfo* mapInfo)
{
    GXTexture2D* texture = nullptr;
    // Without a tileset the layer is a plain node, with no texture, no atlas and later no tiles.
    if (tileset) {
        texture = GXTextureCache::sharedTextureCache()->addImage(tileset->m_sSourceImage.c_str());
        if (!texture) {
            gxLog("gx: TMX: layer '%s': the tileset image %s does not load", layerInfo->m_sName.c_str(),
                  tileset->m_sSourceImage.c_str());
            return false;
        }
        // The atlas starts with room for about a third of the cells plus one; a 10 x 10 layer
        // gives 100 * 0.35 + 1 = 36 quads.
        const float cells = layerInfo->m_tLayerSize.width * layerInfo->m_tLayerSize.height;
        if (!initWithTexture(texture, static_cast<unsigned int>(cells * 0.35f + 1))) {
            return false;
        }
    } else if (!GXNode::init()) {
        return false;
    }
    m_sLayerName = layerInfo->m_sName;
    m_tLayerSize = layerInfo->m_tLayerSize;
    // The layer owns the GIDs from here on, whether its build goes on or not.
    m_pTiles = tileset ? layerInfo->m_pTiles : nullptr;
    // Clearing m_bOwnTiles keeps the layer info's destructor from freeing the same array this
    // layer's destructor frees.
    if (m_pTiles) {
        layerInfo->m_bOwnTiles = false;
    }
    // The min and max GIDs start from the layer info and are widened in setupTiles.
    m_uMinGID = layerInfo->m_uMinGID;
    m_uMaxGID = layerInfo->m_uMaxGID;
    m_cOpacity = layerInfo->m_cOpacity;
    // The properties dictionary is built from the layer info's and retained by setProperties;
    // propertyNamed reads it during setupTiles.
    setProperties(GXDictionary::createWithDictionary(layerInfo->getProperties()));
    // The scale factor is read before any position or size below, since each one is divided by it
    // to turn pixels into points.
    m_fContentScaleFactor = GXDirector::sharedDirector()->getContentScaleFactor();
    setTileSet(tileset);
    m_tMapTileSize = mapInfo->getTileSize();
    m_uLayerOrientation = static_cast<unsigned int>(mapInfo->getOrientation());

    // Offsets and automatic depth are placed by rules that hexagonal maps lack.
    if (m_uLayerOrientation == GXTMXOrientationHex && !layerInfo->m_tOffset.equals(GXPoint(0, 0))) {
        gxLog("gx: TMX: layer '%s': offset for hexagonal map not implemented yet", m_sLayerName.c_str());
        return false;
    }
    // The offset is in tiles and calculateLayerOffset turns it into pixels; an orthogonal offset
    // of (2, 1) with 32 x 32 tiles gives (64, -32) before the division by the scale factor.
    const GXPoint offset = calculateLayerOffset(layerInfo->m_tOffset);
    setPosition(GXPoint(offset.x / m_fContentScaleFactor, offset.y / m_fContentScaleFactor));
    // One index slot per cell, since at most every cell becomes a quad.
    if (m_pTiles) {
        m_pAtlasIndexArray = gxCArrayNew(static_cast<uint32_t>(layerInfo->tileCount()));
    }
    // A 20 x 15 layer of 32 x 32 tiles at scale 2 gets a content size of 320 x 240 points.
    setContentSize(GXSize(m_tLayerSize.width * m_tMapTileSize.width / m_fContentScaleFactor,
                          m_tLayerSize.height * m_tMapTileSize.height / m_fContentScaleFactor));
    // Both are reset here; parseInternalProperties, called from setupTiles, may set them again.
    m_bUseAutomaticVertexZ = false;
    m_nVertexZvalue = 0;
    return true;
}

// The new value is retained before the old one is released, so passing the current tileset again
// never drops its count to zero in between.
void GXTMXLayer::setTileSet(GXTMXTilesetInfo* tileset)
{
    GX_SAFE_RETAIN(tileset);
    GX_SAFE_RELEASE(m_pTileSet);
    m_pTileSet = tileset;
}

// Same retain-before-release order as setTileSet.
void GXTMXLayer::setProperties(GXDictionary* properties)
{
    GX_SAFE_RETAIN(properties);
    GX_SAFE_RELEASE(m_pProperties);
    m_pProperties = properties;
}

// The dynamic_cast yields null when the stored value is not a GXString; m_pProperties must already
// be set, which init does.
GXString* GXTMXLayer::propertyNamed(const char* propertyName)
{
    return dynamic_cast<GXString*>(m_pProperties->objectForKey(propertyName));
}

// A layer with no tileset or no GIDs has nothing to place, and that counts as success.
bool GXTMXLayer::setupTiles()
{
    if (!m_pTileSet || !m_pTiles) {
        return true;
    }
    // The tileset's image size is taken from the loaded texture so that rectForGID can work out
    // how many columns the image holds.
    m_pTileSet->m_tImageSize = m_pobTextureAtlas->getTexture()->getContentSizeInPixels();
    m_pobTextureAtlas->getTexture()->setNearestFilter();
    // Properties are read before any quad is made, because they set the vertex Z and the shader
    // that every tile uses.
    if (!parseInternalProperties()) {
        return false;
    }
    const auto width = static_cast<std::uint32_t>(m_tLayerSize.width);
    const auto height = static_cast<std::uint32_t>(m_tLayerSize.height);
    // Cells are visited row by row, top row first; cell (x, y) sits at index x + width * y, so (3,
    // 2) in a 10-wide layer is index 23.
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t gid = m_pTiles[x + width * y];
            // GID 0 is an empty cell and gets no quad.
            if (gid != 0) {
                // Each tile's quad is placed against one texture: tiles of
                // an earlier tileset would show the wrong image.
                if ((gid & kGXFlippedMask) < m_pTileSet->m_uFirstGid) {
                    gxLog("gx: TMX: Only 1 tileset per layer is supported (layer '%s')", m_sLayerName.c_str());
                    return false;
                }
                // The min and max compare the raw GID with its flag bits included.
                appendTileForGID(gid, GXPoint(static_cast<float>(x), static_cast<float>(y)));
                m_uMinGID = std::min(gid, m_uMinGID);
                m_uMaxGID = std::max(gid, m_uMaxGID);
            }
        }
    }
    return true;
}

// Reads gx_vertexz: the text "automatic" turns on per-cell depth and an alpha-test shader, and any
// other text is taken as one fixed depth for every tile. The only failure is automatic depth on a
// hexagonal map.
bool GXTMXLayer::parseInternalProperties()
{
    GXString* vertexZ = propertyNamed("gx_vertexz");
    if (!vertexZ) {
        return true;
    }
    if (std::string(vertexZ->getCString()) == "automatic") {
        if (m_uLayerOrientation == GXTMXOrientationHex) {
            gxLog("gx: TMX: layer '%s': TMX Hexa zOrder not supported", m_sLayerName.c_str());
            return false;
        }
        m_bUseAutomaticVertexZ = true;
        GXString* alphaFunc = propertyNamed("gx_alpha_func");
        // Without gx_alpha_func the alpha test value is 0.
        const float alphaFuncValue = alphaFunc ? alphaFunc->floatValue() : 0.0f;
        GXGLProgram* program =
            GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionTextureColorAlphaTest);
        setShaderProgram(program);
        // The program must be in use before its uniform is set.
        program->use();
        program->setUniformFloat(glGetUniformLocation(program->getProgram(), kGXUniformAlphaTestValue), alphaFuncValue);
    } else {
        m_nVertexZvalue = vertexZ->intValue();
    }
    return true;
}

// y is negated because rows count downward while node positions grow upward. On an isometric map,
// (1, 0) with 64 x 32 tiles gives (32, -16). Every other orientation gives zero, and init has
// already refused a non-zero hexagonal offset.
GXPoint GXTMXLayer::calculateLayerOffset(const GXPoint& offset)
{
    switch (m_uLayerOrientation) {
    case GXTMXOrientationOrtho:
        return GXPoint(offset.x * m_tMapTileSize.width, -offset.y * m_tMapTileSize.height);
    case GXTMXOrientationIso:
        return GXPoint(m_tMapTileSize.width / 2 * (offset.x - offset.y),
                       m_tMapTileSize.height / 2 * (-offset.x - offset.y));
    default:
        return GXPoint(0, 0);
    }
}

// Each tile is appended at the end of the atlas, so quad order follows the row-by-row visit in
// setupTiles, and the index array records each quad's cell number in that order.
void GXTMXLayer::appendTileForGID(std::uint32_t gid, const GXPoint& pos)
{
    GXRect rect = m_pTileSet->rectForGID(gid);
    // The tileset rect is in pixels; dividing by the scale factor gives points for the sprite's
    // texture rect.
    rect = GXRect(rect.origin.x / m_fContentScaleFactor, rect.origin.y / m_fContentScaleFactor,
                  rect.size.width / m_fContentScaleFactor, rect.size.height / m_fContentScaleFactor);
    // The cell number is stored in the index array as a pointer-sized value, not as an address;
    // cell (4, 1) in an 8-wide layer is stored as 12.
    const auto z = static_cast<intptr_t>(pos.x + pos.y * m_tLayerSize.width);
    GXSprite* tile = reusedTileWithRect(rect);
    setupTileSprite(tile, pos, gid);
    // The index is the current count, so each new quad lands last.
    const unsigned int index = m_pAtlasIndexArray->num;
    insertQuadFromSprite(tile, index);
    gxCArrayInsertValueAtIndex(m_pAtlasIndexArray, reinterpret_cast<void*>(z), index);
}

// One sprite serves every tile: it is made once with the atlas texture, and after that it is only
// given a new rect.
GXSprite* GXTMXLayer::reusedTileWithRect(const GXRect& rect)
{
    if (!m_pReusedTile) {
        m_pReusedTile = new GXSprite();
        m_pReusedTile->initWithTexture(m_pobTextureAtlas->getTexture(), rect, false);
    } else {
        // The sprite leaves the batch node while its rect changes and is attached again below, on
        // both paths.
        m_pReusedTile->setBatchNode(nullptr);
        m_pReusedTile->setTextureRect(rect, false, rect.size);
    }
    m_pReusedTile->setBatchNode(this);
    return m_pReusedTile;
}

// Anchor, flips and rotation are reset first, since the same sprite still carries the previous
// tile's state.
void GXTMXLayer::setupTileSprite(GXSprite* sprite, const GXPoint& pos, std::uint32_t gid)
{
    sprite->setPosition(positionAt(pos));
    sprite->setVertexZ(static_cast<float>(vertexZForPos(pos)));
    sprite->setAnchorPoint(GXPoint(0, 0));
    sprite->setOpacity(m_cOpacity);
    sprite->setFlipX(false);
    sprite->setFlipY(false);
    sprite->setRotation(0.0f);
    const bool horizontal = gid & kGXTMXTileHorizontalFlag;
    const bool vertical = gid & kGXTMXTileVerticalFlag;
    if (gid & kGXTMXTileDiagonalFlag) {
        // Turned a quarter: the centre stays in the cell.
        sprite->setAnchorPoint(GXPoint(0.5f, 0.5f));
        const GXSize size = sprite->getContentSize();
        // With the anchor at the centre, the position moves by half the size with height and width
        // swapped for the turned tile; a 32 x 16 tile moves by (8, 16).
        sprite->setPosition(positionAt(pos) + GXPoint(size.height / 2, size.width / 2));
        // With the diagonal bit set: horizontal only turns 90, vertical only turns 270, both turn
        // 90 with an X flip, and neither turns 270 with an X flip.
        if (horizontal && !vertical) {
            sprite->setRotation(90.0f);
        } else if (vertical && !horizontal) {
            sprite->setRotation(270.0f);
        } else if (horizontal && vertical) {
            sprite->setRotation(90.0f);
            sprite->setFlipX(true);
        } else {
            sprite->setRotation(270.0f);
            sprite->setFlipX(true);
        }
    } else {
        // Without the diagonal bit the flags map straight to flips.
        sprite->setFlipX(horizontal);
        sprite->setFlipY(vertical);
    }
}

// Each helper works in pixels, and the result is divided by the scale factor. Orthogonal cell (2,
// 0) in a 10-high layer of 32 x 32 tiles is (64, 288) pixels, which is (32, 144) points at scale
// 2.
GXPoint GXTMXLayer::positionAt(const GXPoint& pos)
{
    GXPoint position;
    switch (m_uLayerOrientation) {
    case GXTMXOrientationOrtho:
        position = positionForOrthoAt(pos);
        break;
    case GXTMXOrientationIso:
        position = positionForIsoAt(pos);
        break;
    case GXTMXOrientationHex:
        position = positionForHexAt(pos);
        break;
    default:
        break;
    }
    return GXPoint(position.x / m_fContentScaleFactor, position.y / m_fContentScaleFactor);
}

// Row 0 is the top of the map, so y counts down from the layer height and the bottom row lands at
// y = 0.
GXPoint GXTMXLayer::positionForOrthoAt(const GXPoint& pos)
{
    return GXPoint(pos.x * m_tMapTileSize.width, (m_tLayerSize.height - pos.y - 1) * m_tMapTileSize.height);
}

// Cell (0, 0) is the top corner; in a 10 x 10 layer of 64 x 32 tiles it lands at (32 * 9, 16 * 18)
// = (288, 288).
GXPoint GXTMXLayer::positionForIsoAt(const GXPoint& pos)
{
    return GXPoint(m_tMapTileSize.width / 2 * (m_tLayerSize.width + pos.x - pos.y - 1),
                   m_tMapTileSize.height / 2 * (m_tLayerSize.height * 2 - pos.x - pos.y - 2));
}

// Columns overlap by a quarter width and odd columns sit half a tile lower; column 1 of 64 x 64
// tiles is at x 48, lowered by 32.
GXPoint GXTMXLayer::positionForHexAt(const GXPoint& pos)
{
    const float diffY = static_cast<int>(pos.x) % 2 == 1 ? -m_tMapTileSize.height / 2 : 0.0f;
    return GXPoint(pos.x * m_tMapTileSize.width * 3 / 4,
                   (m_tLayerSize.height - pos.y - 1) * m_tMapTileSize.height + diffY);
}

// With automatic depth, isometric cell (2, 3) in a 10 x 10 layer gives -(20 - 5) = -15, and on
// other maps row 3 of a 10-high layer gives -(10 - 3) = -7.
int GXTMXLayer::vertexZForPos(const GXPoint& pos)
{
    if (!m_bUseAutomaticVertexZ) {
        return m_nVertexZvalue;
    }
    if (m_uLayerOrientation == GXTMXOrientationIso) {
        const auto maxVal = static_cast<unsigned int>(m_tLayerSize.width + m_tLayerSize.height);
        return static_cast<int>(-(static_cast<float>(maxVal) - (pos.x + pos.y)));
    }
    return static_cast<int>(-(m_tLayerSize.height - pos.y));
}

// Tiles are atlas quads, not children, so adding any node is refused by assertion.
void GXTMXLayer::addChild(GXNode*, int, int)
{
    GXAssert(false, "addChild: is not supported on GXTMXLayer. Instead use setTileGID:at:/tileAt:");
}

// A null child is ignored; any other child must already belong to the layer, which is checked by
// assertion, before the batch node removes it.
void GXTMXLayer::removeChild(GXNode* child, bool cleanup)
{
    if (!child) {
        return;
    }
    GXAssert(m_pChildren && m_pChildren->containsObject(child), "Tile does not belong to TMXLayer");
    GXSpriteBatchNode::removeChild(child, cleanup);
}

// A layer built without a tileset has no atlas, so the plain node removal is used instead of the
// batch node's.
void GXTMXLayer::removeAllChildrenWithCleanup(bool cleanup)
{
    if (m_pobTextureAtlas) {
        GXSpriteBatchNode::removeAllChildrenWithCleanup(cleanup);
    } else {
        GXNode::removeAllChildrenWithCleanup(cleanup);
    }
}

void GXTMXLayer::drawSubtree()
{
    // A layer without tiles has no atlas to draw.
    if (m_pobTextureAtlas) {
        GXSpriteBatchNode::drawSubtree();
    }
}

}  // namespace gx
