#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace tour {

// Particle systems: a fire rising from its own texture, a swirl circling in
// with its texture embedded in its list, and a burst of sparks every so often
// that removes itself once its last spark is gone.
class TourParticleScene : public gx::GXScene {
public:
    static gx::GXScene* createScene();

    bool init() override;

private:
    void burst(float dt);

    int m_nBursts = 0;
};

}  // namespace tour
