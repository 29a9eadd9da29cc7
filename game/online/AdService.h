#pragma once

#include <map>
#include <string>

#include "engine/platform/GXCommon.h"

// What the first rewarded-video service tells its delegate.
class VideoAdDelegate {
public:
    virtual ~VideoAdDelegate() = default;
    virtual void videoAdDidStart() = 0;
    virtual void videoAdDidComplete(bool skipped) = 0;
    virtual void videoAdScreenDidHide() = 0;
};

// What the second rewarded-video service tells its delegate. The view
// information of a closing ad says under "completedView" whether the video
// was watched to the end.
class InterstitialAdDelegate {
public:
    virtual ~InterstitialAdDelegate() = default;
    virtual void adPlayableChanged(bool playable) = 0;
    virtual void adWillShow() = 0;
    virtual void adWillClose(const std::map<std::string, std::string>& viewInfo, bool productSheetFollows) = 0;
    virtual void adProductSheetWillClose() = 0;
};

// A rewarded-video service. No ad network is linked: there is no ad to show
// unless a provider is set, which plays one by raising the delegate's
// events as the service would.
template <typename Delegate>
class AdService {
public:
    class Provider {
    public:
        virtual ~Provider() = default;
        virtual void showAd(Delegate* pDelegate) = 0;
    };

    // The game's identifier with the service, and who hears its events (not owned).
    void start(const std::string& identifier, Delegate* pDelegate)
    {
        gx::gxLogDetail("Ad service started for %s", identifier.c_str());
        m_pDelegate = pDelegate;
    }
    // The delegate goes away: no event reaches it any more.
    void stop() { m_pDelegate = nullptr; }
    void setProvider(Provider* pProvider) { m_pProvider = pProvider; }
    // The placement later ads are asked for; a provider serves every zone.
    void setZone(const std::string& zone) { m_sZone = zone; }
    const std::string& zone() const { return m_sZone; }
    bool canShowZone() const { return m_pProvider != nullptr; }
    bool canShowAd() const { return m_pProvider && m_pDelegate; }
    // False when there is no ad to show.
    bool showAd()
    {
        if (!canShowAd()) {
            gx::gxLogDetail("No rewarded video to show");
            return false;
        }
        m_pProvider->showAd(m_pDelegate);
        return true;
    }

private:
    Provider* m_pProvider = nullptr;
    Delegate* m_pDelegate = nullptr;
    std::string m_sZone;
};

// The two services, tried in this order.
AdService<VideoAdDelegate>* sharedVideoAdService();
AdService<InterstitialAdDelegate>* sharedInterstitialAdService();
