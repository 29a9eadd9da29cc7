#pragma once

#include "engine/platform/GXClock.h"

namespace gx {

// The time since an arbitrary start on a clock that only ever moves forward
// at the pace of real time: what measures a frame or a wait. The wall clock
// is for dating; it is set forward or back (by hand, by time service, or as
// it drifts), and a wait timed on it would end too early or too late.
class GXSteadyClock : public GXClock {
public:
    void getTimeOfDay(GXTimeVal* tp) override;
};

}  // namespace gx
