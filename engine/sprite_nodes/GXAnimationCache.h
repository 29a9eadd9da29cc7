#pragma once

#include "engine/foundation/GXObject.h"

namespace gx {

class GXAnimation;
class GXDictionary;

// The engine-wide registry of frame animations by name. Main thread only.
class GXAnimationCache : public GXObject {
public:
    GXAnimationCache();
    ~GXAnimationCache() override;

    // Created on first use.
    static GXAnimationCache* sharedAnimationCache();
    // Drops the instance and every animation that nothing else retains.
    static void purgeSharedAnimationCache();

    bool init();

    // Replaces (and releases) an animation already stored under the name.
    void addAnimation(GXAnimation* animation, const char* name);
    // Null for a name never added; the caller gets no reference.
    GXAnimation* animationByName(const char* name);

    GXDictionary* m_pAnimations;
};

}  // namespace gx
