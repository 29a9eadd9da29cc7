/*
 * Holds an object group's properties and object list, both retained for the group's life and
 * released in the destructor. The setters retain the new value before releasing the old one, so
 * passing the current value again is harmless.
 */
#include "engine/tilemap_parallax_nodes/GXTMXObjectGroup.h"

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/platform/GXPlatformMacros.h"

namespace gx {

GXTMXObjectGroup::GXTMXObjectGroup() : m_pProperties(new GXDictionary()), m_pObjects(GXArray::create())
{
    m_pObjects->retain();
}

GXTMXObjectGroup::~GXTMXObjectGroup()
{
    GX_SAFE_RELEASE(m_pObjects);
    GX_SAFE_RELEASE(m_pProperties);
}

void GXTMXObjectGroup::setProperties(GXDictionary* properties)
{
    GX_SAFE_RETAIN(properties);
    GX_SAFE_RELEASE(m_pProperties);
    m_pProperties = properties;
}

void GXTMXObjectGroup::setObjects(GXArray* objects)
{
    GX_SAFE_RETAIN(objects);
    GX_SAFE_RELEASE(m_pObjects);
    m_pObjects = objects;
}

}  // namespace gx
