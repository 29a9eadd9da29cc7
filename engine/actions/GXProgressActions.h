#pragma once

#include "engine/actions/GXActionInterval.h"

namespace gx {

class GXProgressTimer;

// The percentage of a progress timer from the one it shows at the start to
// a given one. A timer that shows 100 at the start runs again from 0, so a
// repeated fill starts over instead of standing still.
class GXProgressTo : public GXActionInterval {
public:
    GXProgressTo();

    static GXProgressTo* create(float duration, float fPercentage);
    bool initWithDuration(float duration, float fPercentage);

    GXObject* copyWithZone(GXZone* pZone) override;
    void startWithTarget(GXNode* pTarget) override;
    void update(float t) override;

protected:
    float m_fTo;
    float m_fFrom;
};

// The percentage of a progress timer between two given values.
class GXProgressFromTo : public GXActionInterval {
public:
    GXProgressFromTo();

    static GXProgressFromTo* create(float duration, float fFromPercentage, float fToPercentage);
    bool initWithDuration(float duration, float fFromPercentage, float fToPercentage);

    GXObject* copyWithZone(GXZone* pZone) override;
    // The same run with the two values swapped.
    GXActionInterval* reverse() override;
    void startWithTarget(GXNode* pTarget) override;
    void update(float t) override;

protected:
    float m_fTo;
    float m_fFrom;
};

}  // namespace gx
