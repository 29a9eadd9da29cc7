#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/linux/GXLifeCycle.h"
#include "game/online/AdService.h"
#include "game/online/VideoRecorder.h"

// Set when the first service's video was watched to the end, or the second
// service's ad says so at its close.
extern bool g_adRewardEarned;
// -1 with no request, 0 while the rewarded video asked for is open.
extern int g_adRewardState;

// A local reminder as it was asked for: the desktop shows none.
struct AppReminder {
    int64_t fireDate;
    std::string alertBody;
    std::string alertAction;
    int badgeNumber;
};

// Pixels of a captured frame or image: RGBA, rows from the top. Empty when
// there is none.
struct AppImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    bool empty() const { return rgba.empty(); }
};

// The application controller: it starts the outside services once the game
// runs, turns the application's life-cycle events into the game's pauses,
// saves and reminders, shares the game, and pauses the sound while an
// outside screen (a video or an ad) covers the game. Exactly one exists;
// the host's life cycle reaches it as its delegate.
class AppController : public gx::GXLifeCycleDelegate,
                      public VideoRecorderDelegate,
                      public VideoAdDelegate,
                      public InterstitialAdDelegate {
public:
    AppController();
    ~AppController() override;
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    static AppController* sharedController();

    void applicationDidFinishLaunching() override;
    void applicationWillResignActive() override;
    void applicationDidBecomeActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidReceiveMemoryWarning() override;

    // The reminders waiting to fire and the badge on the program's icon.
    const std::vector<AppReminder>& getScheduledReminders() const { return m_reminders; }
    int getBadgeNumber() const { return m_nBadgeNumber; }
    // Adds a reminder of the game's own (the daily bonus's) to the list.
    void scheduleLocalNotification(const AppReminder& reminder);

    // Shares the kind's text with the store links, and with kinds 1 to 4
    // the current frame, with kind 0 the default share image. The image is
    // written as a PNG into the writable area.
    void shareAction(int kind);
    AppImage imageFromScreen();
    // Grants the reward of an open request once, however often it is asked.
    void rewardsAction();

    // The share's image file in the writable area.
    static std::string shareImagePath();

    void recordingReady() override;
    void recorderScreenDidShow() override;
    void recorderScreenDidHide() override;
    void recordingDidStop() override;
    void thumbnailReady(const std::string& path) override;

    void videoAdDidStart() override;
    void videoAdDidComplete(bool skipped) override;
    void videoAdScreenDidHide() override;

    void adPlayableChanged(bool playable) override;
    void adWillShow() override;
    void adWillClose(const std::map<std::string, std::string>& viewInfo, bool productSheetFollows) override;
    void adProductSheetWillClose() override;

private:
    void scheduleReminder();
    void pauseSound();
    void resumeSound();

    std::vector<AppReminder> m_reminders;
    int m_nBadgeNumber = 0;
    // The second service's ad closed through its product sheet: the sound
    // comes back when the sheet closes.
    bool m_bProductSheetOpen = false;
};
