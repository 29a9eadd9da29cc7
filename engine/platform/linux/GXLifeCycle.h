#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

namespace gx {

// What the program does on the events a phone's platform sends its
// application. The game's application controller answers them; a program
// without one leaves the defaults, which hand background and foreground to
// the shared application.
class GXLifeCycleDelegate {
public:
    virtual ~GXLifeCycleDelegate() = default;
    // Once the application runs and its display link is started.
    virtual void applicationDidFinishLaunching() {}
    virtual void applicationWillResignActive() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();
    virtual void applicationDidReceiveMemoryWarning() {}
};

// The application's state as a phone keeps it: active, inactive (still
// shown, no input) or in the background. A desktop window's focus and
// minimise events arrive in any order and repeat; this keeps the sequence a
// phone guarantees, so the delegate never sees background without resign
// first, nor become-active while in the background.
class GXLifeCycle {
public:
    enum class State { kActive, kInactive, kBackground };

    static GXLifeCycle* sharedLifeCycle();

    // Not owned; null goes back to the defaults.
    void setDelegate(GXLifeCycleDelegate* pDelegate);
    GXLifeCycleDelegate* getDelegate() const;
    State getState() const { return m_eState; }

    void didFinishLaunching();
    void resignActive();
    // From the background this comes back to the foreground first.
    void becomeActive();
    // From active this resigns first.
    void enterBackground();
    void enterForeground();
    void memoryWarning();
    // Leaving the program is leaving the application on a phone: it resigns
    // and goes to the background before it ends.
    void terminate();

    // The player asked the program to end (the title's quit question): the
    // host ends the run at the end of the frame, as closing the window does.
    void requestEnd() { m_bEndRequested = true; }
    bool isEndRequested() const { return m_bEndRequested; }

    // A new run starts active, as a launched application does.
    void reset()
    {
        m_eState = State::kActive;
        m_bEndRequested = false;
    }

private:
    GXLifeCycleDelegate* m_pDelegate = nullptr;
    State m_eState = State::kActive;
    bool m_bEndRequested = false;
};

}  // namespace gx
