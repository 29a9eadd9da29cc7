#pragma once

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"

namespace gx {
class GXFiniteTimeAction;
class GXMenu;
class GXMenuItemSprite;
class GXProgressTimer;
class GXSprite;
}  // namespace gx

class KZGameInfo;
class KZUserInfo;

// The practice pop-up over the main menu: a scroll drops in, unrolls between
// its rollers and offers the match against the computer, the defence course
// and the attack course. The first choice stores practice mode and its sub
// mode, runs the action the opener handed over, and rolls the scroll away.
class PracticeMode : public gx::GXLayer {
public:
    static PracticeMode* create(gx::GXFiniteTimeAction* startAction);

    explicit PracticeMode(gx::GXFiniteTimeAction* startAction);
    ~PracticeMode() override;
    bool init() override;
    void update(float dt) override;
    void onTransitionInFinished() override;
    void onStopRunning() override;
    bool gxTouchBegan(gx::GXTouch* touch, gx::GXEvent* event) override;
    void registerWithTouchDispatcher() override;

    void MakeInitialPos();
    void InitScroll();
    void InitMenu();
    void MenuCallback(gx::GXObject* sender);
    void Unroll();
    void FreeMe();
    void PlaySound(const char* name);
    void PlayEfSound(gx::GXObject* name);

    KZGameInfo* gameInfo = nullptr;
    KZUserInfo* userInfo = nullptr;
    gx::GXSprite* backdrop = nullptr;
    gx::GXSprite* rollers[2] = {};
    gx::GXProgressTimer* scroll = nullptr;
    gx::GXSprite* captions[3] = {};
    gx::GXMenu* choiceMenu = nullptr;
    gx::GXMenuItemSprite* choiceItems[3] = {};
    gx::GXMenuItemSprite* exitItem = nullptr;
    bool accepting = true;
    gx::GXFiniteTimeAction* startAction = nullptr;

private:
    void ReleaseStartAction();
    bool m_bImageMissing = false;
};
