#pragma once

#include "engine/foundation/GXGeometry.h"
#include "engine/foundation/GXObject.h"

namespace gx {

// One finger in contact. The GL view keeps the same record from the finger's
// begin to its end, so handlers may compare touches by identity. Positions
// are in view coordinates: origin top-left, y downwards.
class GXTouch : public GXObject {
public:
    GXTouch();

    // The current point becomes the previous one; the first call also fixes
    // the start point.
    void setTouchInfo(int id, float x, float y);

    int getID() const { return m_nId; }
    GXPoint getLocationInView() const { return m_point; }
    GXPoint getPreviousLocationInView() const { return m_prevPoint; }
    GXPoint getStartLocationInView() const { return m_startPoint; }
    // The current point in GL coordinates (origin bottom-left).
    GXPoint getLocation() const;

private:
    int m_nId;
    bool m_startPointCaptured;
    GXPoint m_startPoint;
    GXPoint m_point;
    GXPoint m_prevPoint;
};

}  // namespace gx
