#pragma once

#include <string>
#include <vector>

#include "engine/text_input_node/GXTextFieldTTF.h"
#include "game/online/RoomMessage.h"
#include "game/screens/online/RoomPopup.h"

namespace gx {
class GXLabelTTF;
class GXMenu;
class GXMenuItemSprite;
}  // namespace gx

// The games service's incoming invitations: the rooms the player was
// already invited to, each a button, and a field that takes a friend's
// six-letter room code. Either asks the room host whose room it is; the
// invitation alert follows.
class IncomingInvitesPopup : public RoomPopup, public gx::GXTextFieldDelegate {
public:
    static constexpr int kTag = 6403;
    // Invitations listed at most.
    static constexpr int kListed = 3;

    static IncomingInvitesPopup* Present(const std::vector<RoomInfo>& invitations);
    static IncomingInvitesPopup* create(const std::vector<RoomInfo>& invitations);
    // The one on show, or null.
    static IncomingInvitesPopup* Shown();
    // Says why the code led nowhere, on the one on show.
    static void ShowError(const std::string& error);
    // The invitation arrived: the one on show goes.
    static void DismissShown();

    bool init() override;
    void onStartRunning() override;
    void onStopRunning() override;
    void update(float dt) override;

    // Letters only, six at most; small letters count as capitals.
    bool vetoInsertText(gx::GXTextFieldTTF* sender, const char* text, int length) override;
    // The code field is the pop-up's only one: it keeps what is typed while
    // the pop-up is up, also when a button is pressed.
    bool vetoDetach(gx::GXTextFieldTTF* sender) override;

    void InvitationPressed(gx::GXObject* sender);
    void JoinPressed(gx::GXObject* sender);
    void ClosePressed(gx::GXObject* sender);

    // The code as typed, in capitals.
    std::string getCode() const;
    void setCode(const std::string& code);
    gx::GXTextFieldTTF* getCodeField() const { return m_pCodeField; }
    const char* getHint() const;
    gx::GXMenuItemSprite* getJoinItem() const { return m_pJoinItem; }
    gx::GXMenuItemSprite* getCloseItem() const { return m_pCloseItem; }
    gx::GXMenuItemSprite* getInvitationItem(int index) const;
    const std::vector<RoomInfo>& getInvitations() const { return m_invitations; }

private:
    explicit IncomingInvitesPopup(const std::vector<RoomInfo>& invitations);

    std::vector<RoomInfo> m_invitations;
    bool m_bAutoplayed = false;
    gx::GXTextFieldTTF* m_pCodeField = nullptr;
    gx::GXLabelTTF* m_pHintLabel = nullptr;
    gx::GXMenu* m_pMenu = nullptr;
    gx::GXMenuItemSprite* m_pJoinItem = nullptr;
    gx::GXMenuItemSprite* m_pCloseItem = nullptr;
    std::vector<gx::GXMenuItemSprite*> m_invitationItems;
};
