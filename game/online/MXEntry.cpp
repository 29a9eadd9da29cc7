#include "game/online/MXEntry.h"

#include "game/online/AdService.h"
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

bool MXEntry::showVideoADS()
{
    if (sharedVideoAdService()->canShowAd()) {
        return sharedVideoAdService()->showAd();
    }
    return sharedInterstitialAdService()->showAd();
}
