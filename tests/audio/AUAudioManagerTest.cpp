/*
 * Drives the shared AUAudioManager through its configure, sharedManager and end cycle against a
 * loopback OpenAL output and a scriptable AUAudioSession. Each test calls start to configure a
 * mode and fetch the manager. It then checks the session category, the background music on channel
 * 0 and the extra source on channel 1. Meanwhile the session fakes other audio, interruptions and
 * refused activations, or the notification center posts application lifecycle notifications. SetUp
 * and TearDown bracket every test with the loopback switch, a session reset and an autorelease
 * pool, and the retry-sleep hook counts reactivation waits instead of sleeping.
 */
#include <gtest/gtest.h>

#include <AL/alc.h>

#include "audio/AUAudioManager.h"
#include "audio/AULoopback.h"
#include "audio/AUSoundEngine.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/platform/GXNotificationCenter.h"
#include "tests/audio/MusicTestSupport.h"

using namespace gxaudio;
using gxaudio::test::advanceFrames;
using gxaudio::test::testSound;

namespace {

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AULoopback::setEnabled(true);
        session->reset();
        gx::GXAutoreleasePoolManager::sharedManager()->pushPool();
        // Every retry wait the manager asks for is counted and must be half a second; tests read
        // sleeps to learn how many retries ran.
        AUAudioManager::setRetrySleep([this](double seconds) {
            ++sleeps;
            EXPECT_DOUBLE_EQ(seconds, 0.5);
        });
    }
    void TearDown() override
    {
        // The manager is ended first, while the pool pushed in SetUp is still present and before
        // the session is reset, so the next test starts from a fresh configure.
        AUAudioManager::end();
        gx::GXAutoreleasePoolManager::sharedManager()->popPool();
        session->reset();
        AULoopback::setEnabled(false);
    }

    // configure must come before sharedManager; the mode given decides the session category and
    // whether background music may play.
    AUAudioManager* start(int mode)
    {
        AUAudioManager::configure(mode);
        return AUAudioManager::sharedManager();
    }

    AUAudioSession* session = AUAudioSession::sharedInstance();
    int sleeps = 0;
    const std::string tune = testSound("tune.mp3");
};

TEST_F(AudioManagerTest, ModesDecideWhetherMusicMayPlay)
{
    // Each row gives a mode, whether other audio is already playing, the category the session must
    // end up in and whether background music plays. Mode 7 is none of the named modes and ends as
    // ambient; -1 with no other audio ends as solo ambient and plays. Solo ambient unless other
    // audio becomes ambient and stays silent only when other audio plays.
    const struct {
        int mode;
        bool otherAudio;
        const char* category;
        bool plays;
    } cases[] = {
        {kCDModeAmbient, false, AUAudioSession::kCategoryAmbient, false},
        {kCDModeSoloAmbient, true, AUAudioSession::kCategorySoloAmbient, true},
        {kCDModeSoloAmbientUnlessOtherAudio, false, AUAudioSession::kCategorySoloAmbient, true},
        {kCDModeSoloAmbientUnlessOtherAudio, true, AUAudioSession::kCategoryAmbient, false},
        {kCDModePlayback, true, AUAudioSession::kCategoryPlayback, true},
        {7, true, AUAudioSession::kCategoryAmbient, false},
        {-1, false, AUAudioSession::kCategorySoloAmbient, true},
    };
    for (const auto& c : cases) {
        session->setOtherAudioPlaying(c.otherAudio);
        AUAudioManager* manager = start(c.mode);
        EXPECT_EQ(session->category(), c.category) << c.mode;
        EXPECT_EQ(manager->willPlayBackgroundMusic(), c.plays) << c.mode;
        manager->playBackgroundMusic(tune, true);
        EXPECT_EQ(manager->isBackgroundMusicPlaying(), c.plays) << c.mode;
        // Pause then resume must leave the same state, so a mode that refused to play is not
        // started by resume.
        manager->pauseBackgroundMusic();
        manager->resumeBackgroundMusic();
        EXPECT_EQ(manager->isBackgroundMusicPlaying(), c.plays) << c.mode;
        // Ending inside the loop lets the next row configure a new manager.
        AUAudioManager::end();
    }
}

TEST_F(AudioManagerTest, ResumeFollowsOnlyAPause)
{
    AUAudioManager* manager = start(kCDModeSoloAmbient);
    manager->playBackgroundMusic(tune, false);
    // The value returned is compared as a level heard over the frames; above 0.1 means the tune is
    // audible.
    EXPECT_GT(advanceFrames(12), 0.1);
    manager->stopBackgroundMusic();
    // Resume after a stop does nothing; only a pause can be resumed.
    manager->resumeBackgroundMusic();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    manager->playBackgroundMusic(tune, false);
    // Muting keeps the music playing, at player volume 0.
    manager->setMute(true);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(manager->backgroundMusic()->audioSourcePlayer()->volume(), 0.0f);
    manager->pauseBackgroundMusic();
    // A resume while still muted does not restart the paused music, and unmuting alone restores
    // volume 1 without restarting it; only the later resume does.
    manager->resumeBackgroundMusic();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    manager->setMute(false);
    EXPECT_FLOAT_EQ(manager->backgroundMusic()->audioSourcePlayer()->volume(), 1.0f);
    manager->resumeBackgroundMusic();
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
}

TEST_F(AudioManagerTest, OnlyChannelsZeroAndOneExist)
{
    AUAudioManager* manager = start(kCDModeSoloAmbient);
    // Channel 0 is the background music source and channel 1 a second source; any other index, -1
    // included, has no source, and loading into it returns null.
    EXPECT_EQ(manager->audioSourceForChannel(0), manager->backgroundMusic());
    EXPECT_NE(manager->audioSourceForChannel(1), nullptr);
    EXPECT_EQ(manager->audioSourceForChannel(2), nullptr);
    EXPECT_EQ(manager->audioSourceForChannel(-1), nullptr);
    EXPECT_EQ(manager->audioSourceLoad(tune, 2), nullptr);
    EXPECT_EQ(manager->audioSourceLoad(tune, 1)->audioSourceFilePath(), tune);
}

TEST_F(AudioManagerTest, InterruptionsReleaseAndRestoreTheContextOnce)
{
    AUAudioManager* manager = start(kCDModeSoloAmbient);
    ALCcontext* context = manager->soundEngine()->openALContext();
    // An end without a beginning does nothing.
    session->endInterruption();
    EXPECT_EQ(session->activationAttempts(), 0);

    // After two begins only one attempt is counted, so the second begin is ignored, and no OpenAL
    // context is current.
    session->beginInterruption();
    session->beginInterruption();
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    EXPECT_EQ(session->activationAttempts(), 1);
    // Ending the interruption makes the saved context current again and reactivates the session on
    // its first try, so no retry sleep runs; a second end changes nothing.
    session->endInterruption();
    EXPECT_EQ(alcGetCurrentContext(), context);
    EXPECT_TRUE(session->isActive());
    EXPECT_EQ(session->activationAttempts(), 2);
    session->endInterruption();
    EXPECT_EQ(session->activationAttempts(), 2);
    EXPECT_EQ(sleeps, 0);
}

TEST_F(AudioManagerTest, ASessionThatNeverReactivatesStillGetsItsContextBack)
{
    AUAudioManager* manager = start(kCDModeSoloAmbient);
    session->beginInterruption();
    // With activation refused the manager tries once, then retries ten times with a 0.5 s sleep
    // before each: 11 attempts and 10 sleeps, after which the context is restored anyway.
    session->setActivationRefused(true);
    int before = session->activationAttempts();
    session->endInterruption();
    EXPECT_EQ(session->activationAttempts() - before, 11);
    EXPECT_EQ(sleeps, 10);
    EXPECT_EQ(alcGetCurrentContext(), manager->soundEngine()->openALContext());
}

TEST_F(AudioManagerTest, AnEffectPlayedWithoutContextBringsItBack)
{
    AUAudioManager* manager = start(kCDModeSoloAmbient);
    AUSoundEngine* engine = manager->soundEngine();
    ASSERT_TRUE(engine->loadBuffer(0, testSound("tone_mono16.wav")));
    session->beginInterruption();
    // During the interruption no context is current, so this play fails with kCDNoFreeSource, but
    // the attempt makes the engine's context current again and the next play gets a source.
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), kCDNoFreeSource);
    EXPECT_EQ(alcGetCurrentContext(), engine->openALContext());
    EXPECT_NE(engine->playSound(0, 0, 1, 0, 1, false), kCDNoFreeSource);
}

TEST_F(AudioManagerTest, TheEndOfAnInterruptionRestartsOnlyWhatTheModeAllows)
{
    // Ambient mode forbids background music, so after the interruption only the channel 1 source
    // restarts, though both were started directly on their sources.
    AUAudioManager* manager = start(kCDModeAmbient);
    AULongAudioSource* music = manager->backgroundMusic();
    AULongAudioSource* other = manager->audioSourceLoad(tune, 1);
    music->load(tune);
    music->play();
    other->play();
    session->beginInterruption();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(other->isPlaying());
    session->endInterruption();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(other->isPlaying());
}

TEST_F(AudioManagerTest, ResignStopsMusicAndBecomingActiveResumesWhatPlayed)
{
    AUAudioManager* manager = start(kCDModeSoloAmbient);
    // With kCDResignStopAndResume a resign stops the music and switches the session to ambient;
    // becoming active restores solo ambient and the music.
    manager->setResignBehavior(kCDResignStopAndResume, true);
    manager->playBackgroundMusic(tune, true);
    AULongAudioSource* other = manager->audioSourceLoad(tune, 1);
    auto* center = gx::GXNotificationCenter::sharedNotificationCenter();
    // Becoming active without a resign first does nothing.
    center->postNotification("UIApplicationDidBecomeActiveNotification");
    center->postNotification("UIApplicationWillResignActiveNotification");
    EXPECT_EQ(session->category(), AUAudioSession::kCategoryAmbient);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    center->postNotification("UIApplicationDidBecomeActiveNotification");
    EXPECT_EQ(session->category(), AUAudioSession::kCategorySoloAmbient);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    // Only music playing at the resign is resumed; the channel 1 source was never started and
    // stays off.
    EXPECT_FALSE(other->isPlaying());
    // Terminating stops the music with no later resume.
    center->postNotification("UIApplicationWillTerminateNotification");
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

}  // namespace
