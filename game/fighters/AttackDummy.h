#pragma once

#include "engine/base_nodes/GXNode.h"

namespace gx {
class GXSprite;
}  // namespace gx

class JippyGo;
class KZGameInfo;
class KZSpecificAnimation;

// The target of the attack course: it hangs below its carrier on the beam,
// follows it in short moves, points at it and tilts on long swings. Its body
// sprite carries the practice tag, by which the match's physics knows it.
class AttackDummy : public gx::GXNode {
public:
    static AttackDummy* create(JippyGo* carrier);

    explicit AttackDummy(JippyGo* carrier);
    ~AttackDummy() override;
    bool init() override;
    void update(float dt) override;

    void SetDummyPosition(const gx::GXPoint& position);
    // Where the dummy hangs below the carrier, in the match layer's design coordinates.
    gx::GXPoint GetFriendsPosition();
    void InitialAngle();

    // Not retained: the match layer owns both.
    JippyGo* m_pCarrier = nullptr;
    gx::GXSprite* m_pBodySprite = nullptr;
    gx::GXSprite* m_pTetherDot = nullptr;
    KZGameInfo* m_pGameInfo = nullptr;
    KZSpecificAnimation* m_pAnimation = nullptr;
    bool m_bFollow = true;
    int m_nTilt = 0;
    bool m_bSwing = false;

private:
    void Tilt(int tilt, const char* animationName);
};
