#pragma once

#include "engine/foundation/GXDataVisitor.h"
#include "engine/foundation/GXObject.h"

namespace gx {

// A signed 32-bit integer in a box, so containers can hold it. The value never changes.
class GXInteger : public GXObject {
public:
    explicit GXInteger(int v) : m_nValue(v) {}

    static GXInteger* create(int v)
    {
        auto* box = new GXInteger(v);
        box->autorelease();
        return box;
    }

    int getValue() const { return m_nValue; }

    void acceptVisitor(GXDataVisitor& visitor) override { visitor.visitInteger(this); }

private:
    int m_nValue;
};

}  // namespace gx
