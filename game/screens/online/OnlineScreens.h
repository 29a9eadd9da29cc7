#pragma once

#include <string>
#include <vector>

#include "game/online/ServiceNotices.h"
#include "game/online/platform/GameCenterScreens.h"
#include "game/online/platform/LeaderBoardScreens.h"
#include "game/online/platform/RoomScreens.h"

// What the online services ask of the screens, answered with the game's own
// pop-ups: notices and the top banner, the boards, the peer picker, the
// matchmaker, the room screens and their questions. Plugged in where the
// screens are set up (the program's start, the main menu), and by the tests
// that use the services without them.
class OnlineScreens : public ServiceNotices, public LeaderBoardScreens, public GameCenterScreens, public RoomScreens {
public:
    // Plugs the one instance into every service.
    static void PlugIn();

    void showNotice(const char* key, const std::string& detail) override;
    void showTopMessage(int number) override;

    void showBoard(int board) override;
    PeerPickerView* openPeerPicker(PeerPickerView::Delegate* delegate) override;

    MatchmakerView* openMatchmaker(int minPlayers, int maxPlayers, const MatchInvite* invite, gx::GXNode* parent,
                                   MatchmakerView::Delegate* delegate) override;

    void showInviting() override;
    void showWaiting(const std::string& text) override;
    void showIncomingInvites(const std::vector<RoomInfo>& invitations) override;
    void showRoomError(const std::string& error) override;
    void dismissIncomingInvites() override;
    void ask(const char* title, const std::string& text, gx::GXFiniteTimeAction* accept,
             gx::GXFiniteTimeAction* cancel) override;
};
