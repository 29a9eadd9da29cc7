/*
 * Checks AUFloatInterpolator curves against fixed values, then drives the two fader types by
 * calling modify directly with a fraction. The faders act on a long audio source's volume and on a
 * sound engine's master gain. Either can stop its target when the fraction reaches 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio/AULongAudioSource.h"
#include "audio/AUPropertyModifier.h"
#include "audio/AUSoundEngine.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "tests/audio/MusicTestSupport.h"

using namespace gxaudio;

namespace {

TEST(FloatInterpolator, FollowsItsCurve)
{
    // S curve at 0.25 gives 3·0.0625 − 2·0.015625 = 0.15625. Linear is not held at 0 below the
    // range, so −0.5 gives −0.5, while the S curve at 7 and a NaN fraction on the linear curve
    // both give the end value 5. Type 3 is no named curve: it gives 0 at 0.5 and the end value at
    // 1.
    const struct {
        int type;
        float start, end, t, expected;
    } cases[] = {
        {kCDInterpolationLinear, 0, 1, 0.25f, 0.25f},
        {kCDInterpolationLinear, 0, 1, -0.5f, -0.5f},
        {kCDInterpolationSCurve, 0, 1, 0.25f, 0.15625f},
        {kCDInterpolationSCurve, 0, 1, 0.5f, 0.5f},
        {kCDInterpolationExponential, 0, 1, 0.5f, 0.03025f},
        {kCDInterpolationExponential, 0, 1, 0.0f, 0.0f},
        {kCDInterpolationExponential, 1, 0, 0.5f, 0.03125f},
        {3, 2, 5, 0.5f, 0.0f},
        {3, 2, 5, 1.0f, 5.0f},
        {kCDInterpolationSCurve, 2, 5, 7.0f, 5.0f},
        {kCDInterpolationLinear, 2, 5, NAN, 5.0f},
    };
    for (const auto& c : cases) {
        auto* interpolator = new AUFloatInterpolator();
        interpolator->init(c.type, c.start, c.end);
        EXPECT_NEAR(interpolator->interpolate(c.t), c.expected, 1e-6) << c.type << " at " << c.t;
        interpolator->release();
    }
    auto* falling = new AUFloatInterpolator();
    // A falling exponential curve is near 0 just before the end.
    falling->init(kCDInterpolationExponential, 1, 0);
    EXPECT_NEAR(falling->interpolate(0.9999f), 0.0f, 0.001f);
    falling->release();
}

class PropertyModifierTest : public gxaudio::test::LoopbackEngineTest {
protected:
    void SetUp() override
    {
        LoopbackEngineTest::SetUp();
        gx::GXAutoreleasePoolManager::sharedManager()->pushPool();
    }
    void TearDown() override
    {
        gx::GXAutoreleasePoolManager::sharedManager()->popPool();
        LoopbackEngineTest::TearDown();
    }
};

TEST_F(PropertyModifierTest, AFaderEndsOnItsEndValueAndStopsWhenAsked)
{
    auto* music = new AULongAudioSource();
    music->init();
    music->load(gxaudio::test::testSound("tune.mp3"));
    music->play();
    auto* fader = new AULongAudioSourceFader();
    // Linear from 1 to 0: fraction 0.25 gives 0.75. After the start changes to 0.5, fraction 0.5
    // gives 0.5 + (0 − 0.5)·0.5 = 0.25.
    fader->init(music, kCDInterpolationLinear, 1.0f, 0.0f);
    fader->modify(0.25f);
    EXPECT_FLOAT_EQ(music->volume(), 0.75f);
    fader->setStartValue(0.5f);
    fader->modify(0.5f);
    EXPECT_FLOAT_EQ(music->volume(), 0.25f);
    EXPECT_TRUE(music->isPlaying());
    // With stop on completion, fraction 1 sets the end volume 0.1 and pauses the music rather than
    // stopping it.
    fader->setStopTargetWhenComplete(true);
    fader->setEndValue(0.1f);
    fader->modify(1.0f);
    EXPECT_FLOAT_EQ(music->volume(), 0.1f);
    EXPECT_TRUE(music->paused());
    EXPECT_FALSE(music->isPlaying());
    fader->release();
    music->release();

    loadTone(0);
    engine->playSound(0, 0, 1, 0, 1, true);
    auto* engineFader = new AUSoundEngineFader();
    engineFader->init(engine, kCDInterpolationLinear, 1.0f, 0.4f);
    // The engine fader reaches master gain 0.4 and, asked to stop, leaves the mix silent.
    engineFader->setStopTargetWhenComplete(true);
    engineFader->modify(1.0f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.4f);
    EXPECT_LT(gxaudio::test::renderMix().both(), 1e-6);
    engineFader->release();
}

}  // namespace
