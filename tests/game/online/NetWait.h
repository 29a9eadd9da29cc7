#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Runs frames until done() holds or the deadline passes. The deadline is on
// the wall clock: the network does not follow a test's virtual clock.
inline bool RunFramesUntil(const std::function<void()>& frame, const std::function<bool()>& done,
                           std::chrono::milliseconds deadline = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        frame();
        std::this_thread::yield();
    }
    return true;
}
