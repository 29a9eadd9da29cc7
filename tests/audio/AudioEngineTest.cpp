/*
 * Exercises the AudioEngine facade on the loopback device. SetUp enables loopback and pushes a
 * pool; TearDown ends the AUAudioEngine singleton, then pops the pool and turns loopback off, the
 * reverse of SetUp's order. The tests cover volume clamping, an effect whose file appears only
 * after a first refused play, effects and music volumes that do not affect each other, and the
 * case-insensitive type-name hash.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio/AUAudioEngine.h"
#include "audio/AUAudioTypes.h"
#include "audio/AULoopback.h"
#include "audio/AudioEngine.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/audio/MusicTestSupport.h"
#include "tests/harness/GXTempDir.h"

using namespace gxaudio;

namespace {

class AudioFacadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AULoopback::setEnabled(true);
        gx::GXAutoreleasePoolManager::sharedManager()->pushPool();
    }
    void TearDown() override
    {
        AUAudioEngine::end();
        gx::GXAutoreleasePoolManager::sharedManager()->popPool();
        AULoopback::setEnabled(false);
    }

    AudioEngine* audio = AudioEngine::sharedEngine();
};

TEST_F(AudioFacadeTest, VolumesAreClamped)
{
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    const struct {
        float in, out;
    } cases[] = {{1.7f, 1.0f}, {-0.3f, 0.0f}, {NAN, 1.0f}, {0.25f, 0.25f}};
    for (const auto& c : cases) {
        audio->setBackgroundMusicVolume(c.in);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.out) << c.in;
        audio->setEffectsVolume(c.in);
        // The effects volume is read back from the AUAudioEngine singleton, so the facade must
        // have passed it down.
        EXPECT_FLOAT_EQ(AUAudioEngine::sharedEngine()->effectsVolume(), c.out) << c.in;
    }
}

TEST_F(AudioFacadeTest, AMissingEffectIsRefusedAndTriedAgainLater)
{
    gx::test::GXTempDir dir;
    std::string path = dir.file("later.wav");
    // The file does not exist yet, so the play is refused.
    EXPECT_EQ(audio->playEffect(path.c_str()), kCDPlayRefused);
    // The tone is copied to the same path, and the next call loads it, so the earlier refusal was
    // not remembered for that path.
    gx::test::GXTempDir::writeAt(path, gx::test::readFile(gxaudio::test::testSound("tone_mono16.wav")));
    unsigned int id = audio->playEffect(path.c_str());
    // A real id is neither of the two failure codes.
    EXPECT_NE(id, kCDPlayRefused);
    EXPECT_NE(id, kCDNoFreeSource);
    EXPECT_GT(gxaudio::test::renderMix().both(), 0.1);
    audio->stopAllEffects();
    // stopAllEffects silences the mix at once.
    EXPECT_LT(gxaudio::test::renderMix().both(), 1e-6);
}

// The effects volume scales the effects alone: a player who turns effects
// off keeps the music, and music turned off leaves the effects as they were.
TEST_F(AudioFacadeTest, EffectsAndMusicKeepVolumesOfTheirOwn)
{
    const std::string tune = gxaudio::test::testSound("tune.mp3");
    // The music over the same stretch from its start, so that two plays compare.
    auto musicLevel = [&] {
        audio->playBackgroundMusic(tune.c_str(), true);
        const double level = gxaudio::test::advanceFrames(20);
        audio->stopBackgroundMusic(false);
        return level;
    };
    const double music = musicLevel();
    ASSERT_GT(music, 0.05);
    audio->setEffectsVolume(0.0f);
    // Within 2 percent of the first level: effects at 0 leave the music as it was.
    EXPECT_NEAR(musicLevel(), music, music * 0.02) << "effects off keeps the music";

    audio->setEffectsVolume(1.0f);
    // The effect loops, so it is still sounding during the later renders.
    audio->playEffect(gxaudio::test::testSound("tone_mono16.wav").c_str(), true);
    const double effect = gxaudio::test::renderMix().both();
    ASSERT_GT(effect, 0.05);
    audio->setEffectsVolume(0.5f);
    // Halving the effects volume halves the level of an effect that is already playing.
    EXPECT_NEAR(gxaudio::test::renderMix().both(), effect / 2, effect * 0.02) << "a playing effect follows the volume";
    audio->setBackgroundMusicVolume(0.0f);
    audio->playBackgroundMusic(tune.c_str(), true);
    // advanceFrames measures the whole mix, so with music at 0 it should still equal the halved
    // effect level.
    EXPECT_NEAR(gxaudio::test::advanceFrames(20), effect / 2, effect * 0.02) << "music off keeps the effects";
}

TEST(AudioFacadeTypeHash, IgnoresCase)
{
    EXPECT_EQ(TypeInfo::hashTypeName("abc"), TypeInfo::hashTypeName("ABC"));
    // The hash ignores case, and an empty name hashes to 0.
    EXPECT_EQ(TypeInfo::hashTypeName(""), 0u);
    EXPECT_EQ(TypeInfo::hashTypeName("a"), 65u);
    // The facade's class hash equals the hash of this fixed name, widened to long.
    EXPECT_EQ(AudioEngine::sharedEngine()->getClassTypeHash(),
              static_cast<long>(TypeInfo::hashTypeName("N7GXAUDIO11AUDIOENGINEE")));
}

}  // namespace
