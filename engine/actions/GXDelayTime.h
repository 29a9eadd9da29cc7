#pragma once

#include "engine/actions/GXActionInterval.h"

namespace gx {

// Changes nothing for its duration: the pause between the steps of a sequence.
class GXDelayTime : public GXActionInterval {
public:
    static GXDelayTime* create(float d);

    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

// The empty, zero-length partner that pads a lone action handed to a
// sequence or spawn list creator.
class ExtraAction : public GXFiniteTimeAction {
public:
    static ExtraAction* create();

    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    void step(float dt) override;
    ExtraAction* reverse() override;
};

}  // namespace gx
