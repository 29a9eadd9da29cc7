/*
 * Reads the steady clock in microseconds and splits the reading into seconds and leftover
 * microseconds, so 3,500,000 becomes 3 and 500,000.
 */
#include "engine/platform/GXSteadyClock.h"

#include <chrono>

namespace gx {

void GXSteadyClock::getTimeOfDay(GXTimeVal* tp)
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const int64_t micro = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    tp->tv_sec = micro / 1000000;
    tp->tv_usec = static_cast<int32_t>(micro % 1000000);
}

}  // namespace gx
