/*
 * Checks that the shared GXLifeCycle turns window events, which arrive in any order and may
 * repeat, into the delegate calls and notifications of a phone's life cycle, each change sent
 * once. RecordingDelegate writes each delegate call as a word and each notification it observes as
 * a mark, so a single string shows both and their order. Each case resets the life cycle, attaches
 * a fresh delegate, plays its steps and detaches the delegate before comparing.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/GXNotificationCenter.h"
#include "engine/platform/linux/GXLifeCycle.h"

namespace gx {
namespace {

// Writes down what the application is told, observers included.
class RecordingDelegate : public GXLifeCycleDelegate {
public:
    // The notifications to observers are written as +R, +A and +T.
    RecordingDelegate()
    {
        // The observers are registered with this as their owner, so the destructor can remove all
        // of them in one call. Each mark is copied into its lambda as a string.
        GXNotificationCenter* center = GXNotificationCenter::sharedNotificationCenter();
        const std::pair<const char*, const char*> notifications[] = {
            {kGXApplicationWillResignActive, "+R"},
            {kGXApplicationDidBecomeActive, "+A"},
            {kGXApplicationWillTerminate, "+T"},
        };
        for (const auto& [name, mark] : notifications) {
            center->addObserver(this, name, [this, mark = std::string(mark)](GXObject*) { m_seen += mark; });
        }
    }
    // The notification center is shared and outlives each delegate. Without this removal, a later
    // notification would write into a destroyed delegate.
    ~RecordingDelegate() override { GXNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }

    void applicationWillResignActive() override { m_seen += " resign"; }
    void applicationDidBecomeActive() override { m_seen += " active"; }
    void applicationDidEnterBackground() override { m_seen += " background"; }
    void applicationWillEnterForeground() override { m_seen += " foreground"; }
    void applicationDidReceiveMemoryWarning() override { m_seen += " memory"; }

    const std::string& seen() const { return m_seen; }

private:
    std::string m_seen;
};

// Each step stands for one life-cycle call in the switch below.
enum Step { kResign, kActive, kBackground, kForeground, kTerminate, kMemory };

// A window's events come in any order and repeat; the application sees
// them in the order of a phone's life cycle, each change once.
TEST(GXLifeCycle, WindowEventsReachTheApplicationInTheOrderOfAPhonesLifeCycle)
{
    // Going to the background while active resigns first. Regaining focus while in the background
    // comes to the foreground first. A foreground event when never in the background sends
    // nothing. Closing resigns, goes to the background and posts only the +T notification, and
    // closing again from the background gives the same result.
    const struct {
        const char* what;
        std::vector<Step> steps;
        const char* seen;
    } cases[] = {
        {"focus lost and back", {kResign, kActive}, " resign+R active+A"},
        {"focus events repeat", {kResign, kResign, kActive, kActive}, " resign+R active+A"},
        {"minimised while focused resigns first", {kBackground}, " resign+R background"},
        {"focus back while minimised comes to the foreground first",
         {kBackground, kActive},
         " resign+R background foreground active+A"},
        {"restored without the focus stays inactive",
         {kBackground, kForeground, kForeground},
         " resign+R background foreground"},
        {"restored when never minimised", {kForeground}, ""},
        {"closing leaves as the phone's home button does", {kTerminate}, " resign+R background+T"},
        {"closing while minimised", {kBackground, kTerminate}, " resign+R background+T"},
        {"memory warnings come in any state", {kBackground, kMemory}, " resign+R background memory"},
    };
    GXLifeCycle* lifeCycle = GXLifeCycle::sharedLifeCycle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingDelegate delegate;
        // The reset comes before setDelegate, so the state left by the previous case's steps
        // cannot change which calls this case sees.
        lifeCycle->reset();
        lifeCycle->setDelegate(&delegate);
        for (Step step : c.steps) {
            switch (step) {
            case kResign:
                lifeCycle->resignActive();
                break;
            case kActive:
                lifeCycle->becomeActive();
                break;
            case kBackground:
                lifeCycle->enterBackground();
                break;
            case kForeground:
                lifeCycle->enterForeground();
                break;
            case kTerminate:
                lifeCycle->terminate();
                break;
            case kMemory:
                lifeCycle->memoryWarning();
                break;
            }
        }
        // The delegate is detached before it is destroyed at the end of the iteration.
        lifeCycle->setDelegate(nullptr);
        EXPECT_EQ(delegate.seen(), c.seen);
    }
    // Leaves the shared life cycle in its starting state for later tests.
    lifeCycle->reset();
}

}  // namespace
}  // namespace gx
