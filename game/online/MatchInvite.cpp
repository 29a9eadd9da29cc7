/*
 * Keeps one handler and at most one waiting invite for the process; a later accept before any
 * handler replaces the waiting one, and installing a handler delivers it once, always with an
 * empty list of players.
 */
#include "game/online/MatchInvite.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "game/online/NetLink.h"

namespace {

struct InviteState {
    MatchInvite::Handler handler;
    std::optional<MatchInvite> waiting;
};

InviteState& state()
{
    static InviteState s_state;
    return s_state;
}

}  // namespace

void MatchInvite::setInviteHandler(Handler handler)
{
    state().handler = std::move(handler);
    if (state().handler && state().waiting) {
        // Copied before the reset destroys the waiting value, and cleared before the call, so the
        // handler is told of it once.
        const MatchInvite invite = *state().waiting;
        state().waiting.reset();
        state().handler(invite, {});
    }
}

void MatchInvite::accept(const MatchInvite& invite)
{
    if (!state().handler) {
        state().waiting = invite;
        return;
    }
    state().handler(invite, {});
}

bool MatchInvite::parse(const std::string& text, MatchInvite* invite)
{
    std::string host;
    uint16_t port = 0;
    if (!NetLink::ParseHostPort(text, &host, &port)) {
        return false;
    }
    invite->host = host;
    invite->port = port;
    return true;
}
