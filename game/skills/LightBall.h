#pragma once

#include "engine/base_nodes/GXNode.h"
#include "game/fighters/KZEffectNode.h"

namespace gx {
class GXObject;
class GXSprite;
}  // namespace gx

class KZSpecificAnimation;

// The winged light that character 7's special puts round the ball: a body,
// a pulsing glow and two pairs of wings. It only animates; the skill places
// it on the ball and calls its three phases in turn.
class LightBall : public KZEffectNode<gx::GXNode> {
public:
    static LightBall* create(KZSpecificAnimation* animationSet);

    explicit LightBall(KZSpecificAnimation* animationSet);
    ~LightBall() override;
    LightBall(const LightBall&) = delete;
    LightBall& operator=(const LightBall&) = delete;
    bool init() override;

    bool CreateSprites();
    void ResetSprites();
    // Phase 1: the light fades in and flaps while the ball rises.
    void MakeWings();
    // Phase 2: the ready pose when the ball is struck; phase 3 a second later.
    void MakeReady();
    // Phase 3: everything fades out and hides.
    void MakeFold();

    gx::GXSprite* bodySprite = nullptr;
    gx::GXSprite* glowSprite = nullptr;
    gx::GXSprite* wingSprites[2] = {};
    gx::GXSprite* backWingSprites[2] = {};
    KZSpecificAnimation* animationSet;

private:
    gx::GXSprite* AddSprite(const char* frame, int z);
    void FadeAndHide(gx::GXSprite* sprite);
};
