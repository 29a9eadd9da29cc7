#pragma once

#include <string>

#include "game/screens/online/RoomPopup.h"

namespace gx {
class GXLabelTTF;
class GXMenu;
class GXMenuItemSprite;
}  // namespace gx

// The room screen of the games service. Inviting, it shows the code of the
// room just made, for a friend to enter, and offers the other two ways into
// a game: a friend's code, or a quick match with whoever else is looking.
// Waiting, it says what it waits for. It goes by itself once the room is
// active; closed, it leaves the room.
class InviteFriendsPopup : public RoomPopup {
public:
    enum Kind { kInvite, kWaiting };
    static constexpr int kTag = 6402;

    // Over the running scene, in place of another room screen.
    static InviteFriendsPopup* Present(Kind kind, const std::string& text);
    static InviteFriendsPopup* create(Kind kind, const std::string& text);

    bool init() override;
    void update(float dt) override;

    void QuickMatchPressed(gx::GXObject* sender);
    void CodePressed(gx::GXObject* sender);
    void ClosePressed(gx::GXObject* sender);

    Kind getKind() const { return m_eKind; }
    // The code on show, "" until the room has one.
    const std::string& getShownCode() const { return m_shownCode; }
    gx::GXMenuItemSprite* getQuickMatchItem() const { return m_pQuickItem; }
    gx::GXMenuItemSprite* getCodeItem() const { return m_pCodeItem; }
    gx::GXMenuItemSprite* getCloseItem() const { return m_pCloseItem; }

private:
    InviteFriendsPopup(Kind kind, const std::string& text);
    void Autoplay();

    Kind m_eKind;
    std::string m_text;
    std::string m_shownCode;
    bool m_bAutoplayed = false;
    gx::GXLabelTTF* m_pCodeLabel = nullptr;
    gx::GXMenu* m_pMenu = nullptr;
    gx::GXMenuItemSprite* m_pQuickItem = nullptr;
    gx::GXMenuItemSprite* m_pCodeItem = nullptr;
    gx::GXMenuItemSprite* m_pCloseItem = nullptr;
};
