#pragma once

#include "engine/base_nodes/GXNode.h"
#include "game/fighters/KZEffectNode.h"

namespace gx {
class GXSprite;
}  // namespace gx

class KZSpecificAnimation;

// Character 13's arrow of water and snow: it forms high over the court,
// shoots down onto its target and bursts. The skill moves and aims it.
class SnowArrow : public KZEffectNode<gx::GXNode> {
public:
    static SnowArrow* create(KZSpecificAnimation* animationSet);

    explicit SnowArrow(KZSpecificAnimation* animationSet);
    ~SnowArrow() override;
    SnowArrow(const SnowArrow&) = delete;
    SnowArrow& operator=(const SnowArrow&) = delete;
    bool init() override;

    bool InitSprites();
    void MakeStart();
    void MakeBurst();
    void MakeCollision();

    gx::GXSprite* arrow = nullptr;
    gx::GXSprite* burst = nullptr;
    KZSpecificAnimation* animationSet;
};
