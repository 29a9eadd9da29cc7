#include "game/screens/KZMainLayer.h"

#include "audio/AudioEngine.h"
#include "engine/GXDirector.h"
#include "engine/foundation/gxCreate.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXTouchBindings.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/match/ArcadeStart.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"

namespace {

const char kTitleImage[] = "ma_bg_title.png";

}  // namespace

void ApplySoundOptions()
{
    KZUserInfo* user = KZUserInfo::sharedInstance();
    if (!user) {
        return;
    }
    g_musicOn = user->getUserOption(0) == 1;
    g_effectOn = user->getUserOption(1) == 1;
    g_vibrationOn = user->getUserOption(2) == 1;
    gxaudio::AudioEngine* audio = gxaudio::AudioEngine::sharedEngine();
    audio->setBackgroundMusicVolume(g_musicOn ? 1.0f : 0.0f);
    audio->setEffectsVolume(g_effectOn ? 1.0f : 0.0f);
}

gx::GXScene* KZMainLayer::scene()
{
    gx::GXScene* scene = gx::GXScene::create();
    if (KZMainLayer* layer = create()) {
        const gx::GXSize window = gx::GXDirector::sharedDirector()->getWinSize();
        layer->setAnchorPoint(gx::GXPoint(0, 0));
        layer->setScaleX(window.width / 960.0f);
        layer->setScaleY(window.height / 640.0f);
        scene->addChild(layer);
    }
    return scene;
}

KZMainLayer* KZMainLayer::create()
{
    return gx::gxCreate<KZMainLayer>([](KZMainLayer* layer) { return layer->init(); });
}

bool KZMainLayer::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    KZUserInfo* user = KZUserInfo::sharedInstance();
    if (!gameInfo || !user) {
        gx::gxLog("[[[ERROR]]]The main menu has no session or user data");
        return false;
    }
    gameInfo->ResetGameInformation(true);
    ApplySoundOptions();
    if (user->m_bRecordsRepaired) {
        gx::gxLog("Character records were repaired");
        user->m_bRecordsRepaired = false;
    }
    if (gx::GXSprite* title = gx::GXSprite::create(kTitleImage)) {
        title->setPosition(gameInfo->m_obWinCenter);
        addChild(title);
    } else {
        gx::gxLog("[[[ERROR]]]No title image %s", kTitleImage);
    }
    setTouchEnabled(true);
    gx::GXTouchBindings* bindings = gx::GXTouchBindings::sharedBindings();
    bindings->clear();
    bindings->setOwner(this);
    const gx::GXSize window = gx::GXDirector::sharedDirector()->getWinSize();
    bindings->publish(gx::GXTouchControl::kConfirm, gx::GXPoint(window.width / 2, window.height / 2));
    return true;
}

void KZMainLayer::gxTouchesBegan(gx::GXSet* /*pTouches*/, gx::GXEvent* /*pEvent*/)
{
    setTouchEnabled(false);
    if (!StartArcadeRun()) {
        setTouchEnabled(true);
    }
}

void KZMainLayer::onStopRunning()
{
    gx::GXTouchBindings* bindings = gx::GXTouchBindings::sharedBindings();
    if (bindings->owner() == this) {
        bindings->clear();
    }
    gx::GXLayer::onStopRunning();
}
