#pragma once

#include <string>

#include "engine/foundation/GXGeometry.h"
#include "engine/foundation/GXObject.h"

namespace gx {

class GXArray;
class GXDictionary;

// A layer of free objects of a map. Each object is a dictionary of texts:
// "name", "type", "x", "y" (bottom-up, to its bottom edge), "width",
// "height", "gid", its properties, and "points" for a polygon.
class GXTMXObjectGroup : public GXObject {
public:
    GXTMXObjectGroup();
    ~GXTMXObjectGroup() override;

    virtual const GXPoint& getPositionOffset() { return m_tPositionOffset; }
    virtual void setPositionOffset(const GXPoint& offset) { m_tPositionOffset = offset; }
    virtual GXDictionary* getProperties() { return m_pProperties; }
    virtual void setProperties(GXDictionary* properties);
    virtual GXArray* getObjects() { return m_pObjects; }
    virtual void setObjects(GXArray* objects);

    const std::string& getGroupName() const { return m_sGroupName; }
    void setGroupName(const std::string& name) { m_sGroupName = name; }

private:
    GXPoint m_tPositionOffset;
    GXDictionary* m_pProperties;
    GXArray* m_pObjects;
    std::string m_sGroupName;
};

}  // namespace gx
