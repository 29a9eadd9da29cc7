/*
 * Checks how animations turn their frames' delay units into a duration, how a copy owns its
 * frames, which arrays make the program abort and how the shared cache keeps one animation per
 * name. The fixture makes sprite frames without a texture, told apart by the x of their rect, and
 * wraps them in autoreleased animation frames whose delay units each test chooses. TearDown purges
 * the shared cache before popping the autorelease pool, so cached animations lose the cache's
 * reference first and nothing from one test stays for the next.
 */
#include <gtest/gtest.h>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXString.h"
#include "engine/sprite_nodes/GXAnimation.h"
#include "engine/sprite_nodes/GXAnimationCache.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"

namespace gx {
namespace {

class AnimationTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The cache is a shared singleton, so purging it here keeps one test's named animations
        // out of the next test.
        GXAnimationCache::purgeSharedAnimationCache();
        GXAutoreleasePoolManager::sharedManager()->popPool();
    }

    // A frame without a texture, told apart by its x.
    static GXSpriteFrame* frameAt(float x)
    {
        // Only the rect's x differs between frames; the copy test reads it back to tell the
        // original's frames from new ones.
        return GXSpriteFrame::createWithTexture(nullptr, GXRect(x, 0, 8, 8), false, GXPointZero, GXSize(8, 8));
    }

    static GXAnimationFrame* animationFrame(float x, float delayUnits)
    {
        // Made with new and then autoreleased, so the popped pool in TearDown releases the frame.
        auto* frame = new GXAnimationFrame();
        frame->setSpriteFrame(frameAt(x));
        frame->setDelayUnits(delayUnits);
        frame->autorelease();
        return frame;
    }

    // Frame i gets x = 8 × i, so {1, 2, 1} gives frames at x 0, 8 and 16 with 1, 2 and 1 delay
    // units.
    static GXArray* animationFrames(std::initializer_list<float> delayUnits)
    {
        GXArray* frames = GXArray::create();
        float x = 0;
        for (float units : delayUnits) {
            frames->addObject(animationFrame(x, units));
            x += 8;
        }
        return frames;
    }
};

TEST_F(AnimationTest, FromSpriteFramesEachFrameTakesOneUnitOfTheDelay)
{
    GXArray* spriteFrames = GXArray::create();
    for (float x : {0.0f, 8.0f, 16.0f}) {
        spriteFrames->addObject(frameAt(x));
    }
    GXAnimation* animation = GXAnimation::createWithSpriteFrames(spriteFrames, 0.1f);

    // Built from sprite frames, each frame takes one unit: three frames make 3 units and, at 0.1
    // per unit, a duration of 0.3.
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 3.0f);
    EXPECT_EQ(animation->getLoops(), 1u);
    // A float product, so it is compared within a tolerance rather than exactly.
    EXPECT_NEAR(animation->getDuration(), 0.3f, 1e-6f);
    EXPECT_FALSE(animation->getRestoreOriginalFrame());
    ASSERT_EQ(animation->getFrames()->count(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        auto* frame = static_cast<GXAnimationFrame*>(animation->getFrames()->objectAtIndex(i));
        // The animation frames wrap the very sprite frame objects passed in, in the same order.
        EXPECT_EQ(frame->getSpriteFrame(), spriteFrames->objectAtIndex(i)) << i;
        EXPECT_FLOAT_EQ(frame->getDelayUnits(), 1.0f);
        EXPECT_EQ(frame->getUserInfo(), nullptr);
    }

    // A null array gives an empty animation that still keeps its delay per unit and one loop, with
    // a duration of 0.
    GXAnimation* empty = GXAnimation::createWithSpriteFrames(nullptr, 0.25f);
    EXPECT_EQ(empty->getFrames()->count(), 0u);
    EXPECT_EQ(empty->getLoops(), 1u);
    EXPECT_FLOAT_EQ(empty->getDelayPerUnit(), 0.25f);
    EXPECT_FLOAT_EQ(empty->getDuration(), 0.0f);
}

TEST_F(AnimationTest, FromAnimationFramesHoldsCopiesAndSumsTheirUnits)
{
    GXArray* frames = animationFrames({1, 2, 1});
    GXAnimation* animation = GXAnimation::createWithAnimationFrames(frames, 0.05f, 4);

    // Units 1 + 2 + 1 make 4; at 0.05 per unit the duration is 0.2, so the 4 loops do not enter
    // the duration.
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 4.0f);
    EXPECT_EQ(animation->getLoops(), 4u);
    EXPECT_NEAR(animation->getDuration(), 0.2f, 1e-6f);
    ASSERT_EQ(animation->getFrames()->count(), 3u);
    auto* held = static_cast<GXAnimationFrame*>(animation->getFrames()->objectAtIndex(1));
    // The animation holds its own copy of each frame, not the frame passed in, though the delay
    // units carry over.
    EXPECT_NE(held, frames->objectAtIndex(1));
    EXPECT_FLOAT_EQ(held->getDelayUnits(), 2.0f);
}

TEST_F(AnimationTest, ACopyOwnsDistinctFramesWithTheSameValues)
{
    GXArray* frames = animationFrames({1, 3});
    GXDictionary* userInfo = GXDictionary::create();
    userInfo->setObject(GXString::create("hit"), "event");
    static_cast<GXAnimationFrame*>(frames->objectAtIndex(1))->setUserInfo(userInfo);
    GXAnimation* original = GXAnimation::createWithAnimationFrames(frames, 0.1f, 2);
    original->setRestoreOriginalFrame(true);

    // The copy is not put into the autorelease pool here; the test releases it itself at the end.
    GXObject* copied = original->copy();
    auto* copy = static_cast<GXAnimation*>(copied);
    EXPECT_FLOAT_EQ(copy->getTotalDelayUnits(), 4.0f);
    EXPECT_FLOAT_EQ(copy->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(copy->getLoops(), 2u);
    EXPECT_TRUE(copy->getRestoreOriginalFrame());
    ASSERT_EQ(copy->getFrames()->count(), 2u);
    for (unsigned int i = 0; i < 2; ++i) {
        auto* mine = static_cast<GXAnimationFrame*>(original->getFrames()->objectAtIndex(i));
        auto* theirs = static_cast<GXAnimationFrame*>(copy->getFrames()->objectAtIndex(i));
        EXPECT_NE(mine, theirs);
        // The copy's sprite frames are new objects too, with the same rect and delay units as the
        // original's.
        EXPECT_NE(mine->getSpriteFrame(), theirs->getSpriteFrame());
        EXPECT_TRUE(theirs->getSpriteFrame()->getRect().equals(mine->getSpriteFrame()->getRect()));
        EXPECT_FLOAT_EQ(theirs->getDelayUnits(), mine->getDelayUnits());
    }
    auto* copiedSecond = static_cast<GXAnimationFrame*>(copy->getFrames()->objectAtIndex(1));
    ASSERT_NE(copiedSecond->getUserInfo(), nullptr);
    // The user info dictionary is copied rather than shared, and still holds "hit" under "event".
    EXPECT_NE(copiedSecond->getUserInfo(),
              static_cast<GXAnimationFrame*>(original->getFrames()->objectAtIndex(1))->getUserInfo());
    EXPECT_STREQ(copiedSecond->getUserInfo()->stringForKey("event")->getCString(), "hit");

    // Changing the copy's second frame leaves the original's 3 units and its rect at x 8
    // untouched.
    copiedSecond->setDelayUnits(9);
    copiedSecond->setSpriteFrame(frameAt(40));
    auto* originalSecond = static_cast<GXAnimationFrame*>(original->getFrames()->objectAtIndex(1));
    EXPECT_FLOAT_EQ(originalSecond->getDelayUnits(), 3.0f);
    EXPECT_FLOAT_EQ(originalSecond->getSpriteFrame()->getRect().origin.x, 8.0f);
    copied->release();
}

TEST_F(AnimationTest, ArraysOfTheWrongRecordStopTheProgram)
{
    GXArray* mixed = GXArray::create();
    mixed->addObject(frameAt(0));
    mixed->addObject(GXString::create("not a frame"));
    // Both factories check the type of each element and abort with this message when they reach
    // the string.
    EXPECT_DEATH(GXAnimation::createWithSpriteFrames(mixed, 0.1f), "element type is wrong!");
    EXPECT_DEATH(GXAnimation::createWithAnimationFrames(mixed, 0.1f, 1), "element type is wrong!");
}

TEST_F(AnimationTest, CacheKeepsTheLastAnimationStoredUnderAName)
{
    GXAnimationCache* cache = GXAnimationCache::sharedAnimationCache();
    EXPECT_EQ(GXAnimationCache::sharedAnimationCache(), cache);
    EXPECT_EQ(cache->animationByName("walk"), nullptr);

    auto* first = new GXAnimation();
    first->initWithSpriteFrames(nullptr, 0.1f);
    GXAnimation* second = GXAnimation::createWithSpriteFrames(nullptr, 0.2f);
    // The cache retains what it stores, so the count goes from the 1 that new gave to 2.
    cache->addAnimation(first, "walk");
    EXPECT_EQ(first->retainCount(), 2u);
    // Storing another animation under the same name releases the first, leaving only the test's
    // own reference, released just after.
    cache->addAnimation(second, "walk");
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(cache->animationByName("walk"), second);
    first->release();

    // The extra retain keeps the animation alive past the purge, so the drop of exactly one
    // reference can be measured.
    second->retain();
    const unsigned int held = second->retainCount();
    GXAnimationCache::purgeSharedAnimationCache();
    EXPECT_EQ(second->retainCount(), held - 1);
    // After a purge the shared cache starts empty, with nothing under "walk".
    EXPECT_EQ(GXAnimationCache::sharedAnimationCache()->animationByName("walk"), nullptr);
    second->release();
}

}  // namespace
}  // namespace gx
