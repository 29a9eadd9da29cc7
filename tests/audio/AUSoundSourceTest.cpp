/*
 * Exercises the sound sources a loopback AUSoundEngine hands out. The fixture loads tone buffer 0
 * and pushes an autorelease pool, so sources handed out in a test are released when TearDown pops
 * it. The tests cover running out of sources, default settings and panning, a gain set while
 * muted, the enabled flag, and an interrupt group pushing its mute and enabled values onto its
 * targets. Loudness is judged by renderMix, which renders the loopback mix and returns the RMS of
 * each channel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audio/AUAudioInterruptTargetGroup.h"
#include "audio/AUSoundSource.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "tests/audio/AudioTestSupport.h"

using namespace gxaudio;
using gxaudio::test::renderMix;

namespace {

class SoundSourceTest : public gxaudio::test::LoopbackEngineTest {
protected:
    void SetUp() override
    {
        LoopbackEngineTest::SetUp();
        // Buffer 0 holds the default tone, and every test asks for sources on sound id 0.
        loadTone(0);
        // Pushed after the engine's SetUp and popped before its TearDown, so the autoreleased
        // sources go before the engine is released.
        pools->pushPool();
    }
    void TearDown() override
    {
        pools->popPool();
        LoopbackEngineTest::TearDown();
    }

    gx::GXAutoreleasePoolManager* pools = gx::GXAutoreleasePoolManager::sharedManager();
};

TEST_F(SoundSourceTest, LiveSoundSourcesKeepTheirSourcesFromEffects)
{
    std::vector<AUSoundSource*> sources;
    // An inner pool holds these 32 sources, so popping it below releases them in the middle of the
    // test.
    pools->pushPool();
    for (int i = 0; i < 32; ++i) {
        AUSoundSource* source = engine->soundSourceForSound(0, 0);
        ASSERT_NE(source, nullptr);
        sources.push_back(source);
    }
    // With these 32 alive, a 33rd request fails and playSound finds nothing either.
    EXPECT_EQ(engine->soundSourceForSound(0, 0), nullptr);
    // playSound reports kCDNoFreeSource rather than take a source that a live AUSoundSource holds.
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), kCDNoFreeSource);
    ASSERT_TRUE(sources[5]->play());
    // both() averages the two channel RMS values; 0.1 marks clearly audible output.
    EXPECT_GT(renderMix().both(), 0.1);
    // Released while it plays: it finishes, and its source is free again.
    pools->popPool();
    EXPECT_GT(renderMix().both(), 0.1);
    // Once the pool has released the sources, playSound finds a free one again.
    EXPECT_NE(engine->playSound(0, 0, 1, 0, 1, false), kCDNoFreeSource);
}

TEST_F(SoundSourceTest, AttachesSetsAndPlays)
{
    AUSoundSource* source = engine->soundSourceForSound(0, 0);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->soundId(), 0);
    EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
    EXPECT_FLOAT_EQ(source->gain(), 1.0f);
    EXPECT_FLOAT_EQ(source->pan(), 0.0f);
    EXPECT_FALSE(source->looping());
    // The loaded test tone lasts a quarter second.
    EXPECT_FLOAT_EQ(source->durationInSeconds(), 0.25f);
    source->setLooping(true);
    // Pan -1 is full left: the checks below want left above 0.1 and right below 0.01.
    source->setPan(-1.0f);
    EXPECT_FLOAT_EQ(source->pan(), -1.0f);
    ASSERT_TRUE(source->play());
    EXPECT_TRUE(source->isPlaying());
    gxaudio::test::MixLevels mix = renderMix();
    EXPECT_GT(mix.left, 0.1);
    EXPECT_LT(mix.right, 0.01);
    EXPECT_TRUE(source->stop());
    EXPECT_FALSE(source->isPlaying());
    // AL_NO_ERROR is the OpenAL code for no error, so stopping left no error behind.
    EXPECT_EQ(source->lastError(), AL_NO_ERROR);
    // No buffer of that id: nothing attached.
    EXPECT_EQ(engine->soundSourceForSound(300, 0), nullptr);
}

TEST_F(SoundSourceTest, TheLastGainSetWhileMutedComesBack)
{
    AUSoundSource* source = engine->soundSourceForSound(0, 0);
    ASSERT_NE(source, nullptr);
    // Looping keeps the tone sounding through every render, so the levels compare.
    source->setLooping(true);
    source->setGain(0.8f);
    ASSERT_TRUE(source->play());
    // Level at gain 0.8, the reference for the ratio at the end.
    double atEight = renderMix().both();
    source->setMute(true);
    // A level below 1e-6 counts as silence.
    EXPECT_LT(renderMix().both(), 1e-6);
    // A gain set while muted is stored and reported but not heard.
    source->setGain(0.4f);
    EXPECT_FLOAT_EQ(source->gain(), 0.4f);
    EXPECT_LT(renderMix().both(), 1e-6);
    source->setMute(false);
    EXPECT_FLOAT_EQ(source->gain(), 0.4f);
    // Unmuted at 0.4, the level should be half the 0.8 reference, within 0.02.
    EXPECT_NEAR(renderMix().both() / atEight, 0.5, 0.02);
}

TEST_F(SoundSourceTest, ADisabledSourceRefusesToPlayButTakesSettings)
{
    AUSoundSource* source = engine->soundSourceForSound(0, 0);
    ASSERT_NE(source, nullptr);
    source->setLooping(true);
    ASSERT_TRUE(source->play());
    // Disabling stops a playing source, and play returns false while it stays disabled.
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->play());
    // Settings are still taken and kept while disabled.
    source->setPitch(1.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    source->setEnabled(true);
    EXPECT_TRUE(source->play());
}

TEST_F(SoundSourceTest, AGroupMutesAndDisablesItsTargets)
{
    AUSoundSource* first = engine->soundSourceForSound(0, 0);
    AUSoundSource* second = engine->soundSourceForSound(0, 0);
    // Made with new and released at the end, while the two sources belong to the fixture's pool.
    auto* group = new AUAudioInterruptTargetGroup();
    group->addAudioInterruptTarget(first);
    group->setMute(true);
    EXPECT_TRUE(first->mute());
    // A target joining later takes the group's values at once.
    group->addAudioInterruptTarget(second);
    EXPECT_TRUE(second->mute());
    // Leaving the group keeps the mute it was given, and later group changes no longer reach it.
    group->removeAudioInterruptTarget(second);
    EXPECT_TRUE(second->mute());
    group->setMute(false);
    EXPECT_FALSE(first->mute());
    EXPECT_TRUE(second->mute());
    // Disabling through the group disables the target itself, so play fails on it.
    group->setEnabled(false);
    EXPECT_FALSE(first->enabled());
    EXPECT_FALSE(first->play());
    group->release();
}

}  // namespace
