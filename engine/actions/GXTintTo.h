#pragma once

#include "engine/GXTypes.h"
#include "engine/actions/GXColorSteps.h"

namespace gx {

// Colour from the node's at the start to a given one.
class GXTintTo : public GXColorAction {
public:
    GXTintTo();

    static GXTintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    bool initWithDuration(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    GXObject* copyWithZone(GXZone* pZone) override;
    void startWithTarget(GXNode* pTarget) override;
    void update(float t) override;

private:
    _gxColor3B m_to;
    _gxColor3B m_from;
};

}  // namespace gx
