#pragma once

#include "engine/base_nodes/GXNode.h"
#include "engine/foundation/GXGeometry.h"
#include "game/fighters/KZEffectNode.h"

namespace gx {
class GXSprite;
}  // namespace gx

class KZPlayLayer;
class KZSpecificAnimation;

// The ice spike of character 3's special: three spikes, a glow and a mist
// that grow out of the ground under the opponent, glint and shatter. It only
// animates; the skill places it and calls its three shows at fixed times.
class Frozener : public KZEffectNode<gx::GXNode> {
public:
    static Frozener* create(KZSpecificAnimation* specificAnimation, KZPlayLayer* playLayer);

    Frozener(KZSpecificAnimation* specificAnimation, KZPlayLayer* playLayer);
    ~Frozener() override;
    Frozener(const Frozener&) = delete;
    Frozener& operator=(const Frozener&) = delete;
    bool init() override;

    bool CreateSprites();
    void MakeReady();
    void MakeBling();
    void MakeBroken();

    KZPlayLayer* playLayer;
    gx::GXSprite* spikes[3] = {};
    gx::GXSprite* glowSprite = nullptr;
    gx::GXSprite* mistSprite = nullptr;
    gx::GXPoint spikeScales[3];
    KZSpecificAnimation* specificAnimation;
};
