/*
 * Finds the running match through the plugged-in Lookup, null without one.
 */
#include "game/online/NetworkMatch.h"

NetworkMatch* NetworkMatch::Running()
{
    Lookup* lookup = Lookup::Plugged();
    return lookup ? lookup->Running() : nullptr;
}
