#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

namespace gx {

class GXDisplayLink;

// Owns the display link and turns its firings into the director's frames.
// There is at most one caller, and it has at most one scheduled link.
class GXDirectorCaller {
public:
    static GXDirectorCaller* sharedDirectorCaller();
    static void destroy();

    // Replaces the display link by a fresh one firing every `interval` refreshes.
    void startMainLoop();
    // The interval in seconds becomes whole display refreshes at 60 a second,
    // truncated (1/60 s is 1, 0.25 s is 15); the link restarts with it.
    void setAnimationInterval(double dInterval);
    // One frame: the shared surface's context becomes current and the director draws.
    void doCaller();

    int getInterval() const { return interval; }
    GXDisplayLink* getDisplayLink() const { return displayLink; }

private:
    GXDirectorCaller() = default;
    ~GXDirectorCaller();
    GXDirectorCaller(const GXDirectorCaller&) = delete;
    GXDirectorCaller& operator=(const GXDirectorCaller&) = delete;

    GXDisplayLink* displayLink = nullptr;
    int interval = 1;
};

}  // namespace gx
