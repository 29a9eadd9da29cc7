/*
 * Checks the shared GXNotificationCenter: observers register a callback for each owner and name,
 * posts call the callbacks for that name with the posted object, and removal works by name or for
 * a whole owner. The fixture's two ints serve only as distinct owner addresses. TearDown removes
 * both owners because the center outlives each test, and it would otherwise keep callbacks that
 * capture a finished test's fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/GXInteger.h"
#include "engine/platform/GXNotificationCenter.h"

using namespace gx;

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        center->removeAllObservers(&first);
        center->removeAllObservers(&second);
    }

    GXNotificationCenter* center = GXNotificationCenter::sharedNotificationCenter();
    int first = 0, second = 0;
    std::vector<std::string> calls;
};

TEST_F(NotificationCenterTest, PostsReachTheObserversOfThatNameWithTheObject)
{
    GXInteger value(7);
    center->addObserver(&first, "a", [&](GXObject* object) {
        calls.push_back("first a " + std::to_string(object ? static_cast<GXInteger*>(object)->getValue() : -1));
    });
    center->addObserver(&second, "a", [&](GXObject*) { calls.push_back("second a"); });
    center->addObserver(&second, "b", [&](GXObject*) { calls.push_back("second b"); });
    center->postNotification("a", &value);
    // A name with no observers calls nothing.
    center->postNotification("c");
    center->removeObserver(&second, "a");
    // A post without an object delivers null, which the first callback records as -1.
    center->postNotification("a");
    center->removeAllObservers(&second);
    center->postNotification("b");
    EXPECT_EQ(calls, (std::vector<std::string>{"first a 7", "second a", "first a -1"}));
}

TEST_F(NotificationCenterTest, AnObserverMayRemoveItselfOrAnotherWhileCalled)
{
    center->addObserver(&first, "a", [&](GXObject*) {
        calls.push_back("first");
        // Removing both owners inside the first callback stops the second one from running in this
        // post, and the next post finds no observers at all.
        center->removeAllObservers(&first);
        center->removeAllObservers(&second);
    });
    center->addObserver(&second, "a", [&](GXObject*) { calls.push_back("second"); });
    center->postNotification("a");
    center->postNotification("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(NotificationCenterTest, PostsFromAnotherThreadRunThere)
{
    std::thread::id poster;
    center->addObserver(&first, "a", [&](GXObject*) { poster = std::this_thread::get_id(); });
    // The callback records the id of the thread it runs on; join both waits for the post to finish
    // and makes the recorded id visible here.
    std::thread other([&] { center->postNotification("a"); });
    std::thread::id otherId = other.get_id();
    other.join();
    EXPECT_EQ(poster, otherId);
}

}  // namespace
