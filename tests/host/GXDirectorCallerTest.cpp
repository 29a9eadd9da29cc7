/*
 * Tests how the Linux application, director caller and display link drive the director. run calls
 * the launch hook, and only a launch that sets a view and runs a scene leaves a display link
 * scheduled. Each display refresh, with the fixture clock ticked, is one director frame at the
 * link's interval, and pausing the director lengthens that interval. The caller is a shared
 * object, so each test ends with it destroyed and no link left scheduled.
 */
#include <gtest/gtest.h>

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/linux/GXApplication.h"
#include "engine/platform/linux/GXDirectorCaller.h"
#include "engine/platform/linux/GXDisplayLink.h"
#include "engine/platform/linux/GXEGLView.h"
#include "tests/host/HostFixture.h"

namespace gx {
namespace {

using test::HostTest;

// Launches as a game does: gives the director the GL view and runs a scene;
// or fails, when told to.
class ProbeApplication : public GXApplication {
public:
    explicit ProbeApplication(bool bLaunches) : m_bLaunches(bLaunches) {}

    bool applicationDidFinishLaunching() override
    {
        ++m_nLaunches;
        if (!m_bLaunches) {
            return false;
        }
        GXDirector* director = GXDirector::sharedDirector();
        director->setOpenGLView(GXEGLView::sharedOpenGLView());
        director->runWithScene(GXScene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    int m_nLaunches = 0;

private:
    bool m_bLaunches;
};

class GXDirectorCallerTest : public HostTest {
protected:
    // The director's purge ends the GL view, which destroys the caller.
    void TearDown() override
    {
        // The base teardown runs first, so the check below sees only what its purge left behind.
        HostTest::TearDown();
        EXPECT_FALSE(GXDisplayLink::hasScheduledLinks()) << "the display link went with the GL view";
        GXDirectorCaller::destroy();
    }
};

TEST_F(GXDirectorCallerTest, AnimationIntervalsBecomeWholeDisplayRefreshes)
{
    const struct {
        double seconds;
        int refreshes;
    } cases[] = {{1.0 / 60, 1}, {1.0 / 30, 2}, {0.25, 15}, {1.0, 60}};
    GXDirectorCaller* caller = GXDirectorCaller::sharedDirectorCaller();
    for (const auto& c : cases) {
        caller->setAnimationInterval(c.seconds);
        EXPECT_EQ(caller->getInterval(), c.refreshes) << c.seconds << " s";
        ASSERT_NE(caller->getDisplayLink(), nullptr);
        EXPECT_EQ(caller->getDisplayLink()->getFrameInterval(), c.refreshes);
        EXPECT_TRUE(caller->getDisplayLink()->isScheduled());
    }
    caller->startMainLoop();
    EXPECT_EQ(caller->getDisplayLink()->getFrameInterval(), 60) << "a restart keeps the interval";
    // Destroying the caller must unschedule its link, or a later test would find it still firing.
    GXDirectorCaller::destroy();
    EXPECT_FALSE(GXDisplayLink::hasScheduledLinks());
}

TEST_F(GXDirectorCallerTest, RunReturnsZeroAndStartsTheDisplayLinkOnlyAfterASuccessfulLaunch)
{
    {
        ProbeApplication failing(false);
        // A refused launch still makes run return 0, but nothing gets scheduled.
        EXPECT_EQ(failing.run(), 0);
        EXPECT_EQ(failing.m_nLaunches, 1);
        EXPECT_FALSE(GXDisplayLink::hasScheduledLinks());
    }
    ProbeApplication launching(true);
    EXPECT_EQ(launching.run(), 0);
    EXPECT_EQ(GXDirectorCaller::sharedDirectorCaller()->getInterval(), 1);
    EXPECT_TRUE(GXDisplayLink::hasScheduledLinks());

    // Each refresh is one frame of the director.
    const unsigned int before = m_pDirector->getTotalFrames();
    for (int i = 0; i < 3; ++i) {
        m_clock.tick();
        GXDisplayLink::displayDidRefresh();
    }
    EXPECT_EQ(m_pDirector->getTotalFrames(), before + 3);
    EXPECT_NEAR(m_pDirector->getDeltaTime(), 1.0f / 60, 1e-5) << "one virtual frame between frames";

    // Pausing slows the link to four frames a second; resuming restores it.
    m_pDirector->pause();
    EXPECT_EQ(GXDirectorCaller::sharedDirectorCaller()->getInterval(), 15);
    // At an interval of 15, fifteen refreshes give exactly one more frame, so the total is before
    // + 3 + 1.
    for (int i = 0; i < 15; ++i) {
        m_clock.tick();
        GXDisplayLink::displayDidRefresh();
    }
    EXPECT_EQ(m_pDirector->getTotalFrames(), before + 4);
    m_pDirector->resume();
    EXPECT_EQ(GXDirectorCaller::sharedDirectorCaller()->getInterval(), 1);
}

TEST(GXApplicationDeathTest, OnlyOneApplicationMayExist)
{
    // EXPECT_DEATH runs its statement in a child process. Asking for the application before one
    // exists, or building a second one, must abort with that assertion text, while the parent
    // keeps first.
    EXPECT_DEATH(GXApplication::sharedApplication(), "sm_pSharedApplication");
    ProbeApplication first(false);
    EXPECT_EQ(GXApplication::sharedApplication(), &first);
    EXPECT_DEATH(ProbeApplication second(false), "! sm_pSharedApplication");
}

}  // namespace
}  // namespace gx
