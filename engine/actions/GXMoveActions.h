#pragma once

#include "engine/actions/GXActionInterval.h"
#include "engine/foundation/GXGeometry.h"

namespace gx {

// Places the target at start + offset. The start is first shifted by whatever
// else moved the node since the previous placement, so that several move,
// jump and bezier actions on one node add up.
void gxPlaceAlongside(GXNode* pTarget, GXPoint& startPosition, GXPoint& previousPosition, const GXPoint& offset);

// Moves the node along a straight line by a delta.
class GXMoveBy : public GXActionInterval {
public:
    static GXMoveBy* create(float fDuration, const GXPoint& deltaPosition);
    bool initWithDuration(float fDuration, const GXPoint& deltaPosition);

    GXObject* copyWithZone(GXZone* pZone) override;
    void startWithTarget(GXNode* pTarget) override;
    void update(float t) override;
    GXActionInterval* reverse() override;

protected:
    GXPoint m_positionDelta;
    GXPoint m_startPosition;
    GXPoint m_previousPosition;
};

// Moves the node along a straight line to a position; the delta is measured
// at each start.
class GXMoveTo : public GXMoveBy {
public:
    static GXMoveTo* create(float fDuration, const GXPoint& position);
    bool initWithDuration(float fDuration, const GXPoint& position);

    GXObject* copyWithZone(GXZone* pZone) override;
    void startWithTarget(GXNode* pTarget) override;

protected:
    GXPoint m_endPosition;
};

}  // namespace gx
