#pragma once

#include "game/online/platform/MatchmakerView.h"
#include "game/shell/KZPlugged.h"

namespace gx {
class GXNode;
}

struct MatchInvite;

// What the games-service manager asks of the screens: the matchmaker. The
// screens plug in the one implementation where they are set up; with none
// the manager answers as if the player had cancelled.
class GameCenterScreens : public KZPlugged<GameCenterScreens> {
public:
    virtual ~GameCenterScreens() = default;

    // The matchmaker over `parent` (the running scene when null): for the
    // accepted invitation when there is one, else for a request of
    // minPlayers to maxPlayers. It reports to `delegate`; null when it could
    // not be made.
    virtual MatchmakerView* openMatchmaker(int minPlayers, int maxPlayers, const MatchInvite* invite,
                                           gx::GXNode* parent, MatchmakerView::Delegate* delegate) = 0;
};
