#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace gx {

// A scene that plays an effect between an outgoing and an incoming scene and
// starts and stops those two itself; the director recognises it by its class
// and leaves their running state alone.
class GXTransitionScene : public GXScene {};

}  // namespace gx
