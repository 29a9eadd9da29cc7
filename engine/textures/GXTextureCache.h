#pragma once

#include <functional>
#include <set>
#include <string>

#include "engine/foundation/GXObject.h"

namespace gx {

class GXDictionary;
class GXImage;
class GXTexture2D;

// The single registry of loaded textures, keyed by the full path of the file
// they came from, so that everything naming the same image shares one GL
// texture. The cache owns one reference to each texture it holds; callers that
// keep a texture retain it. Main thread only, synchronous.
class GXTextureCache : public GXObject {
public:
    GXTextureCache();
    ~GXTextureCache() override;

    static GXTextureCache* sharedTextureCache();
    static void purgeSharedTextureCache();

    // The cached or newly loaded texture for the file, or null. The loader is
    // chosen by what the lower-cased full path contains: ".pvr", ".pkm",
    // ".png", ".jpg"/".jpeg", ".tif"/".tiff", ".webp", in that order.
    GXTexture2D* addImage(const char* path);
    GXTexture2D* addPVRImage(const char* path);
    GXTexture2D* addETCImage(const char* path);
    // With a key: cached under the key's full path. Without one: a new texture
    // the caller owns, not cached.
    GXTexture2D* addUIImage(GXImage* image, const char* key);

    GXTexture2D* textureForKey(const char* key);
    void removeTextureForKey(const char* textureKeyName);
    // Drops every texture that only the cache still holds, except those kept
    // while unused.
    void removeUnusedTextures();
    // The file's texture, once loaded, stays through removeUnusedTextures until
    // the cache goes: for a picture that comes back often, which would cost a
    // decode each time. removeTextureForKey still drops it.
    void keepWhileUnused(const char* path);
    bool isKeptWhileUnused(const char* path) const;
    // Short of memory: what was kept while unused goes with the next sweep.
    void forgetKeptWhileUnused();

private:
    // The texture cached under the key, else a new one made by init, cached
    // and autoreleased; null when init fails.
    GXTexture2D* addNewTexture(const std::string& key, const std::function<bool(GXTexture2D*)>& init);
    GXTexture2D* addCompressedImage(const char* path, bool (GXTexture2D::*init)(const char*),
                                    const char* failureFormat);

    GXDictionary* m_pTextures;
    std::set<std::string> m_keptWhileUnused;  // full paths
};

}  // namespace gx
