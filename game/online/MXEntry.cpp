#include "game/online/MXEntry.h"

#include "engine/platform/GXCommon.h"
#include "game/online/AdService.h"
#include "game/online/URLOpener.h"
#include "game/shell/AppController.h"

bool MXEntry::isSpeedyDevice()
{
    return true;
}

void MXEntry::shareGame(int kind)
{
    if (AppController* controller = AppController::sharedController()) {
        controller->shareAction(kind);
    }
}

void MXEntry::showMXCommunity()
{
    URLOpener::openURL("https://video.brimvale.example/brimvale-ostrandel/home");
}

bool MXEntry::showVideoADS()
{
    if (sharedVideoAdService()->canShowAd()) {
        return sharedVideoAdService()->showAd();
    }
    return sharedInterstitialAdService()->showAd();
}

void MXEntry::startRecord()
{
    gx::gxLog("MXEntry: start recording");
}

void MXEntry::stopRecord()
{
    gx::gxLog("MXEntry: stop recording");
}

void MXEntry::pauseRecord()
{
    gx::gxLog("MXEntry: pause recording");
}

void MXEntry::resumeRecord()
{
    gx::gxLog("MXEntry: resume recording");
}

void MXEntry::playLast()
{
    gx::gxLog("MXEntry: no recording to play");
}
