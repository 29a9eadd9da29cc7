#pragma once

#include "engine/base_nodes/GXNode.h"
#include "game/fighters/KZEffectNode.h"

namespace gx {
class GXFiniteTimeAction;
class GXSprite;
}  // namespace gx

class KZMonster;
class KZSpecificAnimation;

// Character 7's wings: light wings that unfold behind the fighter, a halo,
// a flash and rings in front of it, and four falling wing feathers. The two
// layers live on the fighter so the wings move with it; the feathers stay
// where the skill placed this node.
class LightWing : public KZEffectNode<gx::GXNode> {
public:
    static constexpr int kParticles = 4;

    static LightWing* create(KZSpecificAnimation* animationSet, KZMonster* fighter);

    LightWing(KZSpecificAnimation* animationSet, KZMonster* fighter);
    ~LightWing() override;
    LightWing(const LightWing&) = delete;
    LightWing& operator=(const LightWing&) = delete;
    bool init() override;

    bool InitSprites();
    void MakeReadyWing();
    void MakeWingParticle();
    void ResetWing();
    void MakeWingGlow();

    gx::GXNode* backLayer = nullptr;
    gx::GXNode* frontLayer = nullptr;
    gx::GXSprite* glow = nullptr;
    gx::GXSprite* halo = nullptr;
    gx::GXSprite* backWings[2] = {};
    gx::GXSprite* wingParticles[kParticles] = {};
    gx::GXSprite* light = nullptr;
    gx::GXSprite* smallRings[3] = {};
    gx::GXSprite* bigRing = nullptr;
    KZMonster* fighter;
    KZSpecificAnimation* animationSet;

private:
    gx::GXSprite* Part(const char* frame, gx::GXNode* parent, int z, bool additive);
    void PoseParticles();
    gx::GXFiniteTimeAction* ParticleFall();
};
