/*
 * Turns a TMX file into map info through SAX callbacks. startElement dispatches each element by
 * name, endElement closes data and parent scopes, and textHandler gathers a data element's base64
 * text. The parent element and the last tileset, layer and object group in their arrays decide
 * where tiles, properties, images and polygons go, so each element depends on those before it.
 * Numeric attributes go through integer, which bounds them, and errors go through fail, after
 * which every callback returns at once and parseXMLFile reports failure. External tileset files
 * are parsed with this same object and state.
 */
#include "engine/tilemap_parallax_nodes/GXTMXXMLParser.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/support/base64.h"
#include "engine/support/zip_support/ZipUtils.h"
#include "engine/tilemap_parallax_nodes/GXTMXObjectGroup.h"

namespace gx {

namespace {

// The same three bits as the horizontal, vertical and diagonal flags in GXTMXLayer.h.
constexpr std::uint32_t kFlipBits = 0xE0000000u;
// The most tiles all layers of a map may have together: sixteen layers of
// 512 x 512, or one of 2048 x 2048, far beyond any map the game or the tour
// shows. Each tile costs its GID and, once shown, a share of a quad, so a
// few kilobytes of file claiming more would take gigabytes and minutes.
constexpr long long kMaxMapTiles = 1LL << 22;
// The inflater starts with at most this much room and grows as it needs, so
// that a layer's claimed size alone allocates nothing.
constexpr std::size_t kMaxInflateHint = 1 << 18;
// The largest value a 32-bit int holds; integer refuses anything above it.
constexpr long long kMaxInt = 2147483647;

// A missing attribute reads as a static empty string, so the returned reference stays valid after
// the lookup.
const std::string& attribute(const std::map<std::string, std::string>& attributes, const char* name)
{
    static const std::string empty;
    const auto found = attributes.find(name);
    return found == attributes.end() ? empty : found->second;
}

// Returns null for an empty array, so callers can tell a missing parent element from a present
// one.
template <typename T>
T* lastOf(GXArray* array)
{
    return array->count() == 0 ? nullptr : static_cast<T*>(array->lastObject());
}

GXString* text(const char* format, long long value)
{
    return GXString::createWithFormat(format, value);
}

}  // namespace

GXTMXTilesetInfo::GXTMXTilesetInfo() : m_uFirstGid(0), m_uSpacing(0), m_uMargin(0) {}

// Columns = (spacing + image width - 2 * margin) / (tile width + spacing), rounded down. A
// 256-wide image of 32 x 32 tiles with margin 1 and spacing 2 has 256 / 34 = 7 columns, so local
// id 9 is column 2, row 1, at (1 + 2 * 34, 1 + 34) = (69, 35).
GXRect GXTMXTilesetInfo::rectForGID(std::uint32_t gid)
{
    // Flag bits are removed before the first GID is subtracted; the GID passed in must be at or
    // above the tileset's first GID, as setupTiles checks.
    const std::uint32_t local = (gid & ~kFlipBits) - m_uFirstGid;
    const auto columns = static_cast<std::uint32_t>(
        (static_cast<float>(m_uSpacing) + (m_tImageSize.width - 2.0f * static_cast<float>(m_uMargin))) /
        (m_tTileSize.width + static_cast<float>(m_uSpacing)));
    // When the image holds no whole column, every tile is taken as row 0.
    const std::uint32_t column = columns == 0 ? local : local % columns;
    const std::uint32_t row = columns == 0 ? 0 : local / columns;
    return GXRect(static_cast<float>(m_uMargin) + static_cast<float>(column) * (m_tTileSize.width + m_uSpacing),
                  static_cast<float>(m_uMargin) + static_cast<float>(row) * (m_tTileSize.height + m_uSpacing),
                  m_tTileSize.width, m_tTileSize.height);
}

GXTMXLayerInfo::GXTMXLayerInfo()
    : m_pProperties(new GXDictionary()),
      m_pTiles(nullptr),
      m_bVisible(false),
      m_cOpacity(0),
      m_bOwnTiles(true),
      m_uMinGID(100000),
      m_uMaxGID(0)
{
}

GXTMXLayerInfo::~GXTMXLayerInfo()
{
    GX_SAFE_RELEASE(m_pProperties);
    // The layer info frees its GIDs unless a GXTMXLayer has taken them over and cleared this flag.
    if (m_bOwnTiles) {
        std::free(m_pTiles);
    }
}

GXDictionary* GXTMXLayerInfo::getProperties()
{
    return m_pProperties;
}

void GXTMXLayerInfo::setProperties(GXDictionary* properties)
{
    GX_SAFE_RETAIN(properties);
    GX_SAFE_RELEASE(m_pProperties);
    m_pProperties = properties;
}

// Zero while no data has been read, whatever the declared size.
std::size_t GXTMXLayerInfo::tileCount() const
{
    return m_pTiles ? static_cast<std::size_t>(m_tLayerSize.width) * static_cast<std::size_t>(m_tLayerSize.height) : 0;
}

GXTMXMapInfo::GXTMXMapInfo()
    : m_nOrientation(GXTMXOrientationOrtho),
      m_pLayers(nullptr),
      m_pTilesets(nullptr),
      m_pObjectGroups(nullptr),
      m_nParentElement(TMXPropertyNone),
      m_uParentGID(0),
      m_nLayerAttribs(TMXLayerAttribNone),
      m_bStoringCharacters(false),
      m_pProperties(nullptr),
      m_pTileProperties(nullptr),
      m_uCurrentFirstGID(0),
      m_bInExternalTileset(false),
      m_bLoadFailed(false),
      m_llMapTiles(0)
{
}

GXTMXMapInfo::~GXTMXMapInfo()
{
    GX_SAFE_RELEASE(m_pLayers);
    GX_SAFE_RELEASE(m_pTilesets);
    GX_SAFE_RELEASE(m_pObjectGroups);
    GX_SAFE_RELEASE(m_pProperties);
    GX_SAFE_RELEASE(m_pTileProperties);
}

GXTMXMapInfo* GXTMXMapInfo::formatWithTMXFile(const char* tmxFile)
{
    auto* info = new GXTMXMapInfo();
    if (!info->initWithTMXFile(tmxFile)) {
        delete info;
        return nullptr;
    }
    info->autorelease();
    return info;
}

bool GXTMXMapInfo::initWithTMXFile(const char* tmxFile)
{
    initInternal(tmxFile, nullptr);
    return parseXMLFile(m_sTMXFileName.c_str());
}

// Every container is replaced and every cursor reset before parsing starts; the tile property
// dictionary is created with new, so it is released first and not retained.
void GXTMXMapInfo::initInternal(const char* tmxFileName, const char* resourcePath)
{
    setLayers(GXArray::create());
    setTilesets(GXArray::create());
    setObjectGroups(GXArray::createWithCapacity(4));
    setProperties(GXDictionary::create());
    GX_SAFE_RELEASE(m_pTileProperties);
    m_pTileProperties = new GXDictionary();
    // besideMap cuts this full path at its last slash to find tileset files and images.
    m_sTMXFileName = GXFileUtils::sharedFileUtils()->fullPathForFilename(tmxFileName);
    if (resourcePath) {
        m_sResources = resourcePath;
    }
    m_nParentElement = TMXPropertyNone;
    m_nLayerAttribs = TMXLayerAttribNone;
    m_bStoringCharacters = false;
    m_uCurrentFirstGID = 0;
    m_llMapTiles = 0;
    m_sCurrentString.clear();
}

// A parse that succeeds at the XML level still fails if any callback called fail.
bool GXTMXMapInfo::parseXMLFile(const char* xmlFilename)
{
    GXSAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(this);
    return parser.parse(GXFileUtils::sharedFileUtils()->fullPathForFilename(xmlFilename).c_str()) && !m_bLoadFailed;
}

void GXTMXMapInfo::setLayers(GXArray* layers)
{
    GX_SAFE_RETAIN(layers);
    GX_SAFE_RELEASE(m_pLayers);
    m_pLayers = layers;
}

void GXTMXMapInfo::setTilesets(GXArray* tilesets)
{
    GX_SAFE_RETAIN(tilesets);
    GX_SAFE_RELEASE(m_pTilesets);
    m_pTilesets = tilesets;
}

void GXTMXMapInfo::setObjectGroups(GXArray* groups)
{
    GX_SAFE_RETAIN(groups);
    GX_SAFE_RELEASE(m_pObjectGroups);
    m_pObjectGroups = groups;
}

void GXTMXMapInfo::setProperties(GXDictionary* properties)
{
    GX_SAFE_RETAIN(properties);
    GX_SAFE_RELEASE(m_pProperties);
    m_pProperties = properties;
}

// Only the first failure is logged, and the message is cut to fit 512 bytes.
void GXTMXMapInfo::fail(const char* pszFormat, ...)
{
    if (m_bLoadFailed) {
        return;
    }
    m_bLoadFailed = true;
    char line[512];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(line, sizeof line, pszFormat, args);
    va_end(args);
    gxLog("gx: TMXFormat: %s", line);
}

// Parses base 10; a missing attribute or text that is not a number reads as 0, which passes
// wherever 0 is in range, and "12abc" reads as 12. A value out of range fails the load and returns
// 0, for example a spacing of 70000 against a bound of 65535.
long long GXTMXMapInfo::integer(const Attributes& attributes, const char* name, long long lowest, long long highest)
{
    const std::string& value = attribute(attributes, name);
    errno = 0;
    const long long number = std::strtoll(value.c_str(), nullptr, 10);
    if (errno == ERANGE || number < lowest || number > highest) {
        fail("%s \"%s\" is out of range", name, value.c_str());
        return 0;
    }
    return number;
}

// For a map at a/b/m.tmx, the name "t.png" becomes a/b/t.png; without a slash the resource path,
// if set, becomes the prefix.
std::string GXTMXMapInfo::besideMap(const std::string& name) const
{
    const std::string::size_type slash = m_sTMXFileName.rfind('/');
    if (slash != std::string::npos) {
        return m_sTMXFileName.substr(0, slash + 1) + name;
    }
    return m_sResources.empty() ? name : m_sResources + "/" + name;
}

// Attributes come as name and value pairs that end at a null name, and a null value is kept as
// empty; emplace keeps the first of two duplicate names.
void GXTMXMapInfo::startElement(void*, const char* name, const char** atts)
{
    if (m_bLoadFailed) {
        return;
    }
    Attributes attributes;
    for (int i = 0; atts && atts[i]; i += 2) {
        attributes.emplace(atts[i], atts[i + 1] ? atts[i + 1] : "");
    }
    const std::string element(name);
    if (element == "map") {
        startMap(attributes);
    } else if (element == "tileset") {
        startTileset(attributes);
    } else if (element == "tile") {
        auto* tileset = lastOf<GXTMXTilesetInfo>(m_pTilesets);
        if (!tileset) {
            fail("a tile outside any tileset");
            return;
        }
        // A tile's GID is its tileset's first GID plus its id; an empty dictionary is stored for
        // it so the property elements that follow have an owner.
        m_uParentGID = tileset->m_uFirstGid + static_cast<std::uint32_t>(integer(attributes, "id", 0, kMaxInt));
        m_pTileProperties->setObject(GXDictionary::create(), static_cast<intptr_t>(m_uParentGID));
        m_nParentElement = TMXPropertyTile;
    } else if (element == "layer") {
        startLayer(attributes);
    } else if (element == "objectgroup") {
        // The group's x and y are in tiles and become a pixel offset, so x 2 with 32-wide tiles
        // gives 64; the map element must come first for the tile size to be known.
        auto* group = new GXTMXObjectGroup();
        group->setGroupName(attribute(attributes, "name"));
        group->setPositionOffset(
            GXPoint(static_cast<float>(integer(attributes, "x", -kMaxInt, kMaxInt)) * m_tTileSize.width,
                    static_cast<float>(integer(attributes, "y", -kMaxInt, kMaxInt)) * m_tTileSize.height));
        m_pObjectGroups->addObject(group);
        group->release();
        m_nParentElement = TMXPropertyObjectGroup;
    } else if (element == "image") {
        auto* tileset = lastOf<GXTMXTilesetInfo>(m_pTilesets);
        if (!tileset) {
            fail("an image outside any tileset");
            return;
        }
        tileset->m_sSourceImage = besideMap(attribute(attributes, "source"));
    } else if (element == "data") {
        startData(attributes);
    } else if (element == "object") {
        startObject(attributes);
    } else if (element == "polygon") {
        startPolygon(attributes);
    } else if (element == "property") {
        startProperty(attributes);
    }
}

// An unknown version is only logged, and an unknown orientation keeps the current one, which
// starts as orthogonal.
void GXTMXMapInfo::startMap(const Attributes& attributes)
{
    const std::string& version = attribute(attributes, "version");
    if (version != "1.0") {
        gxLog("gx: TMXFormat: Unsupported TMX version: %s", version.c_str());
    }
    const std::string& orientation = attribute(attributes, "orientation");
    if (orientation == "orthogonal") {
        m_nOrientation = GXTMXOrientationOrtho;
    } else if (orientation == "isometric") {
        m_nOrientation = GXTMXOrientationIso;
    } else if (orientation == "hexagonal") {
        m_nOrientation = GXTMXOrientationHex;
    } else {
        gxLog("gx: TMXFomat: Unsupported orientation: %d", m_nOrientation);
    }
    // The range starts at 0, so a missing width or height reads as 0 without failing.
    m_tMapSize = GXSize(static_cast<float>(integer(attributes, "width", 0, kMaxInt)),
                        static_cast<float>(integer(attributes, "height", 0, kMaxInt)));
    m_tTileSize = GXSize(static_cast<float>(integer(attributes, "tilewidth", 0, kMaxInt)),
                         static_cast<float>(integer(attributes, "tileheight", 0, kMaxInt)));
    m_nParentElement = TMXPropertyMap;
}

// A tileset with a source is read from its own file, whose tileset element comes back here without
// a source. m_uCurrentFirstGID carries the outer firstgid across, and when it is non-zero it wins
// over the inner one.
void GXTMXMapInfo::startTileset(const Attributes& attributes)
{
    const std::string& source = attribute(attributes, "source");
    if (!source.empty()) {
        // A tileset file is read with this same state; one naming another
        // (or itself) would be followed without end.
        if (m_bInExternalTileset) {
            fail("the tileset file names another tileset file, %s", source.c_str());
            return;
        }
        const std::string path = GXFileUtils::sharedFileUtils()->fullPathForFilename(besideMap(source).c_str());
        m_uCurrentFirstGID = static_cast<std::uint32_t>(integer(attributes, "firstgid", 0, kMaxInt));
        m_bInExternalTileset = true;
        const bool parsed = parseXMLFile(path.c_str());
        // The flag is cleared whatever the result, so a later tileset in the map may name a file
        // again.
        m_bInExternalTileset = false;
        if (!parsed) {
            fail("the tileset file %s does not load", source.c_str());
        }
        return;
    }
    auto* tileset = new GXTMXTilesetInfo();
    tileset->m_sName = attribute(attributes, "name");
    const auto firstGid = static_cast<std::uint32_t>(integer(attributes, "firstgid", 0, kMaxInt));
    // Clearing it here means only the first tileset in the external file takes the outer firstgid.
    if (m_uCurrentFirstGID != 0) {
        tileset->m_uFirstGid = m_uCurrentFirstGID;
        m_uCurrentFirstGID = 0;
    } else {
        tileset->m_uFirstGid = firstGid;
    }
    tileset->m_uSpacing = static_cast<std::uint32_t>(integer(attributes, "spacing", 0, 65535));
    tileset->m_uMargin = static_cast<std::uint32_t>(integer(attributes, "margin", 0, 65535));
    tileset->m_tTileSize = GXSize(static_cast<float>(integer(attributes, "tilewidth", 0, 65535)),
                                  static_cast<float>(integer(attributes, "tileheight", 0, 65535)));
    // The tileset is added even when the size check below fails, since fail makes every later
    // callback return.
    m_pTilesets->addObject(tileset);
    tileset->release();
    // A tile of no size has no place in the image.
    if (tileset->m_tTileSize.width == 0 || tileset->m_tTileSize.height == 0) {
        fail("tileset '%s' has tiles of size 0", tileset->m_sName.c_str());
    }
}

// m_llMapTiles sums the cells of all layers; with the 1 << 22 cap, sixteen 512 x 512 layers fit
// exactly and a seventeenth fails.
void GXTMXMapInfo::startLayer(const Attributes& attributes)
{
    auto* layer = new GXTMXLayerInfo();
    layer->m_sName = attribute(attributes, "name");
    const long long width = integer(attributes, "width", 0, kMaxInt);
    const long long height = integer(attributes, "height", 0, kMaxInt);
    layer->m_tLayerSize = GXSize(static_cast<float>(width), static_cast<float>(height));
    // Only the text "0" hides a layer; a missing attribute leaves it visible.
    layer->m_bVisible = attribute(attributes, "visible") != "0";
    const std::string& opacity = attribute(attributes, "opacity");
    if (opacity.empty()) {
        layer->m_cOpacity = 255;
    } else {
        // An opacity of 0.5 gives 127.5, which is cut to 127.
        const double scaled = std::atof(opacity.c_str()) * 255.0;
        // Kept to its low 8 bits; a value no int holds is folded to 0.
        layer->m_cOpacity =
            scaled > -2147483648.0 && scaled < 2147483648.0 ? static_cast<std::uint8_t>(static_cast<int>(scaled)) : 0;
    }
    layer->m_tOffset = GXPoint(static_cast<float>(integer(attributes, "x", -kMaxInt, kMaxInt)),
                               static_cast<float>(integer(attributes, "y", -kMaxInt, kMaxInt)));
    m_pLayers->addObject(layer);
    layer->release();
    m_nParentElement = TMXPropertyLayer;
    if (width <= 0 || height <= 0) {
        fail("layer '%s' of %lld x %lld tiles", layer->m_sName.c_str(), width, height);
    } else if (width * height > kMaxMapTiles - m_llMapTiles) {
        fail("layer '%s' of %lld x %lld tiles takes the map's layers past %lld tiles", layer->m_sName.c_str(), width,
             height, kMaxMapTiles);
    } else {
        m_llMapTiles += width * height;
    }
}

// Only base64 data is accepted, plain or compressed with gzip or zlib; any other encoding,
// including none, fails.
void GXTMXMapInfo::startData(const Attributes& attributes)
{
    if (!lastOf<GXTMXLayerInfo>(m_pLayers)) {
        fail("tile data outside any layer");
        return;
    }
    // Each data element says its own encoding: a layer's choice never carries
    // over to the next.
    m_nLayerAttribs = TMXLayerAttribNone;
    if (attribute(attributes, "encoding") == "base64") {
        m_nLayerAttribs |= TMXLayerAttribBase64;
        // Text is gathered by textHandler from here until endData.
        m_bStoringCharacters = true;
        m_sCurrentString.clear();
        const std::string& compression = attribute(attributes, "compression");
        if (compression == "gzip") {
            m_nLayerAttribs |= TMXLayerAttribGzip;
        } else if (compression == "zlib") {
            m_nLayerAttribs |= TMXLayerAttribZlib;
        } else if (!compression.empty()) {
            fail("TMX: unsupported compression method");
            return;
        }
    }
    if (m_nLayerAttribs == TMXLayerAttribNone) {
        fail("TMX tile map: Only base64 and/or gzip/zlib maps are supported");
    }
}

// The text attributes are stored as given, and x and y get the group's pixel offset added. In a
// map 10 tiles of 32 high (320 px), an object at y 100 with height 20 gets y 320 - 100 - 20 = 200.
void GXTMXMapInfo::startObject(const Attributes& attributes)
{
    auto* group = lastOf<GXTMXObjectGroup>(m_pObjectGroups);
    if (!group) {
        fail("an object outside any object group");
        return;
    }
    GXDictionary* object = GXDictionary::create();
    for (const char* key : {"name", "type", "width", "height", "gid"}) {
        object->setObject(GXString::create(attribute(attributes, key)), key);
    }
    const GXPoint offset = group->getPositionOffset();
    const long long x = integer(attributes, "x", -kMaxInt, kMaxInt) + static_cast<long long>(offset.x);
    const long long y = integer(attributes, "y", -kMaxInt, kMaxInt) + static_cast<long long>(offset.y);
    const long long height = integer(attributes, "height", -kMaxInt, kMaxInt);
    // Bottom-up, measured to the object's bottom edge.
    const auto mapHeight = static_cast<long long>(m_tMapSize.height) * static_cast<long long>(m_tTileSize.height);
    object->setObject(text("%lld", x), "x");
    object->setObject(text("%lld", mapHeight - y - height), "y");
    group->getObjects()->addObject(object);
    m_nParentElement = TMXPropertyObject;
}

// Points "0,0 10,-5" become dictionaries with x and y, each shifted by the group offset, and a
// pair with no comma gets only x. The list goes on the last object of the last group.
void GXTMXMapInfo::startPolygon(const Attributes& attributes)
{
    auto* group = lastOf<GXTMXObjectGroup>(m_pObjectGroups);
    GXDictionary* object = group ? lastOf<GXDictionary>(group->getObjects()) : nullptr;
    if (!object) {
        fail("a polygon outside any object");
        return;
    }
    const GXPoint offset = group->getPositionOffset();
    GXArray* points = GXArray::create();
    std::istringstream pairs(attribute(attributes, "points"));
    std::string pair;
    while (pairs >> pair) {
        GXDictionary* point = GXDictionary::create();
        const std::string::size_type comma = pair.find(',');
        point->setObject(text("%lld", std::atoll(pair.substr(0, comma).c_str()) + static_cast<long long>(offset.x)),
                         "x");
        if (comma != std::string::npos) {
            point->setObject(
                text("%lld", std::atoll(pair.substr(comma + 1).c_str()) + static_cast<long long>(offset.y)), "y");
        }
        points->addObject(point);
    }
    object->setObject(points, "points");
}

// The owner is chosen by the current parent element: the map, the last layer, the last group, the
// last object of the last group, or the tile named by the latest tile element. With no parent, the
// property is logged and dropped.
void GXTMXMapInfo::startProperty(const Attributes& attributes)
{
    const std::string& name = attribute(attributes, "name");
    const std::string& value = attribute(attributes, "value");
    GXDictionary* owner = nullptr;
    switch (m_nParentElement) {
    case TMXPropertyMap:
        owner = m_pProperties;
        break;
    case TMXPropertyLayer:
        owner = lastOf<GXTMXLayerInfo>(m_pLayers)->getProperties();
        break;
    case TMXPropertyObjectGroup:
        owner = lastOf<GXTMXObjectGroup>(m_pObjectGroups)->getProperties();
        break;
    case TMXPropertyObject:
        owner = lastOf<GXDictionary>(lastOf<GXTMXObjectGroup>(m_pObjectGroups)->getObjects());
        break;
    case TMXPropertyTile:
        owner = static_cast<GXDictionary*>(m_pTileProperties->objectForKey(static_cast<intptr_t>(m_uParentGID)));
        break;
    default:
        break;
    }
    if (!owner) {
        gxLog("TMX tile map: Parent element is unsupported. Cannot add property named '%s' with value '%s'",
              name.c_str(), value.c_str());
        return;
    }
    // A dictionary has no place for a nameless entry.
    if (name.empty()) {
        gxLog("gx: TMXFormat: a property without a name, with value '%s', is dropped", value.c_str());
        return;
    }
    owner->setObject(GXString::create(value), name);
}

// Closing a map, layer, objectgroup or object ends its property scope; a tile element is not in
// that list, so its scope lasts until another element sets a new parent.
void GXTMXMapInfo::endElement(void*, const char* name)
{
    if (m_bLoadFailed) {
        return;
    }
    const std::string element(name);
    // m_nLayerAttribs was set by the matching startData, and only base64 data has text to decode.
    if (element == "data" && (m_nLayerAttribs & TMXLayerAttribBase64)) {
        endData();
    } else if (element == "map" || element == "layer" || element == "objectgroup" || element == "object") {
        m_nParentElement = TMXPropertyNone;
    }
}

// Decodes the gathered base64, inflates it if compressed, and requires exactly width * height
// 32-bit GIDs, so a 10 x 10 layer needs 400 bytes. Failures here are logged but do not call fail,
// so the layer keeps no GIDs and is later built empty.
void GXTMXMapInfo::endData()
{
    m_bStoringCharacters = false;
    auto* layer = lastOf<GXTMXLayerInfo>(m_pLayers);
    unsigned char* decodedBytes = nullptr;
    const unsigned int decodedLength = base64Decode(reinterpret_cast<const unsigned char*>(m_sCurrentString.data()),
                                                    static_cast<unsigned int>(m_sCurrentString.size()), &decodedBytes);
    // The decoded buffer is held by unique_ptr and released on every return path.
    std::unique_ptr<unsigned char[]> decoded(decodedBytes);
    if (!decoded) {
        gxLog("gx: TiledMap: decode data error");
        return;
    }
    m_sCurrentString.clear();
    const std::size_t expected = static_cast<std::size_t>(layer->m_tLayerSize.width) *
                                 static_cast<std::size_t>(layer->m_tLayerSize.height) * sizeof(std::uint32_t);
    unsigned char* tiles = nullptr;
    std::size_t length = 0;
    if (m_nLayerAttribs & (TMXLayerAttribGzip | TMXLayerAttribZlib)) {
        // The layer's size is known before inflating: a stream that holds
        // more than that is refused as soon as it shows it.
        const std::string what = "the tile data of layer '" + layer->m_sName + "'";
        // A 512 x 512 layer expects 1 MiB, so inflating starts with 256 KiB of room and is refused
        // past 1 MiB.
        const int inflated = ZipUtils::gxInflateMemoryWithLimit(
            decoded.get(), decodedLength, &tiles, static_cast<unsigned int>(std::min(expected, kMaxInflateHint)),
            static_cast<unsigned int>(expected), what.c_str());
        if (!tiles) {
            gxLog("gx: TiledMap: inflate data error");
            return;
        }
        length = static_cast<std::size_t>(inflated);
    } else {
        // Allocating 1 byte for empty data keeps tiles non-null, so a zero-length layer still
        // reaches the size check.
        tiles = static_cast<unsigned char*>(std::malloc(decodedLength ? decodedLength : 1));
        if (!tiles) {
            gxLog("gx: TiledMap: decode data error");
            return;
        }
        std::memcpy(tiles, decoded.get(), decodedLength);
        length = decodedLength;
    }
    // Anything but one GID a cell would be read short or ignored in part.
    if (length != expected) {
        gxLog("gx: TiledMap: layer '%s' has %zu bytes of tiles, not %zu", layer->m_sName.c_str(), length, expected);
        std::free(tiles);
        return;
    }
    // GIDs are rebuilt in place as little-endian 32-bit values, so bytes 01 00 00 80 read as
    // 0x80000001 on any host; each 4-byte group is read before it is overwritten.
    std::uint32_t* gids = reinterpret_cast<std::uint32_t*>(tiles);
    for (std::size_t i = 0; i < expected / 4; ++i) {
        const unsigned char* b = tiles + i * 4;
        gids[i] =
            std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    }
    // A layer with two data elements keeps the GIDs of the last one.
    std::free(layer->m_pTiles);
    layer->m_pTiles = gids;
}

// Text may arrive in several pieces, so it is appended; outside a data element it is ignored.
void GXTMXMapInfo::textHandler(void*, const char* ch, int len)
{
    if (m_bStoringCharacters && len > 0) {
        m_sCurrentString.append(ch, static_cast<std::size_t>(len));
    }
}

}  // namespace gx
