#pragma once

#include "engine/actions/GXActionInterval.h"
#include "engine/foundation/GXGeometry.h"

namespace gx {

// Moves the node by a delta in a number of hops, each a parabola that peaks
// at the height above the straight line.
class GXJumpBy : public GXActionInterval {
public:
    GXJumpBy();

    static GXJumpBy* create(float fDuration, const GXPoint& position, float height, unsigned int jumps);
    bool initWithDuration(float fDuration, const GXPoint& position, float height, unsigned int jumps);

    GXObject* copyWithZone(GXZone* pZone) override;
    void startWithTarget(GXNode* pTarget) override;
    void update(float t) override;
    GXActionInterval* reverse() override;

protected:
    GXPoint m_startPosition;
    GXPoint m_delta;
    float m_height;
    unsigned int m_nJumps;
    GXPoint m_previousPos;
};

// Hops to a position. The end position is kept apart from the delta, so a
// second start (a repeat, a run after a finished run) hops to it again.
class GXJumpTo : public GXJumpBy {
public:
    static GXJumpTo* create(float fDuration, const GXPoint& position, float height, unsigned int jumps);
    bool initWithDuration(float fDuration, const GXPoint& position, float height, unsigned int jumps);

    GXObject* copyWithZone(GXZone* pZone) override;
    void startWithTarget(GXNode* pTarget) override;

private:
    GXPoint m_endPosition;
};

}  // namespace gx
