#pragma once

#include "engine/base_nodes/GXNode.h"

namespace gx {
class GXSprite;
}  // namespace gx

class KZGameInfo;
class KZSpecificAnimation;

// The ball cannon of the defence course: a small rolling machine that fades
// in, recoils with a muzzle flash when it fires and rattles while it rolls.
// The match layer moves it, marks the one that fires next and launches the
// ball itself from the shooting position.
class DefenceShooter : public gx::GXNode {
public:
    static DefenceShooter* create();

    ~DefenceShooter() override;
    bool init() override;
    void update(float dt) override;

    void ShootBall();
    void HideMe();
    void ShowMe();
    // The cannon's anchor in design coordinates.
    gx::GXPoint GetShootingPosition();
    void PlaySound(const char* file);
    void PlaySound(const char* file, float delay);
    void PlayEfSound(gx::GXObject* text);

    gx::GXSprite* m_pFrameSprite = nullptr;
    gx::GXSprite* m_pWheelSprite = nullptr;
    gx::GXSprite* m_pCoverSprite = nullptr;
    gx::GXSprite* m_pCannonSprite = nullptr;
    gx::GXSprite* m_pBarrelSprite = nullptr;
    gx::GXSprite* m_pFlashSprite = nullptr;
    KZGameInfo* m_pGameInfo = nullptr;
    KZSpecificAnimation* m_pAnimation = nullptr;
    gx::GXPoint m_oLastSoundPos;
    bool m_bArmed = false;
    bool m_bShown = false;
    bool m_bMoveSound = false;
};
