#pragma once

#include <set>
#include <string>

#include "engine/foundation/GXObject.h"

namespace gx {

class GXDictionary;
class GXSpriteFrame;
class GXTexture2D;

// The engine-wide registry of sprite frames by name, filled from sprite-sheet
// property lists (formats 0 to 3, format 3 with aliases). A sheet is read once
// until it is removed; a frame name already cached keeps its first frame.
// Main thread only.
class GXSpriteFrameCache : public GXObject {
public:
    GXSpriteFrameCache();
    ~GXSpriteFrameCache() override;

    static GXSpriteFrameCache* sharedSpriteFrameCache();
    static void purgeSharedSpriteFrameCache();

    bool init();

    // The texture named by the sheet's metadata, relative to the sheet, or
    // else the sheet's name with ".png" in place of its extension.
    void addSpriteFramesWithFile(const char* pszPlist);
    void addSpriteFramesWithFile(const char* plist, const char* textureFileName);
    void addSpriteFramesWithFile(const char* pszPlist, GXTexture2D* pobTexture);
    void addSpriteFramesWithDictionary(GXDictionary* pobDictionary, GXTexture2D* pobTexture);

    // Not retained for the caller; null for a name that is neither a frame
    // nor an alias, or an alias whose frame is gone (logged).
    GXSpriteFrame* spriteFrameByName(const char* pszName);

    void removeSpriteFrameByName(const char* pszName);
    void removeSpriteFramesFromFile(const char* plist);
    void removeSpriteFramesFromDictionary(GXDictionary* dictionary);

protected:
    GXDictionary* m_pSpriteFrames;
    GXDictionary* m_pSpriteFramesAliases;
    std::set<std::string> m_pLoadedFileNames;

private:
    // The sheet as a dictionary the caller owns, or null after logging why.
    static GXDictionary* readSheet(const char* pszPlist);
    // False, adding nothing, for a sheet format this cache cannot read.
    bool addFramesFromSheet(GXDictionary* pobDictionary, GXTexture2D* pobTexture);
};

}  // namespace gx
