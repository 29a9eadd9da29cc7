/*
 * Holds one shared table, indexed by control, of where each on-screen control stands; publish and
 * withdraw change one slot, and has and pointOf read it.
 */
#include "engine/platform/GXTouchBindings.h"

namespace gx {

GXTouchBindings* GXTouchBindings::sharedBindings()
{
    static GXTouchBindings bindings;
    return &bindings;
}

void GXTouchBindings::publish(GXTouchControl control, const GXPoint& point)
{
    // kCount is no control and has no slot, so it is ignored here, in withdraw and in has.
    if (control == GXTouchControl::kCount) {
        return;
    }
    m_aBindings[static_cast<size_t>(control)] = {point, true};
}

void GXTouchBindings::withdraw(GXTouchControl control)
{
    if (control == GXTouchControl::kCount) {
        return;
    }
    m_aBindings[static_cast<size_t>(control)] = {};
}

// Resets everything, including the slide gesture back to pad edge and the owner to null.
void GXTouchBindings::clear()
{
    *this = GXTouchBindings();
}

bool GXTouchBindings::has(GXTouchControl control) const
{
    return control != GXTouchControl::kCount && m_aBindings[static_cast<size_t>(control)].published;
}

GXPoint GXTouchBindings::pointOf(GXTouchControl control) const
{
    return has(control) ? m_aBindings[static_cast<size_t>(control)].point : GXPoint();
}

}  // namespace gx
