/*
 * Checks how the app controller turns ad callbacks into coins and sound changes. The stub
 * providers fire their delegate callbacks synchronously inside showAd. Each case therefore
 * installs a provider, sets g_adRewardState, calls MXEntry::showVideoADS and reads the change in
 * KZUserInfo's coin count. The video service is asked first. When it has no provider, the
 * interstitial service is used, and it pays only when its close information reports a completed
 * view. TearDown clears both providers and turns both sound switches back on, so each test starts
 * with no ad network.
 */
#include <map>
#include <string>

#include "audio/AudioEngine.h"
#include "game/online/AdService.h"
#include "game/online/MXEntry.h"
#include "game/online/VideoRecorder.h"
#include "game/shell/HC.h"
#include "tests/app/AppFixture.h"

namespace {

// Plays the first service's video: started, completed (perhaps more than
// once, as services do), closed.
class VideoAd : public AdService<VideoAdDelegate>::Provider {
public:
    VideoAd(int completions, bool skipped) : m_nCompletions(completions), m_bSkipped(skipped) {}
    void showAd(VideoAdDelegate* pDelegate) override
    {
        pDelegate->videoAdDidStart();
        // Some cases report completion several times in a row, which must still pay only once per
        // request.
        for (int i = 0; i < m_nCompletions; ++i) {
            pDelegate->videoAdDidComplete(m_bSkipped);
        }
        pDelegate->videoAdScreenDidHide();
    }

private:
    // How many times videoAdDidComplete fires in one showing; the "three times" case sets it to 3.
    int m_nCompletions;
    bool m_bSkipped;
};

// Shows the second service's ad, which closes with the given view information.
class InterstitialAd : public AdService<InterstitialAdDelegate>::Provider {
public:
    explicit InterstitialAd(const char* completed) : m_pszCompleted(completed) {}
    void showAd(InterstitialAdDelegate* pDelegate) override
    {
        pDelegate->adWillShow();
        // The trailing false means no product sheet is open, so sound returns at close;
        // AnAdClosedThroughItsProductSheet passes true instead.
        pDelegate->adWillClose({{"completedView", m_pszCompleted}, {"clickedView", "0"}}, false);
    }

private:
    // Points at a string literal from a test's cases table, which outlives the stub.
    const char* m_pszCompleted;
};

class AppAdsTest : public AppTest {
protected:
    void TearDown() override
    {
        // The providers are stack objects of each test; clearing them keeps a pointer to a dead
        // object out of the shared services.
        sharedVideoAdService()->setProvider(nullptr);
        sharedInterstitialAdService()->setProvider(nullptr);
        g_effectOn = g_musicOn = true;
        AppTest::TearDown();
    }
    static int coins() { return KZUserInfo::sharedInstance()->m_nCoin; }
    // A looping effect, loud until paused or stopped.
    static void playHum()
    {
        gxaudio::AudioEngine* audio = gxaudio::AudioEngine::sharedEngine();
        audio->setEffectsVolume(1.0f);
        audio->playEffect("test-sounds/tone_mono16.wav", true);
    }
};

TEST_F(AppAdsTest, AWatchedVideoPaysOncePerRequestAndASkippedOneNothing)
{
    // requestState is stored into g_adRewardState before the ad; -1 is the "no request open" case,
    // 0 an open one. For example, "watched" starts at 0, fires one unskipped completion and
    // expects 300 coins.
    const struct {
        const char* what;
        int requestState;
        int completions;
        bool skipped;
        int paid;
    } cases[] = {
        {"watched", 0, 1, false, 300},
        {"completion reported three times", 0, 3, false, 300},
        {"skipped", 0, 1, true, 0},
        {"no request open", -1, 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VideoAd ad(c.completions, c.skipped);
        sharedVideoAdService()->setProvider(&ad);
        g_adRewardState = c.requestState;
        const int before = coins();
        ASSERT_TRUE(MXEntry::showVideoADS());
        EXPECT_EQ(coins() - before, c.paid);
        // A skipped video leaves the request open, for another try.
        EXPECT_EQ(g_adRewardState == -1, c.paid > 0 || c.requestState == -1);
        // Calling rewardsAction again must not change the balance in any case, not even the
        // skipped one whose request stays open.
        m_controller.rewardsAction();
        EXPECT_EQ(coins() - before, c.paid) << "the request is used up";
    }
}

TEST_F(AppAdsTest, TheSecondServicePaysWhenTheFirstHasNoAdAndItsVideoWasWatched)
{
    g_adRewardState = 0;
    // Both providers are null here, so neither service can show anything and the call reports
    // failure.
    EXPECT_FALSE(MXEntry::showVideoADS()) << "no ad network, no ad";
    const struct {
        const char* completed;
        int paid;
    } cases[] = {{"1", 300}, {"0", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.completed);
        InterstitialAd ad(c.completed);
        sharedInterstitialAdService()->setProvider(&ad);
        // A paying case closes the request, so each case reopens it.
        g_adRewardState = 0;
        const int before = coins();
        ASSERT_TRUE(MXEntry::showVideoADS());
        EXPECT_EQ(coins() - before, c.paid);
    }
}

TEST_F(AppAdsTest, NoAdReachesAControllerThatIsGone)
{
    VideoAd ad(1, false);
    sharedVideoAdService()->setProvider(&ad);
    {
        // This controller is launched and then destroyed before any ad is requested. The two
        // checks below confirm that the request does not reach it and that no recording is left
        // running.
        AppController gone;
        gone.applicationDidFinishLaunching();
    }
    EXPECT_FALSE(MXEntry::showVideoADS());
    EXPECT_FALSE(VideoRecorder::sharedRecorder()->isStarted());
}

TEST_F(AppAdsTest, AnAdPausesOnlyTheSoundThatIsSwitchedOn)
{
    // With effects on, the start of an ad silences the hum. With effects off, the hum is not
    // touched. In both cases hiding the ad screen leaves it audible.
    for (bool effectsOn : {true, false}) {
        SCOPED_TRACE(effectsOn);
        g_effectOn = effectsOn;
        playHum();
        ASSERT_GT(loudness(), 0.05);
        m_controller.videoAdDidStart();
        EXPECT_EQ(loudness() < 1e-4, effectsOn);
        m_controller.videoAdScreenDidHide();
        EXPECT_GT(loudness(), 0.05);
        // Stops the looping hum so it does not add to the next iteration's loudness.
        gxaudio::AudioEngine::sharedEngine()->stopAllEffects();
    }
}

TEST_F(AppAdsTest, AnAdClosedThroughItsProductSheetGivesTheSoundBackWhenTheSheetCloses)
{
    playHum();
    m_controller.adWillShow();
    // The true flag keeps sound paused after the ad closes, until adProductSheetWillClose.
    m_controller.adWillClose({{"completedView", "1"}}, true);
    EXPECT_LT(loudness(), 1e-4) << "the sheet still covers the game";
    m_controller.adProductSheetWillClose();
    EXPECT_GT(loudness(), 0.05);
}

TEST_F(AppAdsTest, TheRecordingScreenPausesTheGameAndItsSound)
{
    // The recorder is started at launch only on a machine fast enough to
    // record; the screen's handling must not depend on this one's speed.
    VideoRecorder::sharedRecorder()->start(&m_controller);
    playHum();
    VideoRecorder::sharedRecorder()->showScreen();
    EXPECT_TRUE(m_pDirector->isPaused());
    EXPECT_LT(loudness(), 1e-4);
    VideoRecorder::sharedRecorder()->hideScreen();
    EXPECT_FALSE(m_pDirector->isPaused());
    EXPECT_GT(loudness(), 0.05);
}

TEST_F(AppAdsTest, PlaySoundPlaysWithEffectsSwitchedOff)
{
    // HC::PlaySound is expected to play even with the effects switch off.
    g_effectOn = false;
    gxaudio::AudioEngine::sharedEngine()->setEffectsVolume(1.0f);
    HC::PlaySound("test-sounds/tone_mono16.wav");
    EXPECT_GT(loudness(), 0.05);
}

}  // namespace
