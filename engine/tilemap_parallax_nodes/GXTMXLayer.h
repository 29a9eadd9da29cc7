#pragma once

#include <cstdint>
#include <string>

#include "engine/sprite_nodes/GXSpriteBatchNode.h"

struct gxCArray;

namespace gx {

class GXDictionary;
class GXString;
class GXTMXLayerInfo;
class GXTMXMapInfo;
class GXTMXTilesetInfo;

// GID flag bits: the top three bits flip or turn the tile, the rest is the GID.
constexpr std::uint32_t kGXTMXTileHorizontalFlag = 0x80000000u;
constexpr std::uint32_t kGXTMXTileVerticalFlag = 0x40000000u;
constexpr std::uint32_t kGXTMXTileDiagonalFlag = 0x20000000u;
constexpr std::uint32_t kGXFlippedMask = ~(kGXTMXTileHorizontalFlag | kGXTMXTileVerticalFlag | kGXTMXTileDiagonalFlag);

// One tile layer of a map: a sprite batch node holding one quad per
// non-empty cell, placed for the map's orientation and flipped or turned by
// the GID's flag bits. One reused sprite computes every quad. A layer whose
// cells name no tileset is built empty and draws nothing.
class GXTMXLayer : public GXSpriteBatchNode {
public:
    GXTMXLayer();
    ~GXTMXLayer() override;

    // Null when the layer cannot be built (after a log line).
    static GXTMXLayer* create(GXTMXTilesetInfo* tileset, GXTMXLayerInfo* layerInfo, GXTMXMapInfo* mapInfo);
    bool initWithTilesetInfo(GXTMXTilesetInfo* tileset, GXTMXLayerInfo* layerInfo, GXTMXMapInfo* mapInfo);
    // Places the tiles; false, after a log line, when they come from more
    // than one tileset.
    bool setupTiles();

    // The cell's bottom-left corner, in points.
    GXPoint positionAt(const GXPoint& pos);
    GXString* propertyNamed(const char* propertyName);

    virtual const GXSize& getLayerSize() { return m_tLayerSize; }
    virtual void setLayerSize(const GXSize& size) { m_tLayerSize = size; }
    virtual const GXSize& getMapTileSize() { return m_tMapTileSize; }
    virtual void setMapTileSize(const GXSize& size) { m_tMapTileSize = size; }
    virtual std::uint32_t* getTiles() { return m_pTiles; }
    virtual void setTiles(std::uint32_t* tiles) { m_pTiles = tiles; }
    virtual GXTMXTilesetInfo* getTileSet() { return m_pTileSet; }
    virtual void setTileSet(GXTMXTilesetInfo* tileset);
    virtual unsigned int getLayerOrientation() { return m_uLayerOrientation; }
    virtual void setLayerOrientation(unsigned int orientation) { m_uLayerOrientation = orientation; }
    virtual GXDictionary* getProperties() { return m_pProperties; }
    virtual void setProperties(GXDictionary* properties);

    using GXSpriteBatchNode::addChild;
    void addChild(GXNode* child, int zOrder, int tag) override;
    using GXSpriteBatchNode::removeChild;
    void removeChild(GXNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void drawSubtree() override;

    const std::string& getLayerName() const { return m_sLayerName; }
    int getVertexZValue() const { return m_nVertexZvalue; }
    bool usesAutomaticVertexZ() const { return m_bUseAutomaticVertexZ; }
    // For each quad of the atlas, in atlas order, its cell number.
    gxCArray* getAtlasIndexArray() { return m_pAtlasIndexArray; }

private:
    GXPoint calculateLayerOffset(const GXPoint& offset);
    bool parseInternalProperties();
    void appendTileForGID(std::uint32_t gid, const GXPoint& pos);
    GXSprite* reusedTileWithRect(const GXRect& rect);
    void setupTileSprite(GXSprite* sprite, const GXPoint& pos, std::uint32_t gid);
    int vertexZForPos(const GXPoint& pos);
    GXPoint positionForIsoAt(const GXPoint& pos);
    GXPoint positionForHexAt(const GXPoint& pos);
    GXPoint positionForOrthoAt(const GXPoint& pos);

    GXSize m_tLayerSize;
    GXSize m_tMapTileSize;
    std::uint32_t* m_pTiles;
    GXTMXTilesetInfo* m_pTileSet;
    unsigned int m_uLayerOrientation;
    GXDictionary* m_pProperties;
    std::string m_sLayerName;
    std::uint8_t m_cOpacity;
    std::uint32_t m_uMinGID;
    std::uint32_t m_uMaxGID;
    int m_nVertexZvalue;
    bool m_bUseAutomaticVertexZ;
    GXSprite* m_pReusedTile;
    gxCArray* m_pAtlasIndexArray;
    float m_fContentScaleFactor;
};

}  // namespace gx
