/*
 * A single lazily created cache maps names to animations in a dictionary. Purging releases it, and
 * the next sharedAnimationCache call builds an empty one.
 */
#include "engine/sprite_nodes/GXAnimationCache.h"

#include "engine/foundation/GXDictionary.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/sprite_nodes/GXAnimation.h"

namespace gx {

namespace {

GXAnimationCache* s_pSharedAnimationCache = nullptr;

}  // namespace

GXAnimationCache::GXAnimationCache() : m_pAnimations(nullptr) {}

GXAnimationCache::~GXAnimationCache()
{
    GX_SAFE_RELEASE(m_pAnimations);
}

GXAnimationCache* GXAnimationCache::sharedAnimationCache()
{
    if (!s_pSharedAnimationCache) {
        // init runs before the instance is handed out, so callers never see a null m_pAnimations.
        s_pSharedAnimationCache = new GXAnimationCache();
        s_pSharedAnimationCache->init();
    }
    return s_pSharedAnimationCache;
}

void GXAnimationCache::purgeSharedAnimationCache()
{
    // Releases the instance and clears the pointer, so the next lookup builds a new cache.
    GX_SAFE_RELEASE_NULL(s_pSharedAnimationCache);
}

bool GXAnimationCache::init()
{
    // init may run again; the old dictionary and its animations are released first.
    GX_SAFE_RELEASE(m_pAnimations);
    m_pAnimations = new GXDictionary();
    return true;
}

void GXAnimationCache::addAnimation(GXAnimation* animation, const char* name)
{
    m_pAnimations->setObject(animation, name);
}

GXAnimation* GXAnimationCache::animationByName(const char* name)
{
    // The cast relies on nothing but animations being stored under any name.
    return static_cast<GXAnimation*>(m_pAnimations->objectForKey(name));
}

}  // namespace gx
