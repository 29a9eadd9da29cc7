#pragma once

#include "engine/base_nodes/GXNode.h"

namespace gx {
class GXSprite;
}  // namespace gx

class KZSpecificAnimation;

// The winged carrier of the attack course: it hovers, pulls a glowing beam
// down to the target it carries, blinks now and then and shows a win or a
// lose face. The match layer moves it and fades it in and out.
class JippyGo : public gx::GXNode {
public:
    static JippyGo* create();

    ~JippyGo() override;
    bool init() override;
    void update(float dt) override;

    void StartSwing();
    void IdleFace();
    void WinFace();
    void LoseFace();

    gx::GXSprite* m_pWingSprite = nullptr;
    gx::GXSprite* m_pBodySprite = nullptr;
    gx::GXSprite* m_pFaceSprite = nullptr;
    gx::GXSprite* m_pBeamSprite = nullptr;
    gx::GXSprite* m_pBeamDot = nullptr;
    // The beam's end point; not retained: the match layer owns both ends.
    gx::GXNode* m_pBeamTarget = nullptr;
    KZSpecificAnimation* m_pAnimation = nullptr;
    float m_fIdleTimer = 3.0f;

private:
    void PlayFace(const char* animationName);
    void UpdateBeam();
};
