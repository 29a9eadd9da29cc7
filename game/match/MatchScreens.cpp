/*
 * Returns the plugged screens, and logs one detail line naming the dropped request when none are
 * plugged.
 */
#include "game/match/MatchScreens.h"

#include "engine/platform/GXCommon.h"

MatchScreens* MatchScreens::For(const char* what)
{
    if (!Plugged()) {
        gx::gxLogDetail("No screens around the match: it goes on without %s", what);
    }
    return Plugged();
}
