#pragma once

#include <cstdint>

#include "engine/base_nodes/GXNodeRGBA.h"
#include "game/fighters/KZEffectNode.h"

namespace gx {
class GXSprite;
}  // namespace gx

// The snowman that stands in for a fighter frozen by character 3: a body
// ball and a head ball with decorations of the fighter's own character,
// three faces, and a cloud above from which snow falls. It bobs while the
// fighter stands and waddles with step sounds while it is moved.
class SnowMan : public KZEffectNode<gx::GXNodeRGBA> {
public:
    static constexpr int kSnowPieces = 15;

    static SnowMan* create(int32_t variant);

    explicit SnowMan(int32_t variant);
    ~SnowMan() override;
    SnowMan(const SnowMan&) = delete;
    SnowMan& operator=(const SnowMan&) = delete;
    bool init() override;
    void update(float dt) override;

    bool InitSprites();
    // The snow falls on the match layer, so it keeps falling where it began.
    void MakeSnowPieces(gx::GXNode* layer);
    void ShowSnowMan();
    void WalkSnowMan();
    void StuneDone();
    void SetInitPosition();
    void FlipSnowMan();

    gx::GXNode* bodyGroup = nullptr;
    gx::GXNode* topGroup = nullptr;
    gx::GXSprite* head = nullptr;
    gx::GXSprite* headDecoration = nullptr;
    gx::GXSprite* body = nullptr;
    gx::GXSprite* bodyDecoration = nullptr;
    gx::GXSprite* faces[3] = {};
    gx::GXSprite* topSprite = nullptr;
    gx::GXSprite* snowPieces[kSnowPieces] = {};
    int32_t variant;
    int32_t motionState = 2;
    float lastWorldX = 0.0f;

private:
    void LetSnowFall();
    // Whether the last update saw the snowman: each time it appears it
    // starts from where it stands, not from where the last stun left it.
    bool m_bTracking = false;
    float WobbleAngle() const;
};
