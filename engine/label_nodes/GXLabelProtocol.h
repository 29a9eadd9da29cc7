#pragma once

namespace gx {

// The text interface shared by the three label kinds, beside their node base.
class GXLabelProtocol {
public:
    GXLabelProtocol() = default;
    virtual ~GXLabelProtocol() = default;

    virtual void setString(const char* label) = 0;
    virtual const char* getString() = 0;
};

}  // namespace gx
