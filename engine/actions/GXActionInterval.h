#pragma once

#include "engine/actions/GXAction.h"

namespace gx {

// An action that runs over its duration: each step turns the time run so far
// into a normalised time t in 0..1 and hands it to update.
class GXActionInterval : public GXFiniteTimeAction {
public:
    GXActionInterval();

    // A duration of 0 is stored as FLT_EPSILON so that t can always be
    // computed; such an action spans two frames.
    bool initWithDuration(float d);

    GXObject* copyWithZone(GXZone* pZone) override;
    bool isDone() override;
    void startWithTarget(GXNode* pTarget) override;
    void step(float dt) override;
    GXActionInterval* reverse() override;

    float getElapsed() const { return m_elapsed; }

protected:
    float m_elapsed;
    bool m_bFirstTick;
};

}  // namespace gx
