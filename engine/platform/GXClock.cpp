/*
 * Reads wall-clock time either from the system or from a GXClock installed with setSource, and
 * provides a virtual clock that stores whole microseconds and moves only when tick or advance is
 * called. Installing a GXVirtualClock as the source makes every gxGetTimeOfDay caller see its
 * time.
 */
#include "engine/platform/GXClock.h"

#include <sys/time.h>

#include <cmath>

namespace gx {

namespace {

GXClock* s_pWallSource = nullptr;

}  // namespace

int gxGetTimeOfDay(GXTimeVal* tp, void*)
{
    // An installed source takes precedence over the system clock; with a null record nothing is
    // read and 0 is still returned.
    if (tp && s_pWallSource) {
        s_pWallSource->getTimeOfDay(tp);
    } else if (tp) {
        timeval now;
        gettimeofday(&now, nullptr);
        tp->tv_sec = now.tv_sec;
        tp->tv_usec = static_cast<int32_t>(now.tv_usec);
    }
    return 0;
}

void GXWallClock::getTimeOfDay(GXTimeVal* tp)
{
    gxGetTimeOfDay(tp, nullptr);
}

void GXWallClock::setSource(GXClock* pSource)
{
    s_pWallSource = pSource;
}

// Starts one second in, so that a first reading differs from a zeroed record.
GXVirtualClock::GXVirtualClock(double dFrameInterval) : m_dFrameInterval(dFrameInterval), m_lMicroseconds(1000000) {}

void GXVirtualClock::getTimeOfDay(GXTimeVal* tp)
{
    tp->tv_sec = m_lMicroseconds / 1000000;
    tp->tv_usec = static_cast<int32_t>(m_lMicroseconds % 1000000);
}

void GXVirtualClock::tick()
{
    advance(m_dFrameInterval);
}

void GXVirtualClock::advance(double dSeconds)
{
    // Rounded to the nearest microsecond: 1/60 s gives 16667, so sixty ticks advance 1000020
    // microseconds rather than exactly one second.
    m_lMicroseconds += std::llround(dSeconds * 1000000.0);
}

}  // namespace gx
