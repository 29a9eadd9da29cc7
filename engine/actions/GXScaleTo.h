#pragma once

#include "engine/actions/GXActionInterval.h"

namespace gx {

// Scales the node from its scale at the start to the end scales.
class GXScaleTo : public GXActionInterval {
public:
    GXScaleTo();

    static GXScaleTo* create(float fDuration, float s);
    static GXScaleTo* create(float fDuration, float sx, float sy);
    bool initWithDuration(float fDuration, float sx, float sy);

    GXObject* copyWithZone(GXZone* pZone) override;
    void startWithTarget(GXNode* pTarget) override;
    void update(float t) override;

private:
    float m_fStartScaleX;
    float m_fStartScaleY;
    float m_fEndScaleX;
    float m_fEndScaleY;
    float m_fDeltaX;
    float m_fDeltaY;
};

}  // namespace gx
