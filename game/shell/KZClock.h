#pragma once

#include <cstdint>

// The game's wall clock in whole seconds since 1970. Daily bonuses, reminders
// and play times all read it here, so that a test can stand it still.
class KZClock {
public:
    static int64_t now();
    // Pins the clock at the given second until `useSystemTime`.
    static void setNow(int64_t seconds);
    static void useSystemTime();
};
