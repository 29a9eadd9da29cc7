#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/menu_nodes/GXMenuItem.h"

namespace gx {
class GXLabelTTF;
class GXMenu;
class GXMenuItemSprite;
class GXSprite;
class GXTextFieldTTF;
}  // namespace gx

// The look the network pop-ups share with the game's message box: a dimmed
// screen, the cream panel with its blue title band, short texts in the
// panel's browns and the round pill buttons. Modal: it claims every touch
// its buttons and text fields do not take. A touch on a text field opens
// the keyboard for it.
class NetPopup : public gx::GXLayer {
public:
    // The pill buttons: their images and the icon each shows.
    enum Button { kButtonOk, kButtonCancel, kButtonNext };

    bool init() override;
    void onTransitionInFinished() override;
    void onStopRunning() override;
    bool gxTouchBegan(gx::GXTouch* touch, gx::GXEvent* event) override;
    void registerWithTouchDispatcher() override;
    void onKeyBack() override;

    void MakeInitialPos();
    // Takes the pop-up out of its parent; safe to call twice.
    virtual void dismiss();

    gx::GXSprite* getPanel() const { return m_pPanel; }
    gx::GXMenuItemSprite* getCancelItem() const { return m_pCancelItem; }
    const std::string& getStatus() const { return m_sStatus; }

protected:
    NetPopup();
    ~NetPopup() override;
    // The panel with its title; the cancel button at its foot.
    void InitPanel(const char* title);
    void SetStatus(const std::string& text);
    // A text in the panel's browns, left-aligned at position (panel points).
    gx::GXLabelTTF* AddText(const std::string& text, float size, const gx::GXPoint& position, float width);
    // A pill button with a word beside its icon, at position (panel points).
    gx::GXMenuItemSprite* AddButton(Button kind, const char* word, const gx::GXPoint& position,
                                    gx::GXMenuHandler selector);
    // A white box with a text field in it; characters outside allowed and
    // text longer than maxLength are refused.
    gx::GXTextFieldTTF* AddField(const std::string& text, const gx::GXRect& box, const std::string& allowed,
                                 int maxLength);
    // What the cancel button does.
    virtual void Cancelled() = 0;

    gx::GXMenuItemSprite* m_pCancelItem = nullptr;

private:
    class FieldFilter;
    void CancelPressed(gx::GXObject* sender);

    gx::GXSprite* m_pPanel = nullptr;
    gx::GXMenu* m_pMenu = nullptr;
    gx::GXLabelTTF* m_pStatusLabel = nullptr;
    std::string m_sStatus;
    // Children of the panel; the filters are each field's delegate.
    std::vector<gx::GXTextFieldTTF*> m_fields;
    std::vector<std::unique_ptr<FieldFilter>> m_filters;
};
