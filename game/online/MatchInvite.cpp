#include "game/online/MatchInvite.h"

#include <optional>
#include <utility>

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
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size() || colon + 6 < text.size()) {
        return false;
    }
    const std::string digits = text.substr(colon + 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const int port = std::stoi(digits);
    if (port < 1 || port > 65535) {
        return false;
    }
    invite->host = text.substr(0, colon);
    invite->port = port;
    return true;
}
