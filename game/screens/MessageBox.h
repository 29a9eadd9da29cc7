#pragma once

#include "engine/foundation/GXGeometry.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "game/screens/ConfirmStandIn.h"

namespace gx {
class GXFiniteTimeAction;
class GXLabelTTF;
class GXMenu;
class GXMenuItemSprite;
class GXSprite;
class GXString;
}  // namespace gx

// The game's modal question or notice: a dimmed screen, a panel with a title
// and a text, and two buttons (or one OK button when there is nothing to
// accept). The first press runs that button's action once and the box goes.
class MessageBox : public gx::GXLayer {
public:
    // Value 0 shows no number; a null price leaves "_PRICE_" as it is.
    static MessageBox* create(gx::GXFiniteTimeAction* accept, gx::GXFiniteTimeAction* cancel, const char* title,
                              const char* text, int value, const char* price);
    MessageBox(gx::GXFiniteTimeAction* accept, gx::GXFiniteTimeAction* cancel, const char* title, const char* text,
               int value, const char* price);
    ~MessageBox() override;
    bool init() override;
    void onTransitionInFinished() override;
    void onStopRunning() override;
    bool gxTouchBegan(gx::GXTouch* touch, gx::GXEvent* event) override;
    void registerWithTouchDispatcher() override;
    // A box opened over another modal pop-up stands above it: its buttons
    // are served one step before the box itself.
    void setTouchPriority(int priority) override;
    // Escape answers as the cancel button does (or OK, when that is the only one).
    void onKeyBack() override;
    // The button of the screen under a notice moved while the notice stood:
    // Enter goes back to it where it stands now.
    void FormerConfirmMoved(const gx::GXPoint& from, const gx::GXPoint& to);

    void InitBack();
    void MakeInitialPos();
    void MenuCallback(gx::GXObject* sender);
    void FreeMe();

    const char* getTitle() const;
    const char* getText() const;
    gx::GXMenuItemSprite* getCancelItem() const { return m_pCancelItem; }
    gx::GXMenuItemSprite* getAcceptItem() const { return m_pAcceptItem; }
    gx::GXSprite* getPanel() const { return m_pPanel; }

private:
    void releaseActions();
    void PublishOk();
    void WithdrawOk();

    gx::GXSprite* m_pDimmer = nullptr;
    gx::GXSprite* m_pPanel = nullptr;
    gx::GXSprite* m_pDetail = nullptr;
    gx::GXLabelTTF* m_pTitleLabel = nullptr;
    gx::GXLabelTTF* m_pTextLabel = nullptr;
    gx::GXMenu* m_pMenu = nullptr;
    gx::GXMenuItemSprite* m_pCancelItem = nullptr;
    gx::GXMenuItemSprite* m_pAcceptItem = nullptr;
    gx::GXFiniteTimeAction* m_pCancelAction = nullptr;
    gx::GXFiniteTimeAction* m_pAcceptAction = nullptr;
    gx::GXString* m_pTitle = nullptr;
    gx::GXString* m_pText = nullptr;
    bool m_bPressed = false;
    // Enter's point while a notice stands.
    ConfirmStandIn m_okConfirm;
};
