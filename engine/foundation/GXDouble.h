#pragma once

#include "engine/foundation/GXDataVisitor.h"
#include "engine/foundation/GXObject.h"

namespace gx {

// A 64-bit float in a box. The configuration tests values against this class.
class GXDouble : public GXObject {
public:
    explicit GXDouble(double v) : m_dValue(v) {}

    double getValue() const { return m_dValue; }

    void acceptVisitor(GXDataVisitor& visitor) override { visitor.visitDouble(this); }

private:
    double m_dValue;
};

}  // namespace gx
