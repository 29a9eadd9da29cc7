#pragma once

#include "engine/foundation/GXGeometry.h"

// Enter's point for a pop-up's button: published while the button stands
// over the screen, and on withdrawal the point of the screen under it given
// back, unless another has taken Enter since.
class ConfirmStandIn {
public:
    void Publish(const gx::GXPoint& point);
    void Withdraw();
    // The control under the pop-up moved: Enter goes back to where it stands now.
    void FormerMoved(const gx::GXPoint& from, const gx::GXPoint& to);

private:
    bool m_bPublished = false;
    bool m_bHadFormer = false;
    gx::GXPoint m_obPoint;
    gx::GXPoint m_obFormer;
};
