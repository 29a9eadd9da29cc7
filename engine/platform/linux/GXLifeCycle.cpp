/*
 * Tracks the application's lifecycle state in one process-wide instance and passes each accepted
 * change to a delegate. Resign-active, become-active and terminate are also posted to the shared
 * notification center. Each transition checks the current state and returns early when it does not
 * apply, so repeated or out-of-order calls are dropped. becomeActive and enterBackground first
 * call the neighbouring step, so one call walks through the states in between. With no delegate
 * set, a file-local default answers, handing background and foreground to the shared application
 * when one exists.
 */
#include "engine/platform/linux/GXLifeCycle.h"

#include "engine/platform/GXNotificationCenter.h"
#include "engine/platform/linux/GXApplication.h"

namespace gx {

namespace {

// Answers as an application without a controller of its own.
GXLifeCycleDelegate s_defaultDelegate;

void post(const char* pszName)
{
    GXNotificationCenter::sharedNotificationCenter()->postNotification(pszName);
}

}  // namespace

void GXLifeCycleDelegate::applicationDidEnterBackground()
{
    if (GXApplication* application = GXApplication::sharedApplication()) {
        application->applicationDidEnterBackground();
    }
}

void GXLifeCycleDelegate::applicationWillEnterForeground()
{
    if (GXApplication* application = GXApplication::sharedApplication()) {
        application->applicationWillEnterForeground();
    }
}

GXLifeCycle* GXLifeCycle::sharedLifeCycle()
{
    static GXLifeCycle lifeCycle;
    return &lifeCycle;
}

void GXLifeCycle::setDelegate(GXLifeCycleDelegate* pDelegate)
{
    m_pDelegate = pDelegate;
}

GXLifeCycleDelegate* GXLifeCycle::getDelegate() const
{
    return m_pDelegate ? m_pDelegate : &s_defaultDelegate;
}

void GXLifeCycle::didFinishLaunching()
{
    getDelegate()->applicationDidFinishLaunching();
}

void GXLifeCycle::resignActive()
{
    if (m_eState != State::kActive) {
        return;
    }
    m_eState = State::kInactive;
    // The delegate first, then the observers (the sound session), as the
    // phone's platform does.
    getDelegate()->applicationWillResignActive();
    post(kGXApplicationWillResignActive);
}

void GXLifeCycle::becomeActive()
{
    enterForeground();
    if (m_eState != State::kInactive) {
        return;
    }
    m_eState = State::kActive;
    getDelegate()->applicationDidBecomeActive();
    post(kGXApplicationDidBecomeActive);
}

void GXLifeCycle::enterBackground()
{
    // Example: from kActive this sets kInactive and posts the notification, then the check below
    // passes and the state becomes kBackground; a second call finds kBackground and does nothing.
    resignActive();
    if (m_eState != State::kInactive) {
        return;
    }
    m_eState = State::kBackground;
    getDelegate()->applicationDidEnterBackground();
}

void GXLifeCycle::enterForeground()
{
    if (m_eState != State::kBackground) {
        return;
    }
    m_eState = State::kInactive;
    getDelegate()->applicationWillEnterForeground();
}

void GXLifeCycle::memoryWarning()
{
    getDelegate()->applicationDidReceiveMemoryWarning();
}

void GXLifeCycle::terminate()
{
    enterBackground();
    post(kGXApplicationWillTerminate);
}

}  // namespace gx
