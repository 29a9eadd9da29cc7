/*
 * Loads a map. initWithTMXFile parses the file into a GXTMXMapInfo and refuses a map with no
 * tileset. buildWithMapInfo then copies the map's sizes, orientation, object groups and
 * properties, and makes one GXTMXLayer per visible layer info. Each layer gets the tileset its
 * GIDs point at and must finish setupTiles; the first layer that fails makes the whole build fail.
 * The map's content size grows to that of its largest layer.
 */
#include "engine/tilemap_parallax_nodes/GXTMXTiledMap.h"

#include <algorithm>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/tilemap_parallax_nodes/GXTMXLayer.h"
#include "engine/tilemap_parallax_nodes/GXTMXXMLParser.h"

namespace gx {

GXTMXTiledMap::GXTMXTiledMap()
    : m_nMapOrientation(0), m_pObjectGroups(nullptr), m_pProperties(nullptr), m_pTileProperties(nullptr)
{
}

GXTMXTiledMap::~GXTMXTiledMap()
{
    GX_SAFE_RELEASE(m_pProperties);
    GX_SAFE_RELEASE(m_pObjectGroups);
    GX_SAFE_RELEASE(m_pTileProperties);
}

GXTMXTiledMap* GXTMXTiledMap::create(const char* tmxFile)
{
    auto* map = new GXTMXTiledMap();
    if (!map->initWithTMXFile(tmxFile)) {
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

bool GXTMXTiledMap::initWithTMXFile(const char* tmxFile)
{
    GXAssert(tmxFile != nullptr && tmxFile[0] != '\0', "TMXTiledMap: tmx file should not bi NULL");
    // Content size starts at zero so that buildWithMapInfo can widen it to each layer's size.
    setContentSize(GXSize(0, 0));
    GXTMXMapInfo* mapInfo = GXTMXMapInfo::formatWithTMXFile(tmxFile);
    if (!mapInfo) {
        gxLog("gx: TMXTiledMap: %s does not load", tmxFile);
        return false;
    }
    if (mapInfo->getTilesets()->count() == 0) {
        gxLog("gx: TMXTiledMap: %s has no tileset", tmxFile);
        return false;
    }
    return buildWithMapInfo(mapInfo);
}

void GXTMXTiledMap::setObjectGroups(GXArray* groups)
{
    GX_SAFE_RETAIN(groups);
    GX_SAFE_RELEASE(m_pObjectGroups);
    m_pObjectGroups = groups;
}

void GXTMXTiledMap::setProperties(GXDictionary* properties)
{
    GX_SAFE_RETAIN(properties);
    GX_SAFE_RELEASE(m_pProperties);
    m_pProperties = properties;
}

bool GXTMXTiledMap::buildWithMapInfo(GXTMXMapInfo* mapInfo)
{
    m_tMapSize = mapInfo->getMapSize();
    m_tTileSize = mapInfo->getTileSize();
    m_nMapOrientation = mapInfo->getOrientation();
    setObjectGroups(mapInfo->getObjectGroups());
    setProperties(mapInfo->getProperties());
    // Same retain-before-release order as the setters, done in place since tile properties have no
    // setter.
    GX_SAFE_RETAIN(mapInfo->getTileProperties());
    GX_SAFE_RELEASE(m_pTileProperties);
    m_pTileProperties = mapInfo->getTileProperties();

    // added counts only the layers kept, so z order and tag stay 0, 1, 2... even when hidden
    // layers are skipped.
    int added = 0;
    GXArray* layers = mapInfo->getLayers();
    for (unsigned int i = 0; i < layers->count(); ++i) {
        auto* layerInfo = static_cast<GXTMXLayerInfo*>(layers->objectAtIndex(i));
        if (!layerInfo || !layerInfo->m_bVisible) {
            continue;
        }
        GXTMXLayer* layer = parseLayer(layerInfo, mapInfo);
        if (!layer) {
            return false;
        }
        addChild(layer, added, added);
        ++added;
        const GXSize& size = layer->getContentSize();
        const GXSize& current = getContentSize();
        // Layers of 320 x 240 and 256 x 320 points leave a content size of 320 x 320.
        setContentSize(GXSize(std::max(current.width, size.width), std::max(current.height, size.height)));
    }
    return true;
}

GXTMXLayer* GXTMXTiledMap::parseLayer(GXTMXLayerInfo* layerInfo, GXTMXMapInfo* mapInfo)
{
    GXTMXTilesetInfo* tileset = tilesetForLayer(layerInfo, mapInfo);
    GXTMXLayer* layer = GXTMXLayer::create(tileset, layerInfo, mapInfo);
    // setupTiles runs here, after create, to place the quads.
    if (!layer || !layer->setupTiles()) {
        return nullptr;
    }
    return layer;
}

// Tilesets are tried from last to first, and the first one with any cell whose GID, flag bits
// masked off, reaches its firstgid is chosen. A layer whose cells are all 0, or that has no GIDs,
// gets null and is built empty.
GXTMXTilesetInfo* GXTMXTiledMap::tilesetForLayer(GXTMXLayerInfo* layerInfo, GXTMXMapInfo* mapInfo)
{
    GXArray* tilesets = mapInfo->getTilesets();
    const std::size_t cells = layerInfo->tileCount();
    for (unsigned int i = tilesets->count(); i > 0; --i) {
        auto* tileset = static_cast<GXTMXTilesetInfo*>(tilesets->objectAtIndex(i - 1));
        for (std::size_t cell = 0; cell < cells; ++cell) {
            const std::uint32_t gid = layerInfo->m_pTiles[cell];
            if (gid != 0 && (gid & kGXFlippedMask) >= tileset->m_uFirstGid) {
                return tileset;
            }
        }
    }
    gxLog("gx: Warning: TMX Layer '%s' has no tiles", layerInfo->m_sName.c_str());
    return nullptr;
}

}  // namespace gx
