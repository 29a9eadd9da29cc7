#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/foundation/GXGeometry.h"
#include "engine/foundation/GXObject.h"
#include "engine/platform/GXSAXParser.h"

namespace gx {

class GXArray;
class GXDictionary;

enum {
    TMXLayerAttribNone = 1 << 0,
    TMXLayerAttribBase64 = 1 << 1,
    TMXLayerAttribGzip = 1 << 2,
    TMXLayerAttribZlib = 1 << 3,
};

enum {
    TMXPropertyNone,
    TMXPropertyMap,
    TMXPropertyLayer,
    TMXPropertyObjectGroup,
    TMXPropertyObject,
    TMXPropertyTile,
};

typedef enum {
    GXTMXOrientationOrtho = 0,
    GXTMXOrientationHex = 1,
    GXTMXOrientationIso = 2,
} GXTMXOrientation;

// One tileset of a map: an image cut into tiles of one size.
class GXTMXTilesetInfo : public GXObject {
public:
    GXTMXTilesetInfo();

    // The tile's rectangle in the image, in pixels; the GID's flip bits are ignored.
    GXRect rectForGID(std::uint32_t gid);

    std::string m_sName;
    std::uint32_t m_uFirstGid;
    GXSize m_tTileSize;
    std::uint32_t m_uSpacing;
    std::uint32_t m_uMargin;
    // Resolved against the map's folder.
    std::string m_sSourceImage;
    // The texture's size in pixels, set when a layer is built.
    GXSize m_tImageSize;
};

// One tile layer of a map: its GIDs row by row from the top row.
class GXTMXLayerInfo : public GXObject {
public:
    GXTMXLayerInfo();
    ~GXTMXLayerInfo() override;

    virtual GXDictionary* getProperties();
    virtual void setProperties(GXDictionary* properties);

    // Width × height, or 0 without tiles.
    std::size_t tileCount() const;

    GXDictionary* m_pProperties;
    std::string m_sName;
    GXSize m_tLayerSize;
    // Malloc'ed, width × height of them; null when the data did not decode.
    std::uint32_t* m_pTiles;
    bool m_bVisible;
    std::uint8_t m_cOpacity;
    bool m_bOwnTiles;
    std::uint32_t m_uMinGID;
    std::uint32_t m_uMaxGID;
    GXPoint m_tOffset;
};

// The description of a TMX map, filled by the SAX parser's events: tilesets,
// layers with their GIDs, object groups and properties. Map content that
// cannot describe a map (an unsupported encoding, an element without the
// element it belongs to, a number out of range, a tileset file naming another)
// fails the load with a log line; the map node then is not made.
class GXTMXMapInfo : public GXObject, public GXSAXDelegator {
public:
    GXTMXMapInfo();
    ~GXTMXMapInfo() override;

    // Null when the file cannot be read or describes no map.
    static GXTMXMapInfo* formatWithTMXFile(const char* tmxFile);
    bool initWithTMXFile(const char* tmxFile);
    void initInternal(const char* tmxFileName, const char* resourcePath);
    bool parseXMLFile(const char* xmlFilename);

    virtual int getOrientation() { return m_nOrientation; }
    virtual void setOrientation(int orientation) { m_nOrientation = orientation; }
    virtual const GXSize& getMapSize() { return m_tMapSize; }
    virtual void setMapSize(const GXSize& mapSize) { m_tMapSize = mapSize; }
    virtual const GXSize& getTileSize() { return m_tTileSize; }
    virtual void setTileSize(const GXSize& tileSize) { m_tTileSize = tileSize; }
    virtual GXArray* getLayers() { return m_pLayers; }
    virtual void setLayers(GXArray* layers);
    virtual GXArray* getTilesets() { return m_pTilesets; }
    virtual void setTilesets(GXArray* tilesets);
    virtual GXArray* getObjectGroups() { return m_pObjectGroups; }
    virtual void setObjectGroups(GXArray* groups);
    virtual int getParentElement() { return m_nParentElement; }
    virtual void setParentElement(int element) { m_nParentElement = element; }
    virtual std::uint32_t getParentGID() { return m_uParentGID; }
    virtual void setParentGID(std::uint32_t gid) { m_uParentGID = gid; }
    virtual int getLayerAttribs() { return m_nLayerAttribs; }
    virtual void setLayerAttribs(int attribs) { m_nLayerAttribs = attribs; }
    virtual bool getStoringCharacters() { return m_bStoringCharacters; }
    virtual void setStoringCharacters(bool storing) { m_bStoringCharacters = storing; }
    virtual GXDictionary* getProperties() { return m_pProperties; }
    virtual void setProperties(GXDictionary* properties);

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* ch, int len) override;

    GXDictionary* getTileProperties() { return m_pTileProperties; }
    const std::string& getTMXFileName() const { return m_sTMXFileName; }

private:
    using Attributes = std::map<std::string, std::string>;

    // Marks the load failed, once, with the reason.
    void fail(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    // An integer attribute within [lowest, highest]; outside it fails the load.
    long long integer(const Attributes& attributes, const char* name, long long lowest, long long highest);
    // The folder of the map file, or the resources folder, for a relative name.
    std::string besideMap(const std::string& name) const;

    void startMap(const Attributes& attributes);
    void startTileset(const Attributes& attributes);
    void startLayer(const Attributes& attributes);
    void startData(const Attributes& attributes);
    void startObject(const Attributes& attributes);
    void startPolygon(const Attributes& attributes);
    void startProperty(const Attributes& attributes);
    void endData();

    int m_nOrientation;
    GXSize m_tMapSize;
    GXSize m_tTileSize;
    GXArray* m_pLayers;
    GXArray* m_pTilesets;
    GXArray* m_pObjectGroups;
    int m_nParentElement;
    std::uint32_t m_uParentGID;
    int m_nLayerAttribs;
    bool m_bStoringCharacters;
    GXDictionary* m_pProperties;
    std::string m_sTMXFileName;
    std::string m_sResources;
    std::string m_sCurrentString;
    GXDictionary* m_pTileProperties;
    std::uint32_t m_uCurrentFirstGID;
    // Set while a tileset file named by the map is read: it may not name another.
    bool m_bInExternalTileset;
    bool m_bLoadFailed;
    // The tiles of the layers read so far, all together.
    long long m_llMapTiles;
};

}  // namespace gx
