/*
 * Checks that a sprite can show a numbered frame of an animation stored by name in the shared
 * animation cache. SetUp loads the crowd sheet into the frame cache, builds "Crowd-Wave" from
 * frames 4, 5 and 6 at 0.1 per unit and stores it; TearDown purges the animation cache before the
 * base fixture's own teardown.
 */
#include <gtest/gtest.h>

#include "engine/foundation/GXArray.h"
#include "engine/sprite_nodes/GXAnimation.h"
#include "engine/sprite_nodes/GXAnimationCache.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"
#include "tests/sprite_nodes/BatchTestSupport.h"
#include "tests/sprite_nodes/SpriteTestSupport.h"

namespace gx::test {
namespace {

class SpriteAnimationFrameTest : public SpriteGLTest {
protected:
    void SetUp() override
    {
        SpriteGLTest::SetUp();
        loadCrowdSheet();
        GXArray* frames = GXArray::create();
        for (const char* name : {"crowd_4.png", "crowd_5.png", "crowd_6.png"}) {
            frames->addObject(GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name));
        }
        // The cache retains the autoreleased animation, so it lasts the whole test.
        GXAnimationCache::sharedAnimationCache()->addAnimation(GXAnimation::createWithSpriteFrames(frames, 0.1f),
                                                               "Crowd-Wave");
    }
    void TearDown() override
    {
        GXAnimationCache::purgeSharedAnimationCache();
        SpriteGLTest::TearDown();
    }
};

TEST_F(SpriteAnimationFrameTest, ShowsTheNumberedFrameOfACachedAnimation)
{
    GXSprite* sprite = crowdSprite(0);
    // Index 2 picks the third frame, "crowd_6.png".
    sprite->setDisplayFrameWithAnimationName("Crowd-Wave", 2);
    EXPECT_TRUE(
        sprite->isFrameDisplayed(GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("crowd_6.png")));
    // The sprite takes that frame's rect on the sheet as its texture rect.
    EXPECT_TRUE(rectEquals(sprite->getTextureRect(), GXRect(64, 32, 32, 32)));
}

TEST_F(SpriteAnimationFrameTest, AMissingAnimationOrFrameStopsTheProgram)
{
    GXSprite* sprite = crowdSprite(0);
    EXPECT_DEATH(sprite->setDisplayFrameWithAnimationName(nullptr, 0), "animationName must not be NULL");
    EXPECT_DEATH(sprite->setDisplayFrameWithAnimationName("Crowd-Run", 0), "Frame not found");
    // "Crowd-Wave" has three frames, so index 3 is one past the end.
    EXPECT_DEATH(sprite->setDisplayFrameWithAnimationName("Crowd-Wave", 3), "index out of range");
}

}  // namespace
}  // namespace gx::test
