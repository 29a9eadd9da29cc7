#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include <functional>

namespace gx {

// The display's refresh signal, as the host's loop sees it. A link added to
// the run loop fires its action once every frame-interval refreshes; the
// host reports each refresh (a vsync in a window, one virtual step headless)
// through displayDidRefresh. Main thread only.
class GXDisplayLink {
public:
    explicit GXDisplayLink(std::function<void()> action);
    ~GXDisplayLink();
    GXDisplayLink(const GXDisplayLink&) = delete;
    GXDisplayLink& operator=(const GXDisplayLink&) = delete;

    // Refreshes per firing; values below 1 count as 1.
    void setFrameInterval(int nFrameInterval);
    int getFrameInterval() const { return m_nFrameInterval; }

    void addToRunLoop();
    // Takes the link off the run loop for good: it never fires again.
    void invalidate();
    bool isScheduled() const { return m_bScheduled; }

    // One display refresh: every scheduled link counts it and fires when due.
    static void displayDidRefresh();
    // Whether any link is scheduled, so that a host can tell an idle loop.
    static bool hasScheduledLinks();

private:
    void refresh();

    std::function<void()> m_action;
    int m_nFrameInterval = 1;
    int m_nRefreshes = 0;
    bool m_bScheduled = false;
    bool m_bInvalid = false;
};

}  // namespace gx
