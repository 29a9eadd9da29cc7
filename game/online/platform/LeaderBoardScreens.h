#pragma once

#include "game/online/platform/PeerPickerView.h"
#include "game/shell/KZPlugged.h"

// What the platform leaderboard asks of the screens: the boards, and the
// picker of a game on the local network. The screens plug in the one
// implementation where they are set up; with none the leaderboard answers as
// if the player had closed the boards or cancelled the picker.
class LeaderBoardScreens : public KZPlugged<LeaderBoardScreens> {
public:
    virtual ~LeaderBoardScreens() = default;

    // The boards' pop-up, open on that board.
    virtual void showBoard(int board) = 0;
    // The picker over the running scene, searching; it reports to `delegate`;
    // null when it could not be made.
    virtual PeerPickerView* openPeerPicker(PeerPickerView::Delegate* delegate) = 0;
};
