#pragma once

#include "engine/base_nodes/GXNode.h"
#include "engine/foundation/GXGeometry.h"
#include "game/fighters/KZEffectNode.h"

namespace gx {
class GXActionInterval;
class GXSprite;
}  // namespace gx

class KZSpecificAnimation;

// Character 8's dark creature: head with one eye, body, hanging and back
// pieces, arms and hands. It rises, breathes and bursts its eye; the skill
// decides when, and deals the blows itself.
class DevilMan : public KZEffectNode<gx::GXNode> {
public:
    static DevilMan* create(KZSpecificAnimation* animationSet, gx::GXNode* playLayer);

    DevilMan(KZSpecificAnimation* animationSet, gx::GXNode* playLayer);
    ~DevilMan() override;
    DevilMan(const DevilMan&) = delete;
    DevilMan& operator=(const DevilMan&) = delete;
    bool init() override;

    bool InitSprites();
    void MakeBreath();
    void MakeEyeWait();
    void MakeEyeBurst();

    // The court the creature rises on.
    gx::GXNode* playLayer;
    gx::GXSprite* base = nullptr;
    gx::GXSprite* head = nullptr;
    gx::GXPoint headRestPosition;
    gx::GXSprite* eye = nullptr;
    gx::GXSprite* glow = nullptr;
    gx::GXSprite* body = nullptr;
    gx::GXSprite* headFlash = nullptr;
    gx::GXPoint armRestPositions[2];
    gx::GXSprite* arms[2] = {};
    gx::GXSprite* hands[2] = {};
    gx::GXSprite* backPieces[2] = {};
    gx::GXSprite* hangingPieces[3] = {};
    KZSpecificAnimation* animationSet;

private:
    gx::GXSprite* Piece(const char* frame, gx::GXNode* parent, int z, gx::GXPoint anchor, gx::GXPoint position);
    // One breathing loop: two seconds in, one second out, for ever.
    void Breathe(gx::GXNode* part, gx::GXActionInterval* in, gx::GXActionInterval* out);
    void WaitEye();
};
