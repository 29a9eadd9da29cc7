/*
 * Lends the shared Confirm touch binding to a pop-up's point and gives it back afterwards. Publish
 * may be called again to move the point, and Withdraw undoes the loan once.
 */
#include "game/screens/ConfirmStandIn.h"

#include "engine/platform/GXTouchBindings.h"

void ConfirmStandIn::Publish(const gx::GXPoint& point)
{
    gx::GXTouchBindings* bindings = gx::GXTouchBindings::sharedBindings();
    // Only the first Publish since a Withdraw records the former binding, so a repeat never saves
    // its own point as the former one.
    if (!m_bPublished) {
        m_bHadFormer = bindings->has(gx::GXTouchControl::kConfirm);
        m_obFormer = bindings->pointOf(gx::GXTouchControl::kConfirm);
    }
    m_obPoint = point;
    bindings->publish(gx::GXTouchControl::kConfirm, point);
    m_bPublished = true;
}

void ConfirmStandIn::FormerMoved(const gx::GXPoint& from, const gx::GXPoint& to)
{
    if (m_bPublished && m_bHadFormer && m_obFormer.equals(from)) {
        m_obFormer = to;
    }
}

void ConfirmStandIn::Withdraw()
{
    if (!m_bPublished) {
        return;
    }
    m_bPublished = false;
    gx::GXTouchBindings* bindings = gx::GXTouchBindings::sharedBindings();
    if (!bindings->has(gx::GXTouchControl::kConfirm) ||
        !bindings->pointOf(gx::GXTouchControl::kConfirm).equals(m_obPoint)) {
        return;
    }
    if (m_bHadFormer) {
        bindings->publish(gx::GXTouchControl::kConfirm, m_obFormer);
    } else {
        bindings->withdraw(gx::GXTouchControl::kConfirm);
    }
}
