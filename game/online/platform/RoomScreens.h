#pragma once

#include <string>
#include <vector>

#include "game/online/RoomMessage.h"
#include "game/shell/KZPlugged.h"

namespace gx {
class GXFiniteTimeAction;
}

// What the room manager and the lobby ask of the screens: the room screen
// while a room is made or joined, the incoming invitations, and their
// questions. The screens plug in the one implementation where they are set
// up; with none the manager and the lobby answer as if the player had closed
// the screen or said no.
class RoomScreens : public KZPlugged<RoomScreens> {
public:
    virtual ~RoomScreens() = default;

    // The room screen inviting: the new room's code for a friend to enter.
    virtual void showInviting() = 0;
    // The room screen waiting, saying what for.
    virtual void showWaiting(const std::string& text) = 0;
    virtual void showIncomingInvites(const std::vector<RoomInfo>& invitations) = 0;
    // Why a friend's code led nowhere, on the incoming invitations if shown.
    virtual void showRoomError(const std::string& error) = 0;
    // An invitation arrived: the incoming invitations, if shown, go.
    virtual void dismissIncomingInvites() = 0;
    // A question: `accept` runs on its second button, `cancel` on its first.
    virtual void ask(const char* title, const std::string& text, gx::GXFiniteTimeAction* accept,
                     gx::GXFiniteTimeAction* cancel) = 0;
};
