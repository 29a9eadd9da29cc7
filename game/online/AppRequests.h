#pragma once

#include <cstdint>
#include <string>

#include "game/shell/KZPlugged.h"

// A local reminder as it was asked for: the desktop shows none.
struct AppReminder {
    int64_t fireDate;
    std::string alertBody;
    std::string alertAction;
    int badgeNumber;
};

// What the game asks of the application that runs it: to share the game and
// to remind the player later. The application plugs in the one implementation as it starts; with
// none, a request is only logged.
class AppRequests : public KZPlugged<AppRequests> {
public:
    virtual ~AppRequests() = default;

    // Shares the kind's text (and picture) of the game.
    virtual void shareAction(int kind) = 0;
    virtual void scheduleLocalNotification(const AppReminder& reminder) = 0;
};
