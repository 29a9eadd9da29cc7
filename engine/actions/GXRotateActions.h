#pragma once

#include "engine/actions/GXActionInterval.h"

namespace gx {

// Turns the node to an angle the short way round: the start angle is reduced
// into one turn, the end angle is not, so a node can end past 360.
class GXRotateTo : public GXActionInterval {
public:
    GXRotateTo();

    static GXRotateTo* create(float fDuration, float fDeltaAngle);
    virtual bool initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY);

    GXObject* copyWithZone(GXZone* pZone) override;
    void startWithTarget(GXNode* pTarget) override;
    void update(float t) override;

private:
    float m_fDstAngleX;
    float m_fStartAngleX;
    float m_fDiffAngleX;
    float m_fDstAngleY;
    float m_fStartAngleY;
    float m_fDiffAngleY;
};

// Turns the node by an angle from wherever it stands at the start.
class GXRotateBy : public GXActionInterval {
public:
    GXRotateBy();

    static GXRotateBy* create(float fDuration, float fDeltaAngle);
    static GXRotateBy* create(float fDuration, float fDeltaAngleX, float fDeltaAngleY);
    bool initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY);

    GXObject* copyWithZone(GXZone* pZone) override;
    void startWithTarget(GXNode* pTarget) override;
    void update(float t) override;
    GXActionInterval* reverse() override;

private:
    float m_fAngleX;
    float m_fStartAngleX;
    float m_fAngleY;
    float m_fStartAngleY;
};

}  // namespace gx
