/*
 * Checks, for four mixes of saved sound options, that building the main menu scene copies each
 * digit into its global flag, turns music and effects into facade volumes, and resets the game
 * mode set just before it. The cases share the process's singletons, so each one writes all three
 * options before the scene is built.
 */
#include "game/screens/KZMainLayer.h"

#include "audio/AUAudioEngine.h"
#include "audio/AudioEngine.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "tests/app/AppFixture.h"

namespace {

using AppMainMenuTest = AppTest;

// The options saved as digits: music, effects, vibration. The menu sets the
// flags and silences what is off through the facade's volumes.
TEST_F(AppMainMenuTest, TheMenuAppliesTheSavedSoundOptions)
{
    const struct {
        int music, effects, vibration;
    } cases[] = {{1, 1, 1}, {0, 1, 0}, {1, 0, 1}, {0, 0, 0}};
    KZUserInfo* user = KZUserInfo::sharedInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.music << c.effects << c.vibration);
        user->UpdateUserOption(0, c.music);
        user->UpdateUserOption(1, c.effects);
        user->UpdateUserOption(2, c.vibration);
        // Any mode other than -1 works here; the check below shows that building the scene set it
        // back.
        KZGameInfo::sharedInstance()->m_nGameMode = 3;
        ASSERT_NE(KZMainLayer::scene(), nullptr);
        EXPECT_EQ(g_musicOn, c.music == 1);
        EXPECT_EQ(g_effectOn, c.effects == 1);
        EXPECT_EQ(g_vibrationOn, c.vibration == 1);
        // The volume is the digit itself: case {0, 1, 0} expects music volume 0 and effects volume
        // 1.
        EXPECT_EQ(gxaudio::AudioEngine::sharedEngine()->getBackgroundMusicVolume(), c.music);
        EXPECT_EQ(gxaudio::AUAudioEngine::sharedEngine()->effectsVolume(), c.effects);
        EXPECT_EQ(KZGameInfo::sharedInstance()->m_nGameMode, -1) << "the session starts afresh";
    }
    // The last case leaves every option off in the shared user info, so all three are set back to
    // 1 and applied again.
    for (int option = 0; option < 3; ++option) {
        user->UpdateUserOption(option, 1);
    }
    ApplySoundOptions();
}

}  // namespace
