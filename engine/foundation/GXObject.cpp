/*
 * Implements the reference-counting root class. Each object takes an id from a file-wide counter,
 * starts with one reference, and is deleted by the release that brings the count to zero.
 * autorelease hands the object to the shared pool manager. The destructor unregisters the object
 * from that pool and from the script engine.
 */
#include "engine/foundation/GXObject.h"

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/foundation/GXDataVisitor.h"
#include "engine/script_support/GXScriptSupport.h"

namespace gx {

namespace {
unsigned int s_uObjectCount = 0;
}

const char* gxVersion()
{
    return "gx-engine 1.0.0";
}

GXObject* GXCopying::copyWithZone(GXZone*)
{
    return nullptr;
}

// The starting reference belongs to the creator. The counter is incremented before it is read, so
// ids start at 1.
GXObject::GXObject() : m_uObjectId(++s_uObjectCount), m_nScriptObjectId(0), m_uReference(1), m_uAutoreleaseCount(0) {}

GXObject::~GXObject()
{
    // Deleting an autoreleased object directly (as a failed init does) must make
    // the pool forget it, or the drain would release freed memory.
    if (m_uAutoreleaseCount > 0) {
        GXAutoreleasePoolManager::sharedManager()->removeObject(this);
    }
    GXScriptEngine* engine = GXScriptEngineManager::sharedManager()->getScriptEngine();
    if (engine && (m_nScriptObjectId != 0 || engine->getScriptType() == 2)) {
        engine->removeScriptObjectByGXObject(this);
    }
}

GXObject* GXObject::copyWithZone(GXZone*)
{
    GXAssert(false, "not implement");
    return nullptr;
}

bool GXObject::isEqual(const GXObject* pObject)
{
    return this == pObject;
}

void GXObject::acceptVisitor(GXDataVisitor& visitor)
{
    visitor.visitObject(this);
}

void GXObject::update(float) {}

void GXObject::retain()
{
    GXAssert(m_uReference > 0, "reference count should greater than 0");
    ++m_uReference;
}

void GXObject::release()
{
    GXAssert(m_uReference > 0, "reference count should greater than 0");
    --m_uReference;
    if (m_uReference == 0) {
        // delete runs the virtual destructor chain, so the object no longer exists when this
        // release returns.
        delete this;
    }
}

GXObject* GXObject::autorelease()
{
    GXAutoreleasePoolManager::sharedManager()->addObject(this);
    return this;
}

GXObject* GXObject::copy()
{
    return copyWithZone(nullptr);
}

}  // namespace gx
