/*
 * Returns the system's whole seconds unless setNow has pinned a value, which every read returns
 * until useSystemTime.
 */
#include "game/shell/KZClock.h"

#include "engine/platform/GXClock.h"

namespace {

bool s_bPinned = false;
int64_t s_nPinnedSeconds = 0;

}  // namespace

int64_t KZClock::now()
{
    if (s_bPinned) {
        return s_nPinnedSeconds;
    }
    gx::GXTimeVal now{};
    gx::gxGetTimeOfDay(&now, nullptr);
    return now.tv_sec;
}

void KZClock::setNow(int64_t seconds)
{
    s_bPinned = true;
    s_nPinnedSeconds = seconds;
}

void KZClock::useSystemTime()
{
    s_bPinned = false;
}
