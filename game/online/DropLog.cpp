/*
 * Limits drop messages per format: Line tells the first drop of a kind, counts the kind's drops
 * within the period after it, and tells that count before the first line of the next period. Times
 * come from the clock set by setClock, the wall clock by default.
 */
#include "game/online/DropLog.h"

#include <cstdarg>
#include <cstdio>

#include "engine/platform/GXCommon.h"

DropLog::DropLog() : m_pClock(&m_wallClock) {}

DropLog& DropLog::FromPeer()
{
    static DropLog s_peer;
    return s_peer;
}

void DropLog::setClock(gx::GXClock* pClock)
{
    // The counts are cleared because times from another clock do not compare with the stored
    // period starts.
    m_pClock = pClock ? pClock : &m_wallClock;
    m_kinds.clear();
}

double DropLog::Now()
{
    gx::GXTimeVal now{};
    m_pClock->getTimeOfDay(&now);
    // Seconds with their fraction: 12 s and 500000 µs give 12.5.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) / 1e6;
}

void DropLog::Line(const char* pszFormat, ...)
{
    const double now = Now();
    const auto found = m_kinds.find(pszFormat);
    // A clock set back starts a period too, rather than counting for ever.
    if (found != m_kinds.end() && now >= found->second.periodStart &&
        now - found->second.periodStart < kPeriodSeconds) {
        ++found->second.counted;
        return;
    }
    Kind& kind = m_kinds[pszFormat];
    // Five drops of a kind within 10 s: the first is written and four counted, then the next drop
    // after the period writes "4 more dropped".
    if (kind.counted > 0) {
        gx::gxLog("%ld more dropped as \"%s\" in the %.0f s after it", kind.counted, kind.firstLine.c_str(),
                  kPeriodSeconds);
    }
    char line[512];
    va_list args;
    va_start(args, pszFormat);
    // The written line is cut at 511 characters.
    std::vsnprintf(line, sizeof(line), pszFormat, args);
    va_end(args);
    gx::gxLog("%s", line);
    kind = Kind{now, 0, line};
}
