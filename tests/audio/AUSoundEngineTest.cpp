/*
 * Tests AUSoundEngine on the loopback output, mostly through the fixture's play helper on buffer
 * 0. It covers how 32 sources are handed out, alone and in source groups, and which requests are
 * refused. It also covers buffer table growth and buffer metadata, and checks renderMix levels for
 * gain, pan, mute, master gain and pause. Two failure codes are told apart: kCDPlayRefused where
 * the buffer, group or engine state rules a request out, and kCDNoFreeSource where a group has no
 * source to give or no context is current. A last test expects an engine with no OpenAL output to
 * refuse everything.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "audio/AULoopback.h"
#include "audio/AUSoundEngine.h"
#include "engine/platform/GXNotificationCenter.h"
#include "tests/audio/AudioTestSupport.h"

using namespace gxaudio;
using gxaudio::test::renderMix;

namespace {

class SoundEngineTest : public gxaudio::test::LoopbackEngineTest {
protected:
    // The helper always plays buffer 0 with 1.0 in the third place, passing group, pan, gain and
    // loop in the positions playSound takes them.
    unsigned int play(int sourceGroupId = 0, bool loop = false, float gain = 1.0f, float pan = 0.0f)
    {
        return engine->playSound(0, sourceGroupId, 1.0f, pan, gain, loop);
    }
};

TEST_F(SoundEngineTest, EffectsTakeTheSourcesInRotation)
{
    loadTone(0);
    ASSERT_EQ(engine->sourceTotal(), 32);
    std::vector<unsigned int> ids;
    for (int n = 1; n <= 33; ++n) {
        ids.push_back(play());
    }
    // 33 plays on 32 sources: the first 32 are distinct real ids, none an error code.
    std::set<unsigned int> distinct(ids.begin(), ids.begin() + 32);
    EXPECT_EQ(distinct.size(), 32u);
    EXPECT_EQ(distinct.count(kCDPlayRefused) + distinct.count(kCDNoFreeSource), 0u);
    // The 33rd cuts off the first, still playing.
    EXPECT_EQ(ids[32], ids[0]);
    // A locked source is passed by.
    engine->_lockSource(1, true);
    // The 33rd play took index 0 again, so the next would take index 1; with that source locked it
    // moves on to index 2.
    EXPECT_EQ(play(), ids[2]);
}

TEST_F(SoundEngineTest, GroupsThatCannotGiveASource)
{
    loadTone(0);
    const int twoAndRest[] = {2, 30};
    // Group 0 gets two sources and group 1 thirty. Being non-interruptible, group 0 with both
    // sources looping gives a third play kCDNoFreeSource instead of cutting one off, and stopping
    // one frees it for the next play.
    engine->defineSourceGroups(twoAndRest, 2);
    engine->setSourceGroupNonInterruptible(0, true);
    unsigned int first = play(0, true);
    unsigned int second = play(0, true);
    EXPECT_NE(first, second);
    EXPECT_EQ(play(0, true), kCDNoFreeSource);
    engine->stopSound(second);
    EXPECT_EQ(play(0, true), second);

    const int emptyFirst[] = {0, 32};
    // An empty group 0 exists but has no source, giving kCDNoFreeSource; group 2 is not defined,
    // giving kCDPlayRefused.
    engine->defineSourceGroups(emptyFirst, 2);
    EXPECT_EQ(play(0), kCDNoFreeSource);
    EXPECT_NE(play(1), kCDNoFreeSource);
    EXPECT_EQ(play(2), kCDPlayRefused);
}

TEST_F(SoundEngineTest, GroupSizesBeyondTheSourcesAreCut)
{
    loadTone(0);
    const int tooMany[] = {30, 10, 5};
    // Sizes 30, 10 and 5 are cut to the 32 sources: group 1 keeps only 32 − 30 = 2, so its plays
    // alternate between two ids, and group 2 is left with none.
    engine->defineSourceGroups(tooMany, 3);
    unsigned int first = play(1);
    EXPECT_NE(play(1), first);
    EXPECT_EQ(play(1), first);
    EXPECT_EQ(play(2), kCDNoFreeSource);
}

TEST_F(SoundEngineTest, ASilencedGroupStopsAndRefuses)
{
    loadTone(0);
    unsigned int id = play(0, true);
    // Passing true stops the group's looping source and refuses later plays; false lets it play
    // again.
    engine->setSourceGroupEnabled(0, true);
    EXPECT_TRUE(engine->sourceGroupEnabled(0));
    ALint state = 0;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
    EXPECT_EQ(play(), kCDPlayRefused);
    engine->setSourceGroupEnabled(0, false);
    EXPECT_NE(play(), kCDPlayRefused);
}

TEST_F(SoundEngineTest, RefusesBuffersThatAreNotLoadedAndADisabledEngine)
{
    loadTone(0);
    // Buffer 1 was never loaded, and -1 and 500 name no loaded buffer; group -1 is refused too.
    EXPECT_EQ(engine->playSound(1, 0, 1, 0, 1, false), kCDPlayRefused);
    EXPECT_EQ(engine->playSound(-1, 0, 1, 0, 1, false), kCDPlayRefused);
    EXPECT_EQ(engine->playSound(500, 0, 1, 0, 1, false), kCDPlayRefused);
    EXPECT_EQ(play(-1), kCDPlayRefused);
    engine->setEnabled(false);
    EXPECT_EQ(play(), kCDPlayRefused);
    // A disabled engine still loads.
    EXPECT_TRUE(engine->loadBuffer(1, gxaudio::test::testSound("tone_mono8.wav")));
    engine->setEnabled(true);
    EXPECT_NE(play(), kCDPlayRefused);
    // A three-channel file fails to load and leaves id 2 without a buffer.
    EXPECT_FALSE(engine->loadBuffer(2, gxaudio::test::testSound("tone_3ch.wav")));
    EXPECT_FALSE(engine->validateBufferId(2));
}

TEST(SoundEngineBuffers, TheTableGrowsInStepsOfSixteen)
{
    const struct {
        int soundId;
        int total;
    } cases[] = {{63, 64}, {64, 80}, {96, 112}, {100, 112}};
    for (const auto& c : cases) {
        AULoopback::setEnabled(true);
        auto* engine = new AUSoundEngine();
        engine->init();
        EXPECT_TRUE(engine->loadBuffer(c.soundId, gxaudio::test::testSound("tone_mono8.wav")));
        EXPECT_EQ(engine->bufferTotal(), c.total) << c.soundId;
        EXPECT_TRUE(engine->validateBufferId(c.soundId));
        engine->release();
        AULoopback::setEnabled(false);
    }
}

TEST_F(SoundEngineTest, UnloadingAPlayingBufferStopsItAndTheIdLoadsAgain)
{
    loadTone(3);
    unsigned int id = engine->playSound(3, 0, 1, 0, 1, true);
    EXPECT_GT(renderMix().both(), 0.1);
    // Unloading a buffer that a looping source plays stops that source and silences the mix; the
    // id then loads another file.
    EXPECT_TRUE(engine->unloadBuffer(3));
    EXPECT_FALSE(engine->validateBufferId(3));
    ALint state = 0;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
    EXPECT_LT(renderMix().both(), 1e-6);
    loadTone(3, "tone_stereo16.wav");
    EXPECT_NE(engine->playSound(3, 0, 1, 0, 1, false), kCDPlayRefused);
    // Id 200 was never loaded, so unloading it reports false.
    EXPECT_FALSE(engine->unloadBuffer(200));
}

TEST_F(SoundEngineTest, BufferDurationsFollowTheFormat)
{
    std::vector<unsigned char> samples(88200);
    // 88200 bytes at 44100 Hz: mono 16-bit uses 2 bytes a frame, giving 44100 frames and 1 s;
    // stereo 16-bit uses 4, giving 22050 frames and 0.5 s.
    ASSERT_TRUE(engine->loadBufferFromData(0, samples.data(), AL_FORMAT_MONO16, 88200, 44100));
    ASSERT_TRUE(engine->loadBufferFromData(1, samples.data(), AL_FORMAT_STEREO16, 88200, 44100));
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(0), 1.0f);
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(1), 0.5f);
    EXPECT_EQ(engine->bufferSizeInBytes(1), 88200);
    EXPECT_EQ(engine->bufferFrequencyInHertz(1), 44100);
    // No data: the record fails and reads as no buffer.
    EXPECT_FALSE(engine->loadBufferFromData(2, nullptr, AL_FORMAT_MONO16, 0, 44100));
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(2), -1.0f);
    EXPECT_EQ(engine->bufferSizeInBytes(2), -1);
    // Id 70 was never loaded and also reads -1.
    EXPECT_EQ(engine->bufferFrequencyInHertz(70), -1);
}

TEST_F(SoundEngineTest, TheMixFollowsGainPanStopAndMute)
{
    loadTone(0);
    unsigned int id = play(0, true);
    double full = renderMix().both();
    EXPECT_GT(full, 0.1);

    // Halving one source's gain halves the rendered level, within 2 percent.
    alSourcef(id, AL_GAIN, 0.5f);
    EXPECT_NEAR(renderMix().both() / full, 0.5, 0.02);

    // A second looping source panned to -1 plays while the first is stopped, so only the left
    // channel carries sound; pan 1 gives the mirror case.
    play(0, true, 1.0f, -1.0f);
    engine->stopSound(id);
    gxaudio::test::MixLevels left = renderMix();
    EXPECT_GT(left.left, 0.1);
    EXPECT_LT(left.right, 0.01);

    engine->stopAllSounds();
    id = play(0, true, 1.0f, 1.0f);
    gxaudio::test::MixLevels right = renderMix();
    EXPECT_LT(right.left, 0.01);
    EXPECT_GT(right.right, 0.1);

    engine->setMute(true);
    EXPECT_LT(renderMix().both(), 1e-6);
    engine->setMute(false);
    EXPECT_GT(renderMix().both(), 0.1);
    engine->stopSound(id);
    EXPECT_LT(renderMix().both(), 1e-6);
}

TEST_F(SoundEngineTest, MasterGainSurvivesMute)
{
    loadTone(0);
    play(0, true);
    double full = renderMix().both();

    engine->setMute(true);
    // A master gain set while muted is kept and read back, yet the mix stays silent; unmuting
    // applies it, giving 0.3 of the full level.
    engine->setMasterGain(0.3f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.3f);
    EXPECT_LT(renderMix().both(), 1e-6);
    engine->setMute(false);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.3f);
    EXPECT_NEAR(renderMix().both() / full, 0.3, 0.02);

    // A mute and unmute pair leaves the master gain unchanged.
    engine->setMasterGain(0.5f);
    engine->setMute(true);
    engine->setMute(false);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.5f);
}

TEST_F(SoundEngineTest, PauseAndResume)
{
    loadTone(0);
    unsigned int id = play(0, true);
    // pauseAllSounds silences the looping source and resumeAllSounds brings it back.
    engine->pauseAllSounds();
    EXPECT_LT(renderMix().both(), 1e-6);
    engine->resumeAllSounds();
    EXPECT_GT(renderMix().both(), 0.1);
    // Resuming a stopped source does nothing.
    engine->stopSound(id);
    engine->resumeSound(id);
    EXPECT_LT(renderMix().both(), 1e-6);
}

TEST_F(SoundEngineTest, AFailedStartWithoutContextIsReported)
{
    loadTone(0);
    int reports = 0;
    auto* center = gx::GXNotificationCenter::sharedNotificationCenter();
    center->addObserver(this, kCDN_BadAlContext, [&](gx::GXObject*) { ++reports; });
    // With no current context the play fails with kCDNoFreeSource and posts kCDN_BadAlContext
    // exactly once; the observer is removed before reports goes out of scope.
    alcMakeContextCurrent(nullptr);
    EXPECT_EQ(play(), kCDNoFreeSource);
    alcMakeContextCurrent(engine->openALContext());
    center->removeObserver(this, kCDN_BadAlContext);
    EXPECT_EQ(reports, 1);
    EXPECT_NE(play(), kCDNoFreeSource);
}

// Runs as its own test program entry with OpenAL given no output at all.
TEST(SoundEngineWithoutDevice, RefusesEverything)
{
    // Skipped unless ALSOFT_DRIVERS is exactly "none".
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    if (!drivers || std::string(drivers) != "none") {
        GTEST_SKIP() << "needs ALSOFT_DRIVERS=none";
    }
    auto* engine = new AUSoundEngine();
    engine->init();
    // The engine reports itself not functioning and disabled with no sources; loading, playing and
    // looking up a source all fail, and stopAllSounds and release are still called on it.
    EXPECT_FALSE(engine->functioning());
    EXPECT_FALSE(engine->enabled());
    EXPECT_EQ(engine->sourceTotal(), 0);
    EXPECT_FALSE(engine->loadBuffer(0, gxaudio::test::testSound("tone_mono16.wav")));
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), kCDPlayRefused);
    EXPECT_EQ(engine->soundSourceForSound(0, 0), nullptr);
    engine->stopAllSounds();
    engine->release();
}

}  // namespace
