/*
 * Default handlers: every phase is ignored, and a targeted begin claims nothing.
 */
#include "engine/touch_dispatcher/GXTouchDelegateProtocol.h"

namespace gx {

bool GXTouchDelegate::gxTouchBegan(GXTouch*, GXEvent*)
{
    // Declining means a targeted delegate receives no later phases of this touch unless it
    // overrides this.
    return false;
}

void GXTouchDelegate::gxTouchMoved(GXTouch*, GXEvent*) {}

void GXTouchDelegate::gxTouchEnded(GXTouch*, GXEvent*) {}

void GXTouchDelegate::gxTouchCancelled(GXTouch*, GXEvent*) {}

void GXTouchDelegate::gxTouchesBegan(GXSet*, GXEvent*) {}

void GXTouchDelegate::gxTouchesMoved(GXSet*, GXEvent*) {}

void GXTouchDelegate::gxTouchesEnded(GXSet*, GXEvent*) {}

void GXTouchDelegate::gxTouchesCancelled(GXSet*, GXEvent*) {}

}  // namespace gx
