#pragma once

#include "engine/actions/GXActionInstant.h"
#include "game/screens/KZFinishLayer.h"

// What the finish layer's source files share: the game modes it tells apart,
// the end of its flow, and the call action its timelines end with.
namespace finish {

const int kModeArcade = 0;
const int kModeSurvival = 1;
const int kModePractice = 3;
const int kModeTournament = 4;
const int kModeArena = 5;
// The flow's last state: the buttons are in and nothing more is checked.
const int kFlowDone = 7;

inline gx::GXCallFunc* step(KZFinishLayer* layer, void (KZFinishLayer::*member)())
{
    return gx::GXCallFunc::create(layer, static_cast<gx::GXCallFuncSelector>(member));
}

}  // namespace finish
