#include "game/match/MatchScreens.h"

#include "engine/platform/GXCommon.h"

namespace {

MatchScreens* s_pScreens = nullptr;

}  // namespace

void MatchScreens::Plug(MatchScreens* screens)
{
    s_pScreens = screens;
}

MatchScreens* MatchScreens::Plugged()
{
    return s_pScreens;
}

MatchScreens* MatchScreens::For(const char* what)
{
    if (!s_pScreens) {
        gx::gxLogDetail("No screens around the match: it goes on without %s", what);
    }
    return s_pScreens;
}
