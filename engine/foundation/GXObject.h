#pragma once

#include <cstdint>

#include "engine/platform/GXPlatformMacros.h"

namespace gx {

class GXObject;
class GXDataVisitor;

// Handed to copy-with-zone operations. Containers and strings want it null;
// actions pass the copy under construction down their class chain in it.
struct GXZone {
    explicit GXZone(GXObject* pObject = nullptr) : m_pCopyObject(pObject) {}
    GXObject* m_pCopyObject;
};

class GXCopying {
public:
    virtual GXObject* copyWithZone(GXZone* pZone);
    GXCopying& operator=(const GXCopying&) { return *this; }
};

// Root of every engine class: manual reference counting with autorelease pools.
class GXObject : public GXCopying {
public:
    GXObject();
    GXObject(const GXObject&) = default;
    // Memberwise on purpose: data records copied by assignment take over the
    // counters of their source.
    GXObject& operator=(const GXObject&) = default;

    GXObject* copyWithZone(GXZone* pZone) override;
    virtual ~GXObject();
    virtual bool isEqual(const GXObject* pObject);
    virtual void acceptVisitor(GXDataVisitor& visitor);
    virtual void update(float dt);

    void retain();
    void release();
    GXObject* autorelease();
    GXObject* copy();
    unsigned int retainCount() const { return m_uReference; }

    unsigned int m_uObjectId;
    int m_nScriptObjectId;

protected:
    unsigned int m_uReference;
    unsigned int m_uAutoreleaseCount;

    friend class GXAutoreleasePool;
};

// The engine's version text, also stored in the configuration as "gx.engine.version".
const char* gxVersion();

}  // namespace gx
