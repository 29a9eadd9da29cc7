#pragma once

#include "engine/foundation/GXObject.h"

namespace gx {

class GXArray;

// Holds one reference per autorelease call and releases them all at a drain,
// last autoreleased first.
class GXAutoreleasePool : public GXObject {
public:
    GXAutoreleasePool();
    ~GXAutoreleasePool() override;

    void addObject(GXObject* pObject);
    void removeObject(GXObject* pObject);
    void clear();

private:
    GXArray* m_pManagedObjects;
};

// The stack of pools. The director pushes one and pops (drains) it every frame.
class GXAutoreleasePoolManager {
public:
    static GXAutoreleasePoolManager* sharedManager();
    static void purgeSharedManager();

    void pushPool();
    void popPool();
    void clearAllPools();
    GXAutoreleasePool* getCurReleasePool();
    void addObject(GXObject* pObject);
    void removeObject(GXObject* pObject);

    ~GXAutoreleasePoolManager();

private:
    GXAutoreleasePoolManager();

    GXArray* m_pPoolStack;
    GXAutoreleasePool* m_pCurReleasePool;
};

}  // namespace gx
