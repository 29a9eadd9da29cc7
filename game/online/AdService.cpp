#include "game/online/AdService.h"

// Each service is a function-local static, made on first call and shared by every caller.
AdService<VideoAdDelegate>* sharedVideoAdService()
{
    static AdService<VideoAdDelegate> service;
    return &service;
}

AdService<InterstitialAdDelegate>* sharedInterstitialAdService()
{
    static AdService<InterstitialAdDelegate> service;
    return &service;
}
