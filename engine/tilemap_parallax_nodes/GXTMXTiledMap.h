#pragma once

#include "engine/base_nodes/GXNode.h"

namespace gx {

class GXArray;
class GXDictionary;
class GXTMXLayer;
class GXTMXLayerInfo;
class GXTMXMapInfo;
class GXTMXTilesetInfo;

// A TMX map: one layer child per visible tile layer, in file order, with z
// order and tag 0, 1, 2..., and the map's object groups and properties.
class GXTMXTiledMap : public GXNode {
public:
    GXTMXTiledMap();
    ~GXTMXTiledMap() override;

    // Null, after a log line, when the file does not make a map.
    static GXTMXTiledMap* create(const char* tmxFile);
    bool initWithTMXFile(const char* tmxFile);

    virtual const GXSize& getMapSize() { return m_tMapSize; }
    virtual void setMapSize(const GXSize& size) { m_tMapSize = size; }
    virtual const GXSize& getTileSize() { return m_tTileSize; }
    virtual void setTileSize(const GXSize& size) { m_tTileSize = size; }
    virtual int getMapOrientation() { return m_nMapOrientation; }
    virtual void setMapOrientation(int orientation) { m_nMapOrientation = orientation; }
    virtual GXArray* getObjectGroups() { return m_pObjectGroups; }
    virtual void setObjectGroups(GXArray* groups);
    virtual GXDictionary* getProperties() { return m_pProperties; }
    virtual void setProperties(GXDictionary* properties);

    GXDictionary* getTileProperties() { return m_pTileProperties; }

private:
    bool buildWithMapInfo(GXTMXMapInfo* mapInfo);
    GXTMXLayer* parseLayer(GXTMXLayerInfo* layerInfo, GXTMXMapInfo* mapInfo);
    GXTMXTilesetInfo* tilesetForLayer(GXTMXLayerInfo* layerInfo, GXTMXMapInfo* mapInfo);

    GXSize m_tMapSize;
    GXSize m_tTileSize;
    int m_nMapOrientation;
    GXArray* m_pObjectGroups;
    GXDictionary* m_pProperties;
    GXDictionary* m_pTileProperties;
};

}  // namespace gx
