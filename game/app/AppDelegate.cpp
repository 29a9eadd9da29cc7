#include "game/app/AppDelegate.h"

#include "audio/AudioEngine.h"
#include "engine/GXDirector.h"
#include "engine/platform/linux/GXEGLView.h"
#include "game/app/KZNetAutoplay.h"
#include "game/match/KZAutoplay.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/KZSelectLayer.h"
#include "game/screens/KeptNodeMaker.h"
#include "game/screens/NetworkScreenChanges.h"
#include "game/screens/SaveNoticeBox.h"
#include "game/screens/ScreensAroundMatch.h"
#include "game/screens/online/OnlineScreens.h"

bool AppDelegate::applicationDidFinishLaunching()
{
    // The online services show their notices, boards and questions as the game's own pop-ups.
    OnlineScreens::PlugIn();
    // The save says in the window, not only on the terminal, when progress is not kept.
    SaveNoticeBox::PlugIn();
    gx::GXDirector* director = gx::GXDirector::sharedDirector();
    gx::GXEGLView* view = gx::GXEGLView::sharedOpenGLView();
    director->setProjection(gx::kGXDirectorProjection2D);
    director->setOpenGLView(view);
    // No design resolution: every screen scales its root by the window size
    // over the 960 by 640 design, so the game works in design coordinates.
    director->setAnimationInterval(1.0 / 60);
    // The screens make the stone counter and the top banner the session keeps.
    KeptNodeMaker::PlugIn();
    // The screens go around every match, an autoplayed one's too.
    ScreensAroundMatch::PlugIn();
    // The peer's packets change the screens through the screens themselves;
    // those that begin a network match open the character selection.
    NetworkScreenChanges::PlugIn(&KZSelectLayer::scene);
    // An autoplayed run goes straight to its match; the menus have no part in
    // it, unless it plays against another desktop: that run chooses its way
    // there through the menus.
    gx::GXScene* first = nullptr;
    if (KZNetAutoplay::IsEnabled()) {
        first = KZNetAutoplay::StartScene();
    } else {
        first = KZAutoplay::IsEnabled() ? KZAutoplay::StartMatch() : KZMainLayer::scene();
    }
    if (!first) {
        KZAutoplay::MatchNotMade();
        return false;
    }
    director->runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    gx::GXDirector::sharedDirector()->stopAnimation();
    gxaudio::AudioEngine::sharedEngine()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground()
{
    gx::GXDirector::sharedDirector()->startAnimation();
    gxaudio::AudioEngine::sharedEngine()->resumeBackgroundMusic();
}
