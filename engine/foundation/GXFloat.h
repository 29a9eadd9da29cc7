#pragma once

#include "engine/foundation/GXDataVisitor.h"
#include "engine/foundation/GXObject.h"

namespace gx {

// A 32-bit float in a box, so containers can hold it. The value never changes.
class GXFloat : public GXObject {
public:
    explicit GXFloat(float v) : m_fValue(v) {}

    static GXFloat* create(float v)
    {
        auto* box = new GXFloat(v);
        box->autorelease();
        return box;
    }

    float getValue() const { return m_fValue; }

    void acceptVisitor(GXDataVisitor& visitor) override { visitor.visitFloat(this); }

private:
    float m_fValue;
};

}  // namespace gx
