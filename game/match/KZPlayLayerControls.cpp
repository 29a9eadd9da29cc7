#include "engine/GXDirector.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "game/match/KZPlayLayer.h"

// The on-screen controls and the touches that drive the own fighter. For now
// the layer hears touches and does nothing with them.

void KZPlayLayer::registerWithTouchDispatcher()
{
    gx::GXLayer::registerWithTouchDispatcher();
}

void KZPlayLayer::gxTouchesBegan(gx::GXSet*, gx::GXEvent*) {}

void KZPlayLayer::gxTouchesMoved(gx::GXSet*, gx::GXEvent*) {}

void KZPlayLayer::gxTouchesEnded(gx::GXSet*, gx::GXEvent*) {}

void KZPlayLayer::gxTouchesCancelled(gx::GXSet*, gx::GXEvent*) {}

gx::GXPoint KZPlayLayer::locationInGLFromTouch(gx::GXTouch& touch)
{
    return gx::GXDirector::sharedDirector()->convertToGL(touch.getLocationInView());
}

gx::GXPoint KZPlayLayer::prevLocationInGLFromTouch(gx::GXTouch& touch)
{
    return gx::GXDirector::sharedDirector()->convertToGL(touch.getPreviousLocationInView());
}

void KZPlayLayer::StoreTouchPoints(gx::GXSet*) {}

void KZPlayLayer::ClearTouchPoints() {}

void KZPlayLayer::DispatchTouch(short) {}

void KZPlayLayer::HandlePad(KZMonster*, gx::GXPoint, short) {}

void KZPlayLayer::HandleButtons(KZMonster*, gx::GXPoint, short) {}

void KZPlayLayer::SetArenaTarget(KZMonster*, gx::GXPoint) {}

int KZPlayLayer::DecideAttackType(KZMonster*)
{
    return 3;
}

void KZPlayLayer::ButtonArrayPushed(gx::GXSprite**, bool) {}

void KZPlayLayer::ButtonArraySlidePushed(gx::GXSprite**) {}

void KZPlayLayer::ArrangeMovePads() {}

void KZPlayLayer::ArrangeControlButtons() {}

void KZPlayLayer::UpdateControlIndicators() {}

void KZPlayLayer::ShowSideIndicator(KZMonster*, int) {}
