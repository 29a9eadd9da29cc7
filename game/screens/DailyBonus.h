#pragma once

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"

#include "game/screens/ConfirmStandIn.h"
#include "game/screens/DailyNode.h"

namespace gx {
class GXMenu;
class GXMenuItemSprite;
class GXSprite;
}  // namespace gx

class KZGameInfo;
class KZUserInfo;

// The daily bonus: the seven steps of the ladder, the steps already taken
// stamped, today's lit, its stones credited and the next step saved in one
// write, and a reminder for the next day. Exit shows once that is done.
class DailyBonus : public gx::GXLayer {
public:
    static DailyBonus* create();
    ~DailyBonus() override;
    bool init() override;
    // Escape closes the pop-up as its exit button does, once that shows;
    // before, it is kept from the menu under it. Enter presses the exit
    // button from when it shows.
    void onKeyBack() override;
    void onTransitionInFinished() override;
    void onStopRunning() override;
    bool gxTouchBegan(gx::GXTouch* touch, gx::GXEvent* event) override;
    void registerWithTouchDispatcher() override;

    void MakeInitialPos();
    void InitBack();
    void FadeToAll(gx::GXNode* node, float duration, float opacity);
    void FreeMe();
    void MarkToday();
    void GiveBonus();
    void ShowExitButton();
    void ExitCallback(gx::GXObject* sender);

    DailyNode* getNode(int step) const { return m_pNodes[step]; }
    gx::GXMenu* getExitMenu() const { return m_pExitMenu; }

private:
    DailyNode* m_pNodes[DailyNode::kSteps] = {};
    KZGameInfo* m_pGameInfo = nullptr;
    KZUserInfo* m_pUserInfo = nullptr;
    gx::GXMenu* m_pExitMenu = nullptr;
    gx::GXMenuItemSprite* m_pExitItem = nullptr;
    ConfirmStandIn m_exitConfirm;
    gx::GXSprite* m_pDimmer = nullptr;
    gx::GXSprite* m_pPanel = nullptr;
    // A pop-up added while its scene still fades in is entered again when
    // the fade ends; the bonus is paid on the first entrance only.
    bool m_bEntered = false;
};
