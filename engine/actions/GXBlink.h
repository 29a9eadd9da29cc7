#pragma once

#include "engine/actions/GXActionInterval.h"

namespace gx {

// Shows and hides the node a number of times; its stop puts back the
// visibility from before the start.
class GXBlink : public GXActionInterval {
public:
    GXBlink();

    static GXBlink* create(float fDuration, unsigned int uBlinks);
    bool initWithDuration(float fDuration, unsigned int uBlinks);

    GXObject* copyWithZone(GXZone* pZone) override;
    void startWithTarget(GXNode* pTarget) override;
    void update(float t) override;
    void stop() override;
    GXActionInterval* reverse() override;

private:
    unsigned int m_nTimes;
    bool m_bOriginalState;
};

}  // namespace gx
