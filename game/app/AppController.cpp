#include "game/app/AppController.h"

#include <cinttypes>
#include <cstdio>

#include "engine/GXDirector.h"
#include "engine/platform/GXCommon.h"
#include "engine/textures/GXTextureCache.h"
#include "game/online/MachineSpeed.h"
#include "game/online/PacketRouter.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"

namespace {

AppController* s_pSharedController = nullptr;

// The game's numbers with the two rewarded-video services; neither is a
// secret, and the services need nothing more.
const char kVideoAdGameId[] = "24680";
const char kInterstitialAdAppId[] = "5b1e7a93c4d20f68a1b3c5d7";

// A day after the player left, and ten seconds more so that the day has
// surely passed when it fires.
const int64_t kReminderDelay = 86410;

}  // namespace

AppController::AppController()
{
    s_pSharedController = this;
    AppRequests::Plug(this);
}

AppController::~AppController()
{
    // The services outlive the controller and must not call it once it is gone.
    VideoRecorder::sharedRecorder()->stop();
    sharedVideoAdService()->stop();
    sharedInterstitialAdService()->stop();
    if (s_pSharedController == this) {
        s_pSharedController = nullptr;
    }
    if (AppRequests::Plugged() == this) {
        AppRequests::Plug(nullptr);
    }
}

AppController* AppController::sharedController()
{
    return s_pSharedController;
}

void AppController::applicationDidFinishLaunching()
{
    // Recording needs a machine that keeps up with the game; whether this one
    // does is measured when a recording is first wanted, not here before the
    // title's first frame. Until then the recorder is only ready: every
    // recording operation asks for the measured answer itself.
    if (!MachineSpeed::isListedSlow()) {
        VideoRecorder::sharedRecorder()->start(this);
    }
    sharedVideoAdService()->start(kVideoAdGameId, this);
    sharedInterstitialAdService()->start(kInterstitialAdAppId, this);
}

void AppController::applicationWillResignActive()
{
    SendGameStatus(kStatusPaused, 0);
    gx::GXDirector::sharedDirector()->pause();
}

void AppController::applicationDidBecomeActive()
{
    SendGameStatus(kStatusResumed, 0);
    gx::GXDirector::sharedDirector()->resume();
    m_nBadgeNumber = 0;
    for (const AppReminder& reminder : m_reminders) {
        gx::gxLogDetail("Reminder at %" PRId64 " cancelled", reminder.fireDate);
    }
    m_reminders.clear();
}

void AppController::applicationDidEnterBackground()
{
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    if (KZUserInfo* user = KZUserInfo::sharedInstance()) {
        user->SaveLastTime(GetCurrentSeconds());
    }
    scheduleReminder();
    if (gameInfo && gameInfo->m_nNetworkGame != 0) {
        SendGameStatus(kStatusLeft, 0);
    }
    gx::GXLifeCycleDelegate::applicationDidEnterBackground();
}

void AppController::applicationWillEnterForeground()
{
    gx::GXLifeCycleDelegate::applicationWillEnterForeground();
}

void AppController::applicationDidReceiveMemoryWarning()
{
    // The pictures every match shows are kept between matches only while
    // memory allows.
    gx::GXTextureCache::sharedTextureCache()->forgetKeptWhileUnused();
    gx::GXTextureCache::sharedTextureCache()->removeUnusedTextures();
    std::printf("MEMORY WARNING\n");
    std::fflush(stdout);
}

void AppController::scheduleReminder()
{
    char key[32];
    std::snprintf(key, sizeof(key), "%s%d", "gameMsg", 35);
    char actionKey[32];
    std::snprintf(actionKey, sizeof(actionKey), "%s%dd", "gameMsg", 35);
    scheduleLocalNotification({GetCurrentSeconds() + kReminderDelay, GetLocalizedString("gameplay", key)->getCString(),
                               GetLocalizedString("gameplay", actionKey)->getCString(), 1});
}

void AppController::scheduleLocalNotification(const AppReminder& reminder)
{
    gx::gxLogDetail("Reminder at %" PRId64 ": \"%s\" (%s), badge %d", reminder.fireDate, reminder.alertBody.c_str(),
                    reminder.alertAction.c_str(), reminder.badgeNumber);
    m_reminders.push_back(reminder);
}
