/*
 * A room popup of two kinds: the inviting kind shows the room's code and offers quick match, code
 * entry and close, while the waiting kind shows the caller's text with only a close button. update
 * polls the room client every frame: it copies a new room code into the label, dismisses the popup
 * once the room is active, and runs any autoplay choice on its first pass. Each button handler
 * ignores presses once closing, plays a click and dismisses before handing off to MPManager or the
 * room client.
 */
#include "game/screens/online/InviteFriendsPopup.h"

#include "engine/GXDirector.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/menu_nodes/GXMenu.h"
#include "game/online/RoomClient.h"
#include "game/online/platform/MPManager.h"
#include "game/online/platform/RoomAutoplay.h"
#include "game/screens/online/RoomPopupLook.h"
#include "game/shell/HC.h"
#include "game/shell/KZUtils.h"

InviteFriendsPopup* InviteFriendsPopup::Present(Kind kind, const std::string& text)
{
    // Null when init fails; otherwise presented under kTag.
    InviteFriendsPopup* popup = create(kind, text);
    if (popup) {
        PresentRoomPopup(popup, kTag);
    }
    return popup;
}

InviteFriendsPopup* InviteFriendsPopup::create(Kind kind, const std::string& text)
{
    auto* popup = new InviteFriendsPopup(kind, text);
    // An init failure drops the creation reference with release.
    if (!popup->init()) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

InviteFriendsPopup::InviteFriendsPopup(Kind kind, const std::string& text) : m_eKind(kind), m_text(text) {}

bool InviteFriendsPopup::init()
{
    if (!RoomPopup::init()) {
        return false;
    }
    const gx::GXSize panel = m_pPanel->getContentSize();
    const bool inviting = m_eKind == kInvite;
    AddRoomLabel(
        m_pPanel,
        inviting ? LocalizedText("online", "roomInvite").c_str() : LocalizedText("online", "roomService").c_str(), 40,
        gx::GXPoint(panel.width / 2, kRoomTitleY), kRoomTitleColour);
    // In the waiting kind the caller's text stands in place of the code prompt.
    AddRoomLabel(m_pPanel, inviting ? LocalizedText("online", "roomYourCode").c_str() : m_text.c_str(), 26,
                 gx::GXPoint(panel.width / 2, kRoomTextY), kRoomTextColour);
    if (inviting) {
        // The dashes stay until update sees a room code; only the inviting kind has this label.
        m_pCodeLabel =
            AddRoomLabel(m_pPanel, "- - - - - -", 72, gx::GXPoint(panel.width / 2, kRoomCodeY), kRoomCodeColour);
    }
    const auto handler = [](void (InviteFriendsPopup::*method)(gx::GXObject*)) {
        return static_cast<gx::GXMenuHandler>(method);
    };
    m_pCloseItem =
        MakeRoomButton(LocalizedText("online", "roomClose").c_str(), this, handler(&InviteFriendsPopup::ClosePressed));
    if (inviting) {
        m_pCodeItem = MakeRoomButton(LocalizedText("online", "roomEnterCode").c_str(), this,
                                     handler(&InviteFriendsPopup::CodePressed));
        m_pQuickItem = MakeRoomButton(LocalizedText("online", "roomQuick").c_str(), this,
                                      handler(&InviteFriendsPopup::QuickMatchPressed));
        // After alignment the buttons run left to right: quick match, code, close.
        m_pMenu = gx::GXMenu::create(m_pQuickItem, m_pCodeItem, m_pCloseItem, nullptr);
    } else {
        // In the waiting kind the quick and code items stay null.
        m_pMenu = gx::GXMenu::create(m_pCloseItem, nullptr);
    }
    m_pMenu->alignItemsHorizontallyWithPadding(16);
    m_pMenu->setPosition(gx::GXPoint(panel.width / 2, kRoomButtonsY));
    m_pMenu->setTouchPriority(kRoomTouchPriority - 1);
    m_pPanel->addChild(m_pMenu, 15);
    return true;
}

void InviteFriendsPopup::update(float)
{
    // Polling stops once Dismiss has begun.
    if (m_bClosing) {
        return;
    }
    const std::shared_ptr<RoomInfo> room = MPManager::sharedInstance()->getClient()->getRoom();
    // The label changes only when the code does, so the autoplay callback gets each distinct code
    // once.
    if (room && m_pCodeLabel && !room->code.empty() && room->code != m_shownCode) {
        m_shownCode = room->code;
        m_pCodeLabel->setString(m_shownCode.c_str());
        RoomAutoplay& autoplay = RoomAutoplay::shared();
        // The callback fires only when it is set and autoplay is of the invite kind.
        if (autoplay.kind == RoomAutoplay::kInvite && autoplay.codeShown) {
            autoplay.codeShown(m_shownCode);
        }
    }
    // Checked before autoplay, so a room that is already active never triggers it.
    if (room && room->status == kRoomActive) {
        // The game goes on through its packets: the screen has done its part.
        Dismiss();
        return;
    }
    // Runs once, on the first update that does not dismiss.
    if (!m_bAutoplayed) {
        m_bAutoplayed = true;
        Autoplay();
    }
}

void InviteFriendsPopup::Autoplay()
{
    const RoomAutoplay& autoplay = RoomAutoplay::shared();
    // Only the inviting kind has the buttons that autoplay would press.
    if (m_eKind != kInvite) {
        return;
    }
    if (autoplay.kind == RoomAutoplay::kQuickMatch) {
        QuickMatchPressed(m_pQuickItem);
    } else if (autoplay.kind == RoomAutoplay::kCode) {
        CodePressed(m_pCodeItem);
    }
}

void InviteFriendsPopup::QuickMatchPressed(gx::GXObject*)
{
    if (m_bClosing) {
        return;
    }
    HC::PlaySound("ButtonSub.mp3");
    Dismiss();
    // The quick match asks for two players in total.
    MPManager::sharedInstance()->startQuickMatchGameWithTotalPlayers(2);
}

void InviteFriendsPopup::CodePressed(gx::GXObject*)
{
    if (m_bClosing) {
        return;
    }
    HC::PlaySound("ButtonSub.mp3");
    // The invitation room is no longer wanted once the player joins another.
    MPManager::sharedInstance()->getClient()->leaveRoom();
    Dismiss();
    // Hands over to the screen where a friend's code is entered.
    MPManager::sharedInstance()->showIncomingInvitesScreen();
}

void InviteFriendsPopup::ClosePressed(gx::GXObject*)
{
    if (m_bClosing) {
        return;
    }
    HC::PlaySound("ButtonSub.mp3");
    RoomClient* client = MPManager::sharedInstance()->getClient();
    // The room is left before the popup goes, and the client is told the launcher is gone after
    // it.
    client->leaveRoom();
    Dismiss();
    client->reportLauncherDisappeared();
}
