#pragma once

#include "engine/actions/GXActionEase.h"

namespace gx::extension {

// Eases along a cubic bezier of four control values: the inner action gets
// (1-t)^3 p0 + 3t(1-t)^2 p1 + 3t^2(1-t) p2 + t^3 p3. All four are 0 until
// they are set.
class GXEaseBezierAction : public GXActionEase {
public:
    GXEaseBezierAction();

    static GXEaseBezierAction* create(GXActionInterval* pAction);
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    // Around the reversed inner action, with the control values reversed.
    GXActionInterval* reverse() override;
    virtual void setBezierParameters(float p0, float p1, float p2, float p3);

private:
    float m_p0;
    float m_p1;
    float m_p2;
    float m_p3;
};

}  // namespace gx::extension
