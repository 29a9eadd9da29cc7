#pragma once

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/platform/GXTouchBindings.h"

namespace gx {
class GXMenu;
class GXMenuItemSprite;
class GXSprite;
}  // namespace gx
class KZGameInfo;
class KZPlayLayer;
class KZUserInfo;

// The overlay the pause button opens: it dims the court and offers give up,
// options, how to play and home on a panel, with a resume button beside it.
// While it is up the scheduler runs at normal speed, so that its own fades
// do not crawl when the match was in slow motion.
class KZPauseLayer : public gx::GXLayer {
public:
    static KZPauseLayer* create();
    ~KZPauseLayer() override;
    bool init() override;
    void onTransitionInFinished() override;

    void MakeInitialPos();
    void MenuCallback(gx::GXObject* sender);
    void ShowOption();
    void ShowHowTo();
    void ResumeMatch();
    void FreeMe();
    void GoToMainMenu();
    void GoToSelect();
    void CancelConfirm();

    gx::GXMenuItemSprite* menuItems[4] = {};
    gx::GXMenuItemSprite* resumeItem = nullptr;
    gx::GXMenu* itemMenu = nullptr;
    KZUserInfo* userInfo = nullptr;
    KZGameInfo* gameInfo = nullptr;
    float savedTimeScale = 1.0f;
    gx::GXSprite* dimSprite = nullptr;
    gx::GXSprite* panelSprite = nullptr;
    KZPlayLayer* playLayer = nullptr;
    bool busy = false;
    bool optionsShown = false;

private:
    void InitBack();
    void InitMenu();
    gx::GXMenuItemSprite* MakeItem(const char* file);
    // Give up and home leave only once the player says yes in a box.
    void AskBeforeLeaving(void (KZPauseLayer::*leave)());
    // The match's key bindings, put back when the overlay goes.
    gx::GXTouchBindings savedBindings;
    bool bindingsTaken = false;
    void TakeBindings();
    void GiveBackBindings();
};
