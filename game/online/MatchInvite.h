#pragma once

#include <functional>
#include <string>
#include <vector>

// An invitation to a direct match that the player accepted: the address of
// the game that hosts it. The game hears of it through the invite handler,
// which the signed-in manager installs; one accepted before any handler is
// installed waits for it.
struct MatchInvite {
    std::string host;
    int port = 0;

    using Handler = std::function<void(const MatchInvite& invite, const std::vector<std::string>& playersToInvite)>;

    // The handler installed last is the one told.
    static void setInviteHandler(Handler handler);
    // The player accepted an invitation (brimvale --join HOST:N).
    static void accept(const MatchInvite& invite);
    // "HOST:N" with N 1 to 65535; false, and nothing written, for anything else.
    static bool parse(const std::string& text, MatchInvite* invite);
};
