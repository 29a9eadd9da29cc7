#pragma once

#include <functional>

// Work that must reach the game on the main thread at the next frame, the way
// the platform's services deliver their results: the caller's stack has
// unwound, and the game sees the result from its own loop. Runs in the order
// posted; work posted while the queue runs waits for the frame after.
class MainQueue {
public:
    static void Post(std::function<void()> work);
    // Drops every waiting piece of work (tests that tear the director down).
    static void Clear();
    static bool IsEmpty();
};
