/*
 * Exercises AULongAudioSource, which plays a file through an AUMusicPlayer, in a loopback fixture.
 * A CountingDelegate counts its finish and file-change callbacks. Tests load the tune, call play,
 * pause, resume, mute, enable and volume setters, advance frames, and then check the level heard,
 * the player's time and the delegate counts. Timing is read at 60 frames per second, so 30 frames
 * is half a second.
 */
#include <gtest/gtest.h>

#include "audio/AULongAudioSource.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "tests/audio/MusicTestSupport.h"

using namespace gxaudio;
using gxaudio::test::advanceFrames;
using gxaudio::test::testSound;

namespace {

class CountingDelegate : public AULongAudioSourceDelegate {
public:
    void cdAudioSourceDidFinishPlaying(AULongAudioSource*) override { ++finished; }
    void cdAudioSourceFileDidChange(AULongAudioSource*) override { ++changed; }
    int finished = 0;
    int changed = 0;
};

// The tune lasts 2 s, eight times the queue's refill interval of a paused director.
class LongAudioSourceTest : public gxaudio::test::LoopbackEngineTest {
protected:
    void SetUp() override
    {
        LoopbackEngineTest::SetUp();
        // The pool is pushed before the source is created and popped only after it is released.
        gx::GXAutoreleasePoolManager::sharedManager()->pushPool();
        source = new AULongAudioSource();
        source->init();
        source->setDelegate(&delegate);
    }
    void TearDown() override
    {
        source->release();
        gx::GXAutoreleasePoolManager::sharedManager()->popPool();
        LoopbackEngineTest::TearDown();
    }

    AULongAudioSource* source = nullptr;
    CountingDelegate delegate;
    const std::string tune = testSound("tune.mp3");
};

TEST_F(LongAudioSourceTest, IsHeardWhilePlayingAndPausesWhereItStood)
{
    source->load(tune);
    // Loading alone starts nothing: six frames stay silent.
    EXPECT_LT(advanceFrames(6), 1e-6);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(advanceFrames(30), 0.1);
    source->pause();
    EXPECT_TRUE(source->paused());
    // Thirty frames at 60 per second put the paused position near 0.5 s.
    double at = source->audioSourcePlayer()->currentTime();
    EXPECT_NEAR(at, 0.5, 0.05);
    EXPECT_LT(advanceFrames(30), 1e-6);
    source->resume();
    EXPECT_FALSE(source->paused());
    // Resuming continues within 1 ms of where the pause left it.
    EXPECT_NEAR(source->audioSourcePlayer()->currentTime(), at, 1e-3);
    EXPECT_GT(advanceFrames(6), 0.1);
}

TEST_F(LongAudioSourceTest, PlaysATuneLongerThanItsQueueWholeAndReportsTheEndOnce)
{
    source->load(tune);
    source->play();
    int frames = 0;
    // Every single frame must be audible, so a gap at a queue refill fails here; 600 frames caps
    // the loop at 10 s.
    while (delegate.finished == 0 && frames < 600) {
        EXPECT_GT(advanceFrames(1), 0.05) << "a gap at frame " << frames;
        ++frames;
    }
    EXPECT_EQ(delegate.finished, 1);
    // The finish arrives near 120 frames, the tune's 2 s, and a further second brings no second
    // report.
    EXPECT_NEAR(frames / 60.0, 2.0, 0.1);
    EXPECT_FALSE(source->isPlaying());
    advanceFrames(60);
    EXPECT_EQ(delegate.finished, 1);
}

TEST_F(LongAudioSourceTest, EndlessLoopsNeverFinish)
{
    // -1 loops forever; 300 frames is 5 s, two and a half passes through the tune.
    source->setNumberOfLoops(-1);
    source->load(tune);
    source->play();
    EXPECT_GT(advanceFrames(60 * 5), 0.1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(delegate.finished, 0);
}

TEST_F(LongAudioSourceTest, LoadingTheSamePathRewindsTheSamePlayer)
{
    source->load(tune);
    AUMusicPlayer* player = source->audioSourcePlayer();
    ASSERT_NE(player, nullptr);
    source->play();
    advanceFrames(20);
    // Reloading the same path keeps the player, stops it and rewinds it to 0, and reports one file
    // change.
    source->load(tune);
    EXPECT_EQ(source->audioSourcePlayer(), player);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->paused());
    EXPECT_DOUBLE_EQ(player->currentTime(), 0.0);
    EXPECT_EQ(delegate.changed, 1);

    source->play();
    // A different file replaces the playing one, leaves it stopped and silent, and reports a
    // second change.
    source->load(testSound("tone_mono16.wav"));
    EXPECT_NE(source->audioSourcePlayer(), nullptr);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(delegate.changed, 2);
    EXPECT_LT(advanceFrames(6), 1e-6);
}

TEST_F(LongAudioSourceTest, MuteKeepsPlayingSilentlyAndRestoresTheLastVolume)
{
    source->load(tune);
    source->play();
    source->setMute(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->audioSourcePlayer()->volume(), 0.0f);
    EXPECT_LT(advanceFrames(6), 1e-6);
    // A volume set while muted is kept but not applied until unmuting.
    source->setVolume(0.5f);
    EXPECT_FLOAT_EQ(source->audioSourcePlayer()->volume(), 0.0f);
    source->setMute(false);
    EXPECT_FLOAT_EQ(source->audioSourcePlayer()->volume(), 0.5f);
    // Loading while muted starts at volume 0.
    source->setMute(true);
    source->load(testSound("tone_mono16.wav"));
    EXPECT_FLOAT_EQ(source->audioSourcePlayer()->volume(), 0.0f);
}

TEST_F(LongAudioSourceTest, DisabledItStaysPausedAtTheStartAndIgnoresPlay)
{
    source->load(tune);
    source->play();
    advanceFrames(20);
    // Disabling stops and rewinds rather than pausing, and play is ignored until enabled again.
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->paused());
    EXPECT_DOUBLE_EQ(source->audioSourcePlayer()->currentTime(), 0.0);
    source->play();
    EXPECT_FALSE(source->isPlaying());
    source->setEnabled(true);
    source->play();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(LongAudioSourceTest, AMissingFileLeavesItWithoutAPlayer)
{
    source->load(testSound("missing.mp3"));
    // With no player, play and setVolume still return; the volume is stored and read back, and no
    // file change is reported.
    EXPECT_EQ(source->audioSourcePlayer(), nullptr);
    source->play();
    source->setVolume(0.3f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
    EXPECT_EQ(delegate.changed, 0);
}

}  // namespace
