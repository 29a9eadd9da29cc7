#pragma once

#include <cstdint>

#include "engine/actions/GXColorSteps.h"

namespace gx {

// The colour actions change only nodes with the colour protocol; on any other
// node they still run their time and change nothing.

// Opacity from 0 to 255, whatever the opacity was.
class GXFadeIn : public GXColorAction {
public:
    static GXFadeIn* create(float d);

    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

// Opacity from 255 to 0, whatever the opacity was.
class GXFadeOut : public GXColorAction {
public:
    static GXFadeOut* create(float d);

    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

// Opacity from the node's at the start to a given one.
class GXFadeTo : public GXColorAction {
public:
    GXFadeTo();

    static GXFadeTo* create(float duration, std::uint8_t opacity);
    bool initWithDuration(float duration, std::uint8_t opacity);

    GXObject* copyWithZone(GXZone* pZone) override;
    void startWithTarget(GXNode* pTarget) override;
    void update(float t) override;

private:
    std::uint8_t m_toOpacity;
    std::uint8_t m_fromOpacity;
};

}  // namespace gx
