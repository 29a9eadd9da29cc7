#pragma once

#include <cstdint>

namespace gx {

// A wall-clock reading, laid out like the system's time-of-day record.
struct GXTimeVal {
    int64_t tv_sec;
    int32_t tv_usec;
};

// Fills the record with the current wall-clock time when it is not null; the
// time zone is ignored. Always 0. For dating only (logs, saves, the day of a
// bonus): the wall clock jumps when it is set, so nothing is timed on it.
int gxGetTimeOfDay(GXTimeVal* tp, void* tzp);

// Where the director reads the time between frames. A window runs on the
// steady clock; a headless run and the tests use the virtual clock, so that N
// frames are the same on every machine at any speed.
class GXClock {
public:
    virtual ~GXClock() = default;
    virtual void getTimeOfDay(GXTimeVal* tp) = 0;
};

class GXWallClock : public GXClock {
public:
    void getTimeOfDay(GXTimeVal* tp) override;

    // Where gxGetTimeOfDay reads the wall clock; null restores the system's.
    // A test puts the wall clock forward or back with it, without touching
    // the machine's. Not owned.
    static void setSource(GXClock* pSource);
};

// Stands still until told to move: tick advances exactly one frame interval.
class GXVirtualClock : public GXClock {
public:
    explicit GXVirtualClock(double dFrameInterval = 1.0 / 60.0);

    void getTimeOfDay(GXTimeVal* tp) override;

    void setFrameInterval(double dSeconds) { m_dFrameInterval = dSeconds; }
    double getFrameInterval() const { return m_dFrameInterval; }
    void tick();
    // Moves the time by any amount, backwards too.
    void advance(double dSeconds);

private:
    double m_dFrameInterval;
    int64_t m_lMicroseconds;
};

}  // namespace gx
