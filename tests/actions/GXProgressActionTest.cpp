/*
 * Tests the progress actions on a GXProgressTimer built around a sprite with the test white
 * texture, inside a GL test context because the sprite needs a shader. Each action is added to a
 * fresh GXActionManager and driven by manager updates, and the timer's percentage is recorded
 * after each one; the first update starts the action at time 0. TearDown releases the manager and
 * timer, pops the autorelease pool and purges the shared texture and shader caches so nothing
 * carries into the next test.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/actions/GXActionManager.h"
#include "engine/actions/GXProgressActions.h"
#include "engine/base_nodes/GXNodeRGBA.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/misc_nodes/GXProgressTimer.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTestGL.h"
#include "tests/harness/GXTestTextures.h"

using namespace gx;

namespace {

// A progress timer needs a sprite, and a sprite a GL context for its shader.
class ProgressActionTest : public gx::test::GXGLTest {
protected:
    void SetUp() override
    {
        gx::test::GXGLTest::SetUp();
        // Clears the GL state cache left from earlier tests before any shader is used in this
        // context.
        gxGLInvalidateStateCache();
        manager = new GXActionManager();
        timer = GXProgressTimer::create(GXSprite::createWithTexture(gx::test::gxTestWhiteTexture()));
        // Retained so the timer outlives the autorelease pool popped in TearDown.
        timer->retain();
    }
    void TearDown() override
    {
        // The manager is released before the timer it runs actions on.
        manager->release();
        timer->release();
        GXAutoreleasePoolManager::sharedManager()->popPool();
        GXTextureCache::purgeSharedTextureCache();
        GXShaderCache::purgeSharedShaderCache();
    }

    // Runs the action on the timer through the manager, one step per frame
    // time, and answers the percentage after each step.
    std::vector<float> run(GXAction* pAction, std::initializer_list<float> frames)
    {
        manager->addAction(pAction, timer, false);
        std::vector<float> seen;
        for (float dt : frames) {
            // Each frame time goes to the manager, which steps the action running on the timer.
            manager->update(dt);
            seen.push_back(timer->getPercentage());
        }
        return seen;
    }

    GXActionManager* manager = nullptr;
    GXProgressTimer* timer = nullptr;
};

void expectPercentages(const std::vector<float>& seen, const std::vector<float>& expected, const char* what)
{
    // ASSERT_EQ returns only from this helper, so on a size mismatch the element checks are
    // skipped but the calling test goes on.
    ASSERT_EQ(seen.size(), expected.size()) << what;
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i], expected[i], 1e-3f) << what << ", step " << i;
    }
}

TEST_F(ProgressActionTest, ProgressToRunsFromTheTimersPercentage)
{
    struct Case {
        const char* what;
        float start;
        float to;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"up from 20", 20, 80, {20, 35, 50, 65, 80}},
        {"down from 60", 60, 0, {60, 45, 30, 15, 0}},
        // A full timer starts over, so a repeated fill runs again.
        {"full to full", 100, 100, {0, 25, 50, 75, 100}},
        {"nearly full to full", 99.9f, 100, {99.9f, 99.925f, 99.95f, 99.975f, 100}},
        // The action hands over what it computes; the timer clamps it.
        {"past the end", 0, 200, {0, 50, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        timer->setPercentage(c.start);
        // The first 0.25 s frame only starts the action at 0, so the five frames reach 1 s in four
        // steps: 20 to 80 goes 20, 35, 50, 65, 80.
        expectPercentages(run(GXProgressTo::create(1, c.to), {0.25f, 0.25f, 0.25f, 0.25f, 0.25f}), c.expected, c.what);
        // A finished action is removed from the manager before the next case reuses the timer.
        EXPECT_EQ(manager->numberOfRunningActionsInTarget(timer), 0u) << c.what;
    }
}

TEST_F(ProgressActionTest, ProgressFromToIgnoresTheTimersPercentageAndReverses)
{
    timer->setPercentage(70);
    GXProgressFromTo* action = GXProgressFromTo::create(2, 0, 100);
    // The timer's 70 is ignored: 2 s from 0 to 100, with the first frame at 0, then 0.5 s (25), 1
    // s (75) and 0.5 s (100).
    expectPercentages(run(action, {0.5f, 0.5f, 1, 0.5f}), {0, 25, 75, 100}, "0 to 100");

    // The reverse swaps the ends and keeps the 2 s duration.
    auto* reversed = dynamic_cast<GXProgressFromTo*>(action->reverse());
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(reversed->getDuration(), 2);
    expectPercentages(run(reversed, {0, 0.5f, 1, 0.5f}), {100, 75, 25, 0}, "its reverse");
}

TEST_F(ProgressActionTest, CopiesRunLikeTheirOriginals)
{
    GXProgressTo* to = GXProgressTo::create(1, 40);
    auto* toCopy = static_cast<GXProgressTo*>(to->copy());
    toCopy->autorelease();
    EXPECT_EQ(toCopy->getDuration(), 1);
    timer->setPercentage(20);
    // The copy runs from the percentage at its start, 20, toward its 40.
    expectPercentages(run(toCopy, {0, 0.5f, 0.5f}), {20, 30, 40}, "progress-to copy");

    GXProgressFromTo* fromTo = GXProgressFromTo::create(4, 90, 10);
    auto* fromToCopy = static_cast<GXProgressFromTo*>(fromTo->copy());
    fromToCopy->autorelease();
    EXPECT_EQ(fromToCopy->getDuration(), 4);
    // 90 to 10 over 4 s: after 2 s it is halfway, at 50.
    expectPercentages(run(fromToCopy, {0, 2, 2}), {90, 50, 10}, "progress-from-to copy");
}

TEST_F(ProgressActionTest, AnotherKindOfTargetIsLeftAlone)
{
    gx::test::GXLogCapture logs;
    GXNodeRGBA* node = GXNodeRGBA::create();
    manager->addAction(GXProgressTo::create(1, 50), node, false);
    manager->addAction(GXProgressFromTo::create(1, 0, 50), node, false);
    // Three 0.5 s frames: the start, then 1 s, enough for both 1 s actions to end.
    for (int frame = 0; frame < 3; ++frame) {
        manager->update(0.5f);
    }
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
    // The actions leave the node untouched but log that it is not a progress timer.
    EXPECT_TRUE(logs.contains("not a progress timer"));
}

}  // namespace
