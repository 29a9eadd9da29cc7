/*
 * Tests the display link. Once added to the run loop, a link fires its action on every
 * frameInterval-th call of the static displayDidRefresh. It stops for good on invalidate, and it
 * may be replaced or destroyed from inside its own firing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/linux/GXDisplayLink.h"

namespace gx {
namespace {

TEST(GXDisplayLink, FiresOnceEveryFrameIntervalRefreshesWhileScheduled)
{
    int firings = 0;
    GXDisplayLink link([&] { ++firings; });
    link.setFrameInterval(15);
    GXDisplayLink::displayDidRefresh();
    EXPECT_EQ(firings, 0) << "not on the run loop yet";

    link.addToRunLoop();
    EXPECT_TRUE(GXDisplayLink::hasScheduledLinks());
    // Only refreshes after scheduling count. The 15th after addToRunLoop fires, and 45 more give
    // three further firings, four in all.
    for (int i = 0; i < 14; ++i) {
        GXDisplayLink::displayDidRefresh();
    }
    EXPECT_EQ(firings, 0);
    GXDisplayLink::displayDidRefresh();
    EXPECT_EQ(firings, 1);
    for (int i = 0; i < 45; ++i) {
        GXDisplayLink::displayDidRefresh();
    }
    EXPECT_EQ(firings, 4);

    link.invalidate();
    EXPECT_FALSE(GXDisplayLink::hasScheduledLinks());
    link.addToRunLoop();
    for (int i = 0; i < 30; ++i) {
        GXDisplayLink::displayDidRefresh();
    }
    EXPECT_EQ(firings, 4) << "an invalidated link never fires again";

    // A zero interval is clamped to 1.
    link.setFrameInterval(0);
    EXPECT_EQ(link.getFrameInterval(), 1);
}

TEST(GXDisplayLink, AFiringMayReplaceItsOwnLink)
{
    int oldFirings = 0;
    int newFirings = 0;
    std::string seenAfterReplacing;
    std::unique_ptr<GXDisplayLink> replacement;
    std::unique_ptr<GXDisplayLink> link;
    // The action keeps using what it carries after its link is gone.
    link = std::make_unique<GXDisplayLink>([&, carried = std::string(64, 'c')] {
        ++oldFirings;
        replacement = std::make_unique<GXDisplayLink>([&] { ++newFirings; });
        replacement->addToRunLoop();
        // Destroys the link whose action is still running. The read of carried below then needs
        // the refresh to keep the running action alive until it returns.
        link.reset();
        seenAfterReplacing = carried;
    });
    link->addToRunLoop();
    GXDisplayLink::displayDidRefresh();
    EXPECT_EQ(oldFirings, 1);
    EXPECT_EQ(seenAfterReplacing, std::string(64, 'c'));
    EXPECT_EQ(newFirings, 0) << "a link scheduled during a refresh waits for the next one";
    GXDisplayLink::displayDidRefresh();
    EXPECT_EQ(newFirings, 1);
    replacement.reset();
    EXPECT_FALSE(GXDisplayLink::hasScheduledLinks());
}

}  // namespace
}  // namespace gx
