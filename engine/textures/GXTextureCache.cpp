/*
 * Holds one process-wide cache that maps keys, usually full file paths, to textures, so each file
 * is decoded and uploaded at most once. addImage resolves the path, returns a cached hit, and
 * otherwise routes PVR and ETC files to their own loaders or decodes the image with a decoder
 * picked from the name. Compressed files and caller-supplied images go through addNewTexture,
 * which stores a texture only when its init succeeds. removeUnusedTextures drops each texture that
 * only the cache still references, unless its path was marked with keepWhileUnused.
 */
#include "engine/textures/GXTextureCache.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/GXConfiguration.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/GXImage.h"
#include "engine/textures/GXTexture2D.h"

namespace gx {

namespace {

GXTextureCache* g_sharedTextureCache = nullptr;

std::string fullPathFor(const char* name)
{
    // addImage treats an empty result as a file that cannot be found.
    return GXFileUtils::sharedFileUtils()->fullPathForFilename(name);
}

// Which image decoder a path goes to: the first name part found anywhere in
// it decides; PVR and ETC files are not images.
struct LoaderRule {
    const char* text;
    GXImage::EImageFormat format;
};

// Rules are tried in order, and any substring match wins; e.g. "a.png.jpg" decodes as PNG because
// ".png" comes first.
const LoaderRule kImageRules[] = {
    {".png", GXImage::kFmtPng},  {".jpg", GXImage::kFmtJpg},   {".jpeg", GXImage::kFmtJpg},
    {".tif", GXImage::kFmtTiff}, {".tiff", GXImage::kFmtTiff}, {".webp", GXImage::kFmtWebp},
};

}  // namespace

GXTextureCache::GXTextureCache()
{
    // Only sharedTextureCache should construct the cache; it creates it lazily on first use.
    GXAssert(g_sharedTextureCache == nullptr, "Attempted to allocate a second instance of a singleton.");
    m_pTextures = new GXDictionary();
}

GXTextureCache::~GXTextureCache()
{
    GX_SAFE_RELEASE(m_pTextures);
}

GXTextureCache* GXTextureCache::sharedTextureCache()
{
    if (!g_sharedTextureCache) {
        g_sharedTextureCache = new GXTextureCache();
    }
    return g_sharedTextureCache;
}

void GXTextureCache::purgeSharedTextureCache()
{
    // The pointer is nulled, so the next sharedTextureCache call builds a fresh, empty cache.
    GX_SAFE_RELEASE_NULL(g_sharedTextureCache);
}

GXTexture2D* GXTextureCache::addImage(const char* path)
{
    GXAssert(path != nullptr, "TextureCache: fileimage MUST not be NULL");
    std::string fullPath = fullPathFor(path);
    if (fullPath.empty()) {
        return nullptr;
    }
    if (auto* texture = static_cast<GXTexture2D*>(m_pTextures->objectForKey(fullPath))) {
        return texture;
    }

    std::string lowerCase = fullPath;
    std::transform(lowerCase.begin(), lowerCase.end(), lowerCase.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Compressed formats are checked before the image rules and take their own loaders.
    if (lowerCase.find(".pvr") != std::string::npos) {
        return addPVRImage(fullPath.c_str());
    }
    if (lowerCase.find(".pkm") != std::string::npos) {
        return addETCImage(fullPath.c_str());
    }
    GXImage::EImageFormat format = GXImage::kFmtUnKnown;
    auto rule = std::find_if(std::begin(kImageRules), std::end(kImageRules),
                             [&](const LoaderRule& r) { return lowerCase.find(r.text) != std::string::npos; });
    if (rule != std::end(kImageRules)) {
        format = rule->format;
    }

    auto* image = new GXImage();
    // An image the texture would refuse for its size is not worth decoding.
    const int maxTextureSize = GXConfiguration::sharedConfiguration()->getMaxTextureSize();
    if (maxTextureSize > 0) {
        // Large images are rejected at decode time instead of after being decoded in full.
        image->setDecodeLimits(static_cast<unsigned int>(maxTextureSize), GXImage::kDefaultMaxDecodePixels);
    }
    GXTexture2D* texture = nullptr;
    if (image->initWithImageFile(fullPath.c_str(), format)) {
        texture = new GXTexture2D();
        if (texture->initWithImage(image)) {
            m_pTextures->setObject(texture, fullPath);
            // The dictionary then holds the only reference, and the returned pointer is borrowed
            // from the cache.
            texture->release();
        } else {
            gxLog("gx: Couldn't create texture for file:%s in GXTextureCache", path);
            GX_SAFE_RELEASE_NULL(texture);
        }
    }
    image->release();
    return texture;
}

GXTexture2D* GXTextureCache::addNewTexture(const std::string& key, const std::function<bool(GXTexture2D*)>& init)
{
    if (auto* texture = static_cast<GXTexture2D*>(m_pTextures->objectForKey(key))) {
        return texture;
    }
    auto* texture = new GXTexture2D();
    // A texture that cannot be made is not kept: the next call tries again.
    if (!init(texture)) {
        texture->release();
        return nullptr;
    }
    m_pTextures->setObject(texture, key);
    // The creation reference goes to the autorelease pool, which leaves the stored entry as the
    // lasting owner.
    texture->autorelease();
    return texture;
}

GXTexture2D* GXTextureCache::addCompressedImage(const char* path, bool (GXTexture2D::*init)(const char*),
                                                const char* failureFormat)
{
    std::string fullPath = fullPathFor(path);
    // The entry is keyed by the path as given, while the file is read from its full path.
    return addNewTexture(path, [&](GXTexture2D* texture) {
        if (!(texture->*init)(fullPath.c_str())) {
            gxLog(failureFormat, path);
            return false;
        }
        return true;
    });
}

GXTexture2D* GXTextureCache::addPVRImage(const char* path)
{
    GXAssert(path != nullptr, "TextureCache: fileimage MUST not be nil");
    return addCompressedImage(path, &GXTexture2D::initWithPVRFile, "gx: Couldn't add PVRImage:%s in GXTextureCache");
}

GXTexture2D* GXTextureCache::addETCImage(const char* path)
{
    GXAssert(path != nullptr, "TextureCache: fileimage MUST not be nil");
    return addCompressedImage(path, &GXTexture2D::initWithETCFile, "gx: Couldn't add ETCImage:%s in GXTextureCache");
}

GXTexture2D* GXTextureCache::addUIImage(GXImage* image, const char* key)
{
    GXAssert(image != nullptr, "TextureCache: image MUST not be nil");
    if (!key) {
        gxLog("gx: Couldn't add UIImage in GXTextureCache");
        // Without a key the texture is not cached, and the caller receives it holding its creation
        // reference.
        auto* texture = new GXTexture2D();
        if (!texture->initWithImage(image)) {
            texture->release();
            return nullptr;
        }
        return texture;
    }
    return addNewTexture(fullPathFor(key), [&](GXTexture2D* texture) { return texture->initWithImage(image); });
}

GXTexture2D* GXTextureCache::textureForKey(const char* key)
{
    // Keys are resolved to full paths, matching how addImage and addUIImage store them.
    return static_cast<GXTexture2D*>(m_pTextures->objectForKey(fullPathFor(key)));
}

void GXTextureCache::removeTextureForKey(const char* textureKeyName)
{
    if (!textureKeyName) {
        return;
    }
    m_pTextures->removeObjectForKey(fullPathFor(textureKeyName));
}

void GXTextureCache::keepWhileUnused(const char* path)
{
    std::string fullPath = path ? fullPathFor(path) : std::string();
    if (!fullPath.empty()) {
        // Stored as a full path so it compares equal to the cache's keys.
        m_keptWhileUnused.insert(fullPath);
    }
}

bool GXTextureCache::isKeptWhileUnused(const char* path) const
{
    return path && m_keptWhileUnused.count(fullPathFor(path)) != 0;
}

void GXTextureCache::forgetKeptWhileUnused()
{
    m_keptWhileUnused.clear();
}

void GXTextureCache::removeUnusedTextures()
{
    if (m_pTextures->count() == 0) {
        return;
    }
    std::vector<std::string> unused;
    GXDictElement* element = nullptr;
    GXDICT_FOREACH(m_pTextures, element)
    {
        gxLogDetail("gx: GXTextureCache: texture: %s", element->getStrKey());
        // A retain count of 1 means only the dictionary still holds the texture.
        if (element->getObject()->retainCount() == 1 && m_keptWhileUnused.count(element->getStrKey()) == 0) {
            unused.emplace_back(element->getStrKey());
        }
    }
    // Removal runs after the loop, because removing inside GXDICT_FOREACH would change the
    // dictionary while it is being walked.
    for (const std::string& key : unused) {
        gxLogDetail("gx: GXTextureCache: removing unused texture: %s", key.c_str());
        m_pTextures->removeObjectForKey(key);
    }
}

}  // namespace gx
