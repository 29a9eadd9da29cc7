/*
 * Answers each call of the online services' screen interfaces by passing it to the matching pop-up
 * or helper; it keeps no state of its own. PlugIn makes one function-local instance and registers
 * it with all four interfaces, so a second call plugs in the same object again.
 */
#include "game/screens/online/OnlineScreens.h"

#include "game/screens/ScreenHelpers.h"
#include "game/screens/TopMessage.h"
#include "game/screens/online/BoardPopup.h"
#include "game/screens/online/IncomingInvitesPopup.h"
#include "game/screens/online/InviteFriendsPopup.h"
#include "game/screens/online/MatchmakerPopupView.h"
#include "game/screens/online/PeerPickerPopupView.h"
#include "game/screens/online/RoomPopupLook.h"
#include "game/shell/KZGameInfo.h"

void OnlineScreens::PlugIn()
{
    static OnlineScreens s_screens;
    ServiceNotices::Plug(&s_screens);
    LeaderBoardScreens::Plug(&s_screens);
    GameCenterScreens::Plug(&s_screens);
    RoomScreens::Plug(&s_screens);
}

void OnlineScreens::showNotice(const char* key, const std::string& detail)
{
    ShowNotice(key, detail);
}

void OnlineScreens::showTopMessage(int number)
{
    // With no top banner, the message is dropped without a word.
    if (g_topMessage) {
        g_topMessage->ShowMessage(number);
    }
}

void OnlineScreens::showBoard(int board)
{
    BoardPopup::Show(board);
}

PeerPickerView* OnlineScreens::openPeerPicker(PeerPickerView::Delegate* delegate)
{
    return PeerPickerPopupView::open(delegate);
}

MatchmakerView* OnlineScreens::openMatchmaker(int minPlayers, int maxPlayers, const MatchInvite* invite,
                                              gx::GXNode* parent, MatchmakerView::Delegate* delegate)
{
    // Null comes back, already logged, when the pop-up could not be made.
    return MatchmakerPopupView::open(minPlayers, maxPlayers, invite, parent, delegate);
}

void OnlineScreens::showInviting()
{
    // Inviting and waiting share one pop-up and differ only in its mode; inviting has no text.
    InviteFriendsPopup::Present(InviteFriendsPopup::kInvite, "");
}

void OnlineScreens::showWaiting(const std::string& text)
{
    InviteFriendsPopup::Present(InviteFriendsPopup::kWaiting, text);
}

void OnlineScreens::showIncomingInvites(const std::vector<RoomInfo>& invitations)
{
    IncomingInvitesPopup::Present(invitations);
}

void OnlineScreens::showRoomError(const std::string& error)
{
    IncomingInvitesPopup::ShowError(error);
}

void OnlineScreens::dismissIncomingInvites()
{
    IncomingInvitesPopup::DismissShown();
}

void OnlineScreens::ask(const char* title, const std::string& text, gx::GXFiniteTimeAction* accept,
                        gx::GXFiniteTimeAction* cancel)
{
    PresentRoomAlert(title, text, accept, cancel);
}
