#pragma once

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"

namespace gx {
class GXMenu;
class GXMenuItemSprite;
class GXProgressTimer;
class GXSprite;
}  // namespace gx

class KZGameInfo;
class KZUserInfo;

// The multiplayer pop-up over the main menu: a scroll drops in, unrolls
// between its rollers and offers the three transports (the direct match, the
// games-service room, the local-network peer session). The first press records
// the choice in the session and picks the bridge's transport, runs the start action
// the main menu handed over 0.45 s later, and rolls the scroll away; the pop-up
// goes 0.5 s after the press. The close button only rolls it away.
class MultiplayerMode : public gx::GXLayer {
public:
    enum Button { kGameCenter = 0, kGamesService = 1, kBlueTooth = 2 };

    static MultiplayerMode* create(gx::GXObject* startAction);

    explicit MultiplayerMode(gx::GXObject* startAction);
    ~MultiplayerMode() override;
    void update(float dt) override;
    bool init() override;
    // Escape rolls the scroll away as its close button does.
    void onKeyBack() override;
    void onTransitionInFinished() override;
    void onStopRunning() override;
    bool gxTouchBegan(gx::GXTouch* touch, gx::GXEvent* event) override;
    void registerWithTouchDispatcher() override;

    void MakeInitialPos();
    void FreeMe();
    void Unroll();
    void PlayEfSound(gx::GXObject* name);
    void PlaySound(const char* file);
    void CreateScroll();
    void CreateButtons();
    void OnButton(gx::GXObject* sender);

    // Autoplay: every pop-up made from now on presses that button (a Button,
    // or -1 for none) itself once all its buttons have appeared.
    static void SetAutoplayButton(int button);
    static int GetAutoplayButton();

    KZGameInfo* gameInfo = nullptr;
    KZUserInfo* userInfo = nullptr;
    gx::GXSprite* background = nullptr;
    gx::GXSprite* rollers[2] = {};
    gx::GXProgressTimer* scroll = nullptr;
    gx::GXSprite* captions[3] = {};
    gx::GXMenu* buttonMenu = nullptr;
    gx::GXMenuItemSprite* buttons[3] = {};
    gx::GXMenuItemSprite* closeButton = nullptr;
    bool open = true;
    gx::GXObject* startAction = nullptr;

private:
    void ReleaseStartAction();
    bool m_bAutoPressed = false;
};
