#pragma once

#include "engine/actions/GXActionInterval.h"
#include "engine/foundation/GXGeometry.h"

namespace gx {

// A cubic curve from the start position: its end and two control points.
struct _gxBezierConfig {
    GXPoint endPosition;
    GXPoint controlPoint_1;
    GXPoint controlPoint_2;
};

// Moves the node along a cubic curve given relative to its start position.
class GXBezierBy : public GXActionInterval {
public:
    static GXBezierBy* create(float t, const _gxBezierConfig& c);
    bool initWithDuration(float t, const _gxBezierConfig& c);

    GXObject* copyWithZone(GXZone* pZone) override;
    void startWithTarget(GXNode* pTarget) override;
    void update(float t) override;
    GXActionInterval* reverse() override;

protected:
    _gxBezierConfig m_sConfig;
    GXPoint m_startPosition;
    GXPoint m_previousPosition;
};

// Moves the node along a cubic curve given in absolute points; each start
// turns them into the relative curve.
class GXBezierTo : public GXBezierBy {
public:
    static GXBezierTo* create(float t, const _gxBezierConfig& c);
    bool initWithDuration(float t, const _gxBezierConfig& c);

    GXObject* copyWithZone(GXZone* pZone) override;
    void startWithTarget(GXNode* pTarget) override;

private:
    _gxBezierConfig m_toConfig;
};

}  // namespace gx
