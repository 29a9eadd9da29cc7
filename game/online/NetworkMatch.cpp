#include "game/online/NetworkMatch.h"

namespace {

NetworkMatch* (*s_lookup)() = nullptr;

}  // namespace

void NetworkMatch::SetLookup(NetworkMatch* (*lookup)())
{
    s_lookup = lookup;
}

NetworkMatch* NetworkMatch::Running()
{
    return s_lookup ? s_lookup() : nullptr;
}
