#pragma once

#include "engine/foundation/GXDataVisitor.h"
#include "engine/foundation/GXObject.h"

namespace gx {

// A flag in a box, so containers can hold it. The value never changes.
class GXBool : public GXObject {
public:
    explicit GXBool(bool v) : m_bValue(v) {}

    static GXBool* create(bool v)
    {
        auto* box = new GXBool(v);
        box->autorelease();
        return box;
    }

    bool getValue() const { return m_bValue; }

    void acceptVisitor(GXDataVisitor& visitor) override { visitor.visitBool(this); }

private:
    bool m_bValue;
};

}  // namespace gx
