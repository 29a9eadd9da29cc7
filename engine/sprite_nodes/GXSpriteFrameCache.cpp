/*
 * Keeps an engine-wide registry of sprite frames by name. Sheets are read from property-list files
 * into dictionaries, and each frame entry is parsed according to the sheet's metadata format into
 * a pixel rectangle, rotation flag, offset and untrimmed size, checked for sane numbers and stored
 * under its name. Format 3 entries may list aliases, kept in a second dictionary that maps each
 * alias to a frame name, which lookups and removals resolve. A set of sheet names marks sheets
 * already loaded so that a repeated load is skipped. The shared instance is created on first use
 * and released by the purge.
 */
#include "engine/sprite_nodes/GXSpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXGeometryStrings.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureCache.h"

namespace gx {

namespace {

// Created by the first sharedSpriteFrameCache call and released and nulled by the purge; a later
// call then builds a fresh, empty cache.
GXSpriteFrameCache* s_pSharedSpriteFrameCache = nullptr;

const char* const kAddOperation = "addSpriteFramesWithDictionary";

// The dynamic cast yields null for a value that is not a dictionary, so callers can test the
// result.
GXDictionary* dictionaryForKey(GXDictionary* pDictionary, const char* pszKey)
{
    return dynamic_cast<GXDictionary*>(pDictionary->objectForKey(pszKey));
}

float floatForKey(GXDictionary* pDictionary, const char* pszKey)
{
    return pDictionary->stringForKey(pszKey)->floatValue();
}

// No texture is wider or taller than this many pixels, so no frame inside
// one reaches further.
constexpr float kMaxFrameCoordinate = 65536.0f;

// Every number of a frame is finite and within the largest texture: a NaN,
// infinite or huge one is a broken sheet, not a picture to draw.
bool isSaneFrame(const GXRect& rect, const GXPoint& offset, const GXSize& originalSize)
{
    // With no texture wider than 65536 pixels, an origin x of 70000 or a NaN height fails, and a
    // single bad value rejects the whole frame; fabs lets negative values down to -65536 pass, as
    // offsets may be negative.
    const float values[] = {rect.origin.x, rect.origin.y, rect.size.width,    rect.size.height,
                            offset.x,      offset.y,      originalSize.width, originalSize.height};
    return std::all_of(std::begin(values), std::end(values),
                       [](float value) { return std::isfinite(value) && std::fabs(value) <= kMaxFrameCoordinate; });
}

const char* textForKey(GXDictionary* pDictionary, const char* pszKey)
{
    return pDictionary->stringForKey(pszKey)->getCString();
}

// The sheet name with its extension (from the last "." of the file name, not
// of a folder) replaced by ".png"; a name without one gets ".png" appended.
std::string textureNameForSheet(const std::string& sheet)
{
    // For "ui/sheet.plist" the dot at 8 comes after the slash at 2, giving "ui/sheet.png"; for
    // "ui.v2/sheet" the only dot comes before the slash, giving "ui.v2/sheet.png".
    const size_t slash = sheet.find_last_of('/');
    const size_t dot = sheet.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return sheet + ".png";
    }
    return sheet.substr(0, dot) + ".png";
}

}  // namespace

GXSpriteFrameCache::GXSpriteFrameCache() : m_pSpriteFrames(nullptr), m_pSpriteFramesAliases(nullptr) {}

GXSpriteFrameCache::~GXSpriteFrameCache()
{
    GX_SAFE_RELEASE(m_pSpriteFrames);
    GX_SAFE_RELEASE(m_pSpriteFramesAliases);
}

GXSpriteFrameCache* GXSpriteFrameCache::sharedSpriteFrameCache()
{
    if (!s_pSharedSpriteFrameCache) {
        s_pSharedSpriteFrameCache = new GXSpriteFrameCache();
        // init allocates both dictionaries the lookups below rely on, so the instance is
        // initialised before it is first handed out.
        s_pSharedSpriteFrameCache->init();
    }
    return s_pSharedSpriteFrameCache;
}

void GXSpriteFrameCache::purgeSharedSpriteFrameCache()
{
    GX_SAFE_RELEASE_NULL(s_pSharedSpriteFrameCache);
}

bool GXSpriteFrameCache::init()
{
    m_pSpriteFrames = new GXDictionary();
    m_pSpriteFramesAliases = new GXDictionary();
    m_pLoadedFileNames.clear();
    return true;
}

void GXSpriteFrameCache::addSpriteFramesWithDictionary(GXDictionary* pobDictionary, GXTexture2D* pobTexture)
{
    addFramesFromSheet(pobDictionary, pobTexture);
}

bool GXSpriteFrameCache::addFramesFromSheet(GXDictionary* pobDictionary, GXTexture2D* pobTexture)
{
    GXDictionary* metadataDict = dictionaryForKey(pobDictionary, "metadata");
    GXDictionary* framesDict = dictionaryForKey(pobDictionary, "frames");
    // A sheet without metadata is read as format 0.
    const int format = metadataDict ? metadataDict->stringForKey("format")->intValue() : 0;
    // A sheet of an unknown format is a data file this build cannot read, not
    // a program error: it adds nothing.
    if (static_cast<unsigned int>(format) > 3) {
        gxLog(
            "gx: GXSpriteFrameCache: format %d is not supported for GXSpriteFrameCache "
            "addSpriteFramesWithDictionary:textureFilename:",
            format);
        return false;
    }
    // A sheet of a valid format with no frames adds nothing, yet returns true and so is recorded
    // as loaded.
    if (!framesDict) {
        return true;
    }

    GXDictElement* pElement = nullptr;
    GXDICT_FOREACH(framesDict, pElement)
    {
        const std::string spriteFrameName = pElement->getStrKey();
        // A name already cached keeps its first frame; this sheet's entry for it, and any aliases
        // the entry lists, are ignored.
        if (m_pSpriteFrames->objectForKey(spriteFrameName)) {
            continue;
        }
        auto* frameDict = dynamic_cast<GXDictionary*>(pElement->getObject());
        if (!frameDict) {
            gxLog("gx: GXSpriteFrameCache: frame '%s' is not a dictionary; skipped", spriteFrameName.c_str());
            continue;
        }

        GXRect rect;
        GXArray* aliases = nullptr;
        bool rotated = false;
        GXPoint offset;
        GXSize originalSize;
        // Format 0 gives each number under its own key; formats 1 and 2 give the rect, offset and
        // source size as strings parsed by the geometry-string helpers; format 3 gives the size
        // apart from the texture position and may list aliases.
        if (format == 0) {
            rect = GXRect(floatForKey(frameDict, "x"), floatForKey(frameDict, "y"), floatForKey(frameDict, "width"),
                          floatForKey(frameDict, "height"));
            offset = GXPoint(floatForKey(frameDict, "offsetX"), floatForKey(frameDict, "offsetY"));
            const int originalWidth = frameDict->stringForKey("originalWidth")->intValue();
            const int originalHeight = frameDict->stringForKey("originalHeight")->intValue();
            // A width or height of 0 leaves the untrimmed size empty, which the warning reports;
            // the frame is still added.
            if (originalWidth == 0 || originalHeight == 0) {
                gxLog("%s : %s", kAddOperation,
                      "gx: WARNING: originalWidth/Height not found on the GXSpriteFrame. AnchorPoint won't work as "
                      "expected. Regenrate the .plist");
            }
            // abs makes a negative stored size positive, so -64 becomes 64.
            originalSize =
                GXSize(static_cast<float>(std::abs(originalWidth)), static_cast<float>(std::abs(originalHeight)));
        } else if (format == 1 || format == 2) {
            rect = GXRectFromString(textForKey(frameDict, "frame"));
            // Format 1 has no rotation key, so its frames are never rotated.
            rotated = format == 2 && frameDict->stringForKey("rotated")->boolValue();
            offset = GXPointFromString(textForKey(frameDict, "offset"));
            originalSize = GXSizeFromString(textForKey(frameDict, "sourceSize"));
        } else {
            const GXSize spriteSize = GXSizeFromString(textForKey(frameDict, "spriteSize"));
            offset = GXPointFromString(textForKey(frameDict, "spriteOffset"));
            originalSize = GXSizeFromString(textForKey(frameDict, "spriteSourceSize"));
            const GXRect textureRect = GXRectFromString(textForKey(frameDict, "textureRect"));
            rotated = frameDict->stringForKey("textureRotated")->boolValue();
            // The rect takes its position from textureRect but its size from spriteSize.
            rect = GXRect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height);
            aliases = dynamic_cast<GXArray*>(frameDict->objectForKey("aliases"));
        }
        // Checked before any alias is stored, so a rejected frame leaves no alias naming it.
        if (!isSaneFrame(rect, offset, originalSize)) {
            gxLog(
                "gx: GXSpriteFrameCache: frame '%s' has a rectangle, offset or size that is not a finite number of "
                "pixels within %g; skipped",
                spriteFrameName.c_str(), kMaxFrameCoordinate);
            continue;
        }
        if (aliases) {
            // One string holding the frame name is stored for every alias of this frame; the
            // reference taken by new is released once the loop is done.
            auto* frameKey = new GXString(spriteFrameName);
            GXObject* pObject = nullptr;
            GXARRAY_FOREACH(aliases, pObject)
            {
                auto* alias = dynamic_cast<GXString*>(pObject);
                if (!alias) {
                    // The first entry that is not a string ends this frame's alias list; aliases
                    // stored before it stay.
                    break;
                }
                const std::string oneAlias = alias->getCString();
                // A duplicate alias only draws a warning; setObject below then points it at this
                // frame instead of the earlier one.
                if (m_pSpriteFramesAliases->objectForKey(oneAlias)) {
                    GXString* warning = GXString::createWithFormat("gx: WARNING: an alias with name %s already exists",
                                                                   oneAlias.c_str());
                    gxLog("%s : %s", kAddOperation, warning->getCString());
                }
                m_pSpriteFramesAliases->setObject(frameKey, oneAlias);
            }
            frameKey->release();
        }

        auto* spriteFrame = new GXSpriteFrame();
        spriteFrame->initWithTexture(pobTexture, rect, rotated, offset, originalSize);
        m_pSpriteFrames->setObject(spriteFrame, spriteFrameName);
        spriteFrame->release();
    }
    return true;
}

GXDictionary* GXSpriteFrameCache::readSheet(const char* pszPlist)
{
    const std::string fullPath = GXFileUtils::sharedFileUtils()->fullPathForFilename(pszPlist);
    // newWithContentsOfFile gives the caller a reference of its own, which each caller here
    // releases after parsing.
    GXDictionary* dict = GXDictionary::newWithContentsOfFile(fullPath.c_str());
    if (!dict) {
        gxLog("gx: GXSpriteFrameCache: sheet %s is missing or not a dictionary", pszPlist);
    }
    return dict;
}

void GXSpriteFrameCache::addSpriteFramesWithFile(const char* pszPlist, GXTexture2D* pobTexture)
{
    // Keyed on the name exactly as passed, not on the resolved full path.
    if (m_pLoadedFileNames.count(pszPlist)) {
        return;
    }
    GXDictionary* dict = readSheet(pszPlist);
    if (!dict) {
        return;
    }
    // A sheet of an unsupported format is not recorded, so a later load reads it again.
    if (addFramesFromSheet(dict, pobTexture)) {
        m_pLoadedFileNames.insert(pszPlist);
    }
    dict->release();
}

void GXSpriteFrameCache::addSpriteFramesWithFile(const char* plist, const char* textureFileName)
{
    GXAssert(textureFileName, "texture name should not be null");
    // The texture is loaded before the called overload checks the loaded set, so an already loaded
    // sheet still has its texture fetched through the cache.
    GXTexture2D* texture = GXTextureCache::sharedTextureCache()->addImage(textureFileName);
    if (texture) {
        addSpriteFramesWithFile(plist, texture);
    } else {
        gxLog("gx: GXSpriteFrameCache: couldn't load texture file. File not found %s", textureFileName);
    }
}

void GXSpriteFrameCache::addSpriteFramesWithFile(const char* pszPlist)
{
    GXAssert(pszPlist, "plist filename should not be NULL");
    if (m_pLoadedFileNames.count(pszPlist)) {
        return;
    }
    GXDictionary* dict = readSheet(pszPlist);
    if (!dict) {
        return;
    }

    std::string texturePath;
    GXDictionary* metadataDict = dictionaryForKey(dict, "metadata");
    if (metadataDict) {
        texturePath = metadataDict->stringForKey("textureFileName")->getCString();
    }
    if (!texturePath.empty()) {
        // The metadata's texture name is relative to the sheet and is resolved against the sheet's
        // path.
        texturePath = GXFileUtils::sharedFileUtils()->fullPathFromRelativeFile(texturePath.c_str(), pszPlist);
    } else {
        texturePath = textureNameForSheet(pszPlist);
        gxLogDetail("gx: GXSpriteFrameCache: Trying to use file %s as texture", texturePath.c_str());
    }

    GXTexture2D* pTexture = GXTextureCache::sharedTextureCache()->addImage(texturePath.c_str());
    if (pTexture) {
        if (addFramesFromSheet(dict, pTexture)) {
            m_pLoadedFileNames.insert(pszPlist);
        }
    } else {
        gxLog("gx: GXSpriteFrameCache: Couldn't load texture");
    }
    dict->release();
}

GXSpriteFrame* GXSpriteFrameCache::spriteFrameByName(const char* pszName)
{
    if (!pszName) {
        return nullptr;
    }
    // A frame name takes precedence over an alias spelled the same way.
    auto* frame = static_cast<GXSpriteFrame*>(m_pSpriteFrames->objectForKey(pszName));
    if (frame) {
        return frame;
    }
    // An alias maps to a GXString holding the frame name, whose m_sString drives the second
    // lookup.
    auto* key = dynamic_cast<GXString*>(m_pSpriteFramesAliases->objectForKey(pszName));
    if (!key) {
        return nullptr;
    }
    frame = static_cast<GXSpriteFrame*>(m_pSpriteFrames->objectForKey(key->m_sString));
    if (!frame) {
        gxLog("gx: GXSpriteFrameCache: Frame '%s' not found", pszName);
    }
    return frame;
}

void GXSpriteFrameCache::removeSpriteFrameByName(const char* pszName)
{
    if (!pszName) {
        return;
    }
    // An alias goes with the frame it named, so that it does not dangle.
    auto* key = dynamic_cast<GXString*>(m_pSpriteFramesAliases->objectForKey(pszName));
    if (key) {
        m_pSpriteFrames->removeObjectForKey(key->m_sString);
        m_pSpriteFramesAliases->removeObjectForKey(pszName);
    } else {
        m_pSpriteFrames->removeObjectForKey(pszName);
    }
    // The sheet a frame came from is not recorded: every sheet is read again
    // on its next load, which skips the frames still cached.
    m_pLoadedFileNames.clear();
}

void GXSpriteFrameCache::removeSpriteFramesFromFile(const char* plist)
{
    // Forgotten before the read, so the sheet can be loaded again even when it cannot be read
    // here.
    m_pLoadedFileNames.erase(plist);
    GXDictionary* dict = readSheet(plist);
    if (!dict) {
        return;
    }
    removeSpriteFramesFromDictionary(dict);
    dict->release();
}

void GXSpriteFrameCache::removeSpriteFramesFromDictionary(GXDictionary* dictionary)
{
    GXDictionary* framesDict = dictionaryForKey(dictionary, "frames");
    if (!framesDict) {
        return;
    }
    GXArray* keysToRemove = GXArray::create();
    GXDictElement* pElement = nullptr;
    GXDICT_FOREACH(framesDict, pElement)
    {
        // Only names that are currently cached are collected, then removed in one call; the alias
        // dictionary is not touched here.
        if (m_pSpriteFrames->objectForKey(pElement->getStrKey())) {
            keysToRemove->addObject(GXString::create(pElement->getStrKey()));
        }
    }
    m_pSpriteFrames->removeObjectsForKeys(keysToRemove);
}

}  // namespace gx
