/*
 * Tests how GXAnimate maps time onto animation frames, using a sprite that records every frame it
 * is told to show. Each frame in the fixture is a 1 by 1 rect of the sprite's own texture at x =
 * 0, 1, 2, ..., so shown() can turn the record back into frame indices, clearing it on each call.
 * Most tests call update(t) directly with the normalized time from 0 to 1; a few use step(dt) to
 * go through the elapsed-time path. The checks cover split points, loops, restoring the original
 * frame, reversing and copying.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/GXAnimate.h"
#include "engine/foundation/GXArray.h"
#include "engine/sprite_nodes/GXAnimation.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"
#include "tests/sprite_nodes/SpriteTestSupport.h"

namespace gx::test {
namespace {

// A sprite that notes every frame it is told to show.
class FrameLogSprite : public GXSprite {
public:
    static FrameLogSprite* create()
    {
        auto* sprite = new FrameLogSprite();
        sprite->init();
        sprite->autorelease();
        return sprite;
    }
    void setDisplayFrame(GXSpriteFrame* pNewFrame) override
    {
        // The frame is recorded and then passed on, so the sprite's texture rect really changes,
        // which the restore test reads back.
        m_shown.push_back(pNewFrame);
        GXSprite::setDisplayFrame(pNewFrame);
    }
    std::vector<GXSpriteFrame*> m_shown;
};

class AnimateTest : public SpriteGLTest {
protected:
    void SetUp() override
    {
        SpriteGLTest::SetUp();
        m_pSprite = FrameLogSprite::create();
        // create autoreleases, so the extra retain keeps the sprite alive across pool drains until
        // TearDown.
        m_pSprite->retain();
    }
    void TearDown() override
    {
        m_pSprite->release();
        SpriteGLTest::TearDown();
    }

    // Frames A, B, C, ... of the sprite's own texture, told apart by their x,
    // with the given delay units.
    GXAnimation* animation(std::initializer_list<float> delayUnits, float delayPerUnit, unsigned int loops)
    {
        GXArray* frames = GXArray::create();
        float x = 0;
        for (float units : delayUnits) {
            auto* frame = new GXAnimationFrame();
            frame->setSpriteFrame(spriteFrame(x++));
            frame->setDelayUnits(units);
            frames->addObject(frame);
            // The array now holds the frame, so the local reference is dropped.
            frame->release();
        }
        // Duration is total units × delayPerUnit × loops: units {1, 1, 2}, 0.1 s and 1 loop give
        // 0.4 s; 2 loops give 0.8 s.
        return GXAnimation::createWithAnimationFrames(frames, delayPerUnit, loops);
    }

    GXSpriteFrame* spriteFrame(float x)
    {
        return GXSpriteFrame::createWithTexture(m_pSprite->getTexture(), GXRect(x, 0, 1, 1), false, GXPointZero,
                                                GXSize(1, 1));
    }

    // The x of each frame shown since the last call: 0 for A, 1 for B, ...
    std::vector<float> shown()
    {
        std::vector<float> xs;
        for (GXSpriteFrame* frame : m_pSprite->m_shown) {
            xs.push_back(frame->getRect().origin.x);
        }
        m_pSprite->m_shown.clear();
        return xs;
    }

    FrameLogSprite* m_pSprite = nullptr;
};

using Frames = std::vector<float>;

TEST_F(AnimateTest, EachFrameStartsAtItsShareOfTheLoop)
{
    struct Step {
        float t;
        Frames shown;
    };
    struct Case {
        const char* what;
        std::initializer_list<float> delayUnits;
        float duration;
        std::vector<Step> steps;
    };
    // A frame starts at its units before it divided by the loop's total units: for {1, 1, 2}, the
    // total is 4, so the splits are 0, 1/4 and 2/4; at thirds, 0.33 is still before 1/3 and shows
    // nothing new.
    const Case cases[] = {
        {"units 1, 1, 2 split at 0, .25, .5",
         {1, 1, 2},
         0.4f,
         {{0, {0}}, {0.24f, {}}, {0.3f, {1}}, {0.49f, {}}, {0.5f, {2}}, {1, {}}}},
        {"three equal frames split at thirds",
         {1, 1, 1},
         0.3f,
         {{0, {0}}, {0.33f, {}}, {0.34f, {1}}, {0.67f, {2}}, {1, {}}}},
        {"a long step shows every frame it passes, the last one staying", {1, 1, 2}, 0.4f, {{0.9f, {0, 1, 2}}}},
        {"the last update shows every frame not yet shown", {1, 1, 2}, 0.4f, {{0, {0}}, {1, {1, 2}}}},
    };
    for (const Case& c : cases) {
        GXAnimate* animate = GXAnimate::create(animation(c.delayUnits, 0.1f, 1));
        EXPECT_FLOAT_EQ(animate->getDuration(), c.duration) << c.what;
        animate->startWithTarget(m_pSprite);
        for (const Step& step : c.steps) {
            animate->update(step.t);
            EXPECT_EQ(shown(), step.shown) << c.what << " at t = " << step.t;
        }
    }
}

TEST_F(AnimateTest, LoopsStartOverAndSkipWhatALongStepJumpsOver)
{
    GXAnimate* animate = GXAnimate::create(animation({1, 1, 2}, 0.1f, 2));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    animate->startWithTarget(m_pSprite);
    animate->update(0);
    // With 2 loops, t = 0.2 is loop time 0.4, past B's start at 0.25, so A and B are shown.
    animate->update(0.2f);
    EXPECT_EQ(shown(), (Frames{0, 1}));
    // Loop time fmod(1.2, 1) = 0.2: the second loop has begun; C of the first
    // loop is never shown.
    animate->update(0.6f);
    EXPECT_EQ(shown(), (Frames{0}));
    // 0.95 × 2 = 1.9, loop time 0.9, so B and C of the second loop are shown.
    animate->update(0.95f);
    EXPECT_EQ(shown(), (Frames{1, 2}));
    animate->update(1);
    EXPECT_EQ(shown(), Frames{});
}

TEST_F(AnimateTest, NoLoopsRunsTwoFramesFromTheFirstFrameToTheLast)
{
    // With 0 loops, two steps take the animation from A to done, showing B and C together on the
    // second step.
    GXAnimate* animate = GXAnimate::create(animation({1, 1, 2}, 0.1f, 0));
    animate->startWithTarget(m_pSprite);
    animate->step(1.0f / 60);
    EXPECT_EQ(shown(), (Frames{0}));
    EXPECT_FALSE(animate->isDone());
    animate->step(1.0f / 60);
    EXPECT_EQ(shown(), (Frames{1, 2}));
    EXPECT_TRUE(animate->isDone());
}

TEST_F(AnimateTest, TheOriginalFrameComesBackAtTheStopWhenAsked)
{
    // x = 7 belongs to no animation frame, so the final rect tells a restore apart from the last
    // frame, C at x = 2.
    GXSpriteFrame* original = spriteFrame(7);
    for (bool restore : {true, false}) {
        m_pSprite->setDisplayFrame(original);
        GXAnimation* frames = animation({1, 1, 2}, 0.1f, 1);
        frames->setRestoreOriginalFrame(restore);
        GXAnimate* animate = GXAnimate::create(frames);
        animate->startWithTarget(m_pSprite);
        animate->update(1);
        animate->stop();
        EXPECT_EQ(m_pSprite->isFrameDisplayed(original), restore) << restore;
        EXPECT_EQ(m_pSprite->getTextureRect().origin.x, restore ? 7.0f : 2.0f) << restore;
    }

    // Asked only after the start, there is no frame to put back.
    GXAnimation* late = animation({1, 1}, 0.1f, 1);
    GXAnimate* animate = GXAnimate::create(late);
    animate->startWithTarget(m_pSprite);
    animate->update(1);
    late->setRestoreOriginalFrame(true);
    animate->stop();
    // The rect stays on B, the last of the two frames.
    EXPECT_EQ(m_pSprite->getTextureRect().origin.x, 1.0f);
}

TEST_F(AnimateTest, ReverseShowsTheFramesBackwardsWithTheirOwnUnits)
{
    GXAnimation* forward = animation({1, 1, 2}, 0.1f, 3);
    forward->setRestoreOriginalFrame(true);
    GXAnimate* reverse = GXAnimate::create(forward)->reverse();

    GXAnimation* backward = reverse->getAnimation();
    EXPECT_NE(backward, forward);
    EXPECT_FLOAT_EQ(backward->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(backward->getLoops(), 3u);
    EXPECT_TRUE(backward->getRestoreOriginalFrame());
    // 4 units × 0.1 s × 3 loops = 1.2 s, the same as the forward animation.
    EXPECT_FLOAT_EQ(reverse->getDuration(), 1.2f);
    // The reversed list holds new frame objects rather than the forward ones in reverse order.
    EXPECT_NE(backward->getFrames()->objectAtIndex(0), forward->getFrames()->lastObject());

    reverse->startWithTarget(m_pSprite);
    m_pSprite->m_shown.clear();
    // One loop is a third of the run: C holds for the first half of it.
    reverse->update(0);
    reverse->update(0.16f);
    EXPECT_EQ(shown(), (Frames{2}));
    reverse->update(0.17f);
    EXPECT_EQ(shown(), (Frames{1}));
    // 0.26 × 3 = 0.78 in loop time, past the 0.75 where A starts in the reversed order.
    reverse->update(0.26f);
    EXPECT_EQ(shown(), (Frames{0}));
}

TEST_F(AnimateTest, FramesAddedAfterTheStartAreNotPlayed)
{
    GXAnimation* frames = animation({1, 1}, 0.1f, 1);
    GXAnimate* animate = GXAnimate::create(frames);
    auto* late = new GXAnimationFrame();
    late->setSpriteFrame(spriteFrame(5));
    late->setDelayUnits(1);
    // The frame is added after create but before the start, and the log below shows only A and B,
    // so the frame list in use is fixed at create.
    frames->getFrames()->addObject(late);
    late->release();

    animate->startWithTarget(m_pSprite);
    animate->update(0);
    animate->update(1);
    EXPECT_EQ(shown(), (Frames{0, 1}));
}

TEST_F(AnimateTest, ACopyPlaysItsOwnCopyOfTheAnimation)
{
    GXAnimate* animate = GXAnimate::create(animation({1, 1, 2}, 0.1f, 1));
    // copy() hands back a reference the test owns, released at the end.
    GXObject* copied = animate->copy();
    auto* copy = static_cast<GXAnimate*>(copied);
    EXPECT_NE(copy->getAnimation(), animate->getAnimation());
    EXPECT_FLOAT_EQ(copy->getDuration(), animate->getDuration());

    copy->startWithTarget(m_pSprite);
    // In the copy's own animation, t = 0.3 is past B's start at 0.25, so A and B are shown.
    copy->update(0.3f);
    EXPECT_EQ(shown(), (Frames{0, 1}));
    copied->release();
}

}  // namespace
}  // namespace gx::test
