/*
 * Checks MXEntry's ad helpers against the shared video and interstitial ad services, with counting
 * providers plugged in or left out. The video service is asked first and the interstitial service
 * second, so at most one provider shows per call. SetUp starts both services with a listener that
 * does nothing, and TearDown unplugs the providers before stopping the services.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/online/AdService.h"
#include "game/online/MXEntry.h"
#include "tests/harness/GXLogCapture.h"

namespace {

// Each callback is empty; the listener exists only so the services have a delegate.
class Listener : public VideoAdDelegate, public InterstitialAdDelegate {
public:
    void videoAdDidStart() override {}
    void videoAdDidComplete(bool) override {}
    void videoAdScreenDidHide() override {}
    void adPlayableChanged(bool) override {}
    void adWillShow() override {}
    void adWillClose(const std::map<std::string, std::string>&, bool) override {}
    void adProductSheetWillClose() override {}
};

// Counts showAd calls so a test can tell which service showed the ad.
template <typename Delegate>
class CountingProvider : public AdService<Delegate>::Provider {
public:
    void showAd(Delegate*) override { ++shown; }
    int shown = 0;
};

class MXEntryAdsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sharedVideoAdService()->start("test", &m_listener);
        sharedInterstitialAdService()->start("test", &m_listener);
    }
    void TearDown() override
    {
        // The providers are locals of the test body, so the services must stop pointing at them
        // before they are gone.
        sharedVideoAdService()->setProvider(nullptr);
        sharedInterstitialAdService()->setProvider(nullptr);
        sharedVideoAdService()->stop();
        sharedInterstitialAdService()->stop();
    }
    Listener m_listener;
};

}  // namespace

TEST_F(MXEntryAdsTest, TheFirstServiceThatCanShowShows)
{
    struct Case {
        const char* what;
        bool first;
        bool second;
        bool shown;
        int firstShown;
        int secondShown;
    };
    // Without any provider both calls report false; when both can show, only the first service
    // shows.
    const Case cases[] = {
        {"no provider: no ad, the caller keeps its reward", false, false, false, 0, 0},
        {"the second only", false, true, true, 0, 1},
        {"the first only", true, false, true, 1, 0},
        {"both: the first", true, true, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh providers per case keep the show counts separate.
        CountingProvider<VideoAdDelegate> first;
        CountingProvider<InterstitialAdDelegate> second;
        sharedVideoAdService()->setProvider(c.first ? &first : nullptr);
        sharedInterstitialAdService()->setProvider(c.second ? &second : nullptr);
        EXPECT_EQ(MXEntry::canShowADS(), c.shown);
        EXPECT_EQ(MXEntry::showVideoADS(), c.shown);
        EXPECT_EQ(first.shown, c.firstShown);
        EXPECT_EQ(second.shown, c.secondShown);
    }
}

TEST_F(MXEntryAdsTest, TheFirstServiceAsksForItsZoneAndSaysWhyItCannotShow)
{
    gx::test::GXLogCapture log;
    // With no provider the first service reports that it cannot show, after asking for its zone
    // and logging both the zone and the ad refusal.
    EXPECT_FALSE(MXEntry::canShowHaldenADS());
    EXPECT_EQ(sharedVideoAdService()->zone(), "rewardedVideoZone");
    EXPECT_TRUE(log.contains("ZONE CANNOT SHOW"));
    EXPECT_TRUE(log.contains("ADS CANNOT SHOW"));
}
