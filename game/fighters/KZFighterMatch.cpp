/*
 * Keeps the one plugged match in a file-level pointer; Plug replaces it, and Plugged returns it.
 */
#include "game/fighters/KZFighterMatch.h"

namespace {

KZFighterMatch* s_pMatch = nullptr;

}  // namespace

void KZFighterMatch::Plug(KZFighterMatch* match)
{
    s_pMatch = match;
}

KZFighterMatch* KZFighterMatch::Plugged()
{
    return s_pMatch;
}
