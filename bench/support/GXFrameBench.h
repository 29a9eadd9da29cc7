#pragma once

#include <functional>
#include <string>

namespace gx {
class GXScene;
}

namespace gx::bench {

// Runs a scene on a fresh director over the headless surface, on the virtual
// clock: every frame advances the scene by exactly 1/60 s however long it
// takes to draw, so every machine animates the same frames. After a warm-up
// it times whole frames (scheduler, actions, drawing and GL's finish) until
// enough time has passed, prints the row and purges the director.
// makeScene is called once the director exists, so that its nodes find the
// director's scheduler and action manager. False when there is no GL.
bool gxBenchRunScene(const std::string& name, const std::function<GXScene*()>& makeScene);

}  // namespace gx::bench
