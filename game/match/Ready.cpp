/*
 * Stages the banners at the start of a match and the ones shown during it. Start waits 0.3 s,
 * shows READY (or the practice or survival variant) over a filling stroke bar, and holds it 1 or 2
 * s. In a local game it then hides READY and shows GO. In a network game, multiGo sends its ready
 * packet and polls until both sides are ready. ShowGo resets the match clock and GoFinished sets
 * m_bGoShown. The warning and sudden-death banners are built on demand, and each sprite is
 * detached with its texture freed through FreeTexture once its animation ends.
 */
#include "game/match/Ready.h"

#include "audio/AudioEngine.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXProgressActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXString.h"
#include "engine/foundation/gxCreate.h"
#include "engine/misc_nodes/GXProgressTimer.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXGL.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/textures/GXTextureCache.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketRouter.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"

using namespace gx;

namespace {

// These mode values match the ones PracticeMode.cpp and PracticeStart.cpp use.
const int kModeSurvival = 1;
const int kModePractice = 3;
// How often the banner looks again for the peer's "ready".
const float kMultiGoRetry = 0.1f;
const GXPoint kBannerPoint(480.0f, 384.0f);
// The additive blend adds the sprite's colour onto what lies beneath, brightening it.
const _gxBlendFunc kAdditive = {GL_ONE, GL_ONE};

// Wraps a no-argument Ready step as an action for use inside sequences.
GXCallFunc* call(Ready* target, void (Ready::*step)())
{
    return GXCallFunc::create(target, static_cast<GXCallFuncSelector>(step));
}

// Every match shows the start's banners: they stay loaded for the next one.
GXSprite* keptSprite(const char* file)
{
    GXTextureCache::sharedTextureCache()->keepWhileUnused(file);
    return GXSprite::create(file);
}

GXSprite* hiddenSprite(const char* file, const GXPoint& point)
{
    GXSprite* sprite = keptSprite(file);
    if (!sprite) {
        gxLog("[[[ERROR]]]The banner image %s is missing", file);
        return nullptr;
    }
    sprite->setPosition(point);
    sprite->setVisible(false);
    sprite->setOpacity(0);
    return sprite;
}

// Removes a child whose own action may be the one calling: it lives to the end of the frame.
template <typename T>
void detach(T*& node)
{
    // Retaining before removal and autoreleasing after keeps the node alive through the action
    // step that called this. Nulling the member makes later calls do nothing.
    if (node) {
        node->retain();
        node->removeFromParentAndCleanup(true);
        node->autorelease();
        node = nullptr;
    }
}

// Survival and the practice match against the computer hold their banner for 2 s instead of 1 s.
bool longBanner(const KZGameInfo* info)
{
    return info->m_nGameMode == kModeSurvival || (info->m_nGameMode == kModePractice && info->m_nSubMode == 0);
}

}  // namespace

Ready* Ready::create()
{
    return gxCreate<Ready>([](Ready* ready) { return ready->init(); });
}

Ready::~Ready()
{
    gxLogDetail("Ready terminate");
    removeAllChildrenWithCleanup(true);
    // This runs after the children are removed, so their textures count as unused.
    GXTextureCache::sharedTextureCache()->removeUnusedTextures();
}

bool Ready::init()
{
    if (!GXNode::init()) {
        return false;
    }
    gameInfo = KZGameInfo::sharedInstance();
    InitSprites();
    return true;
}

void Ready::InitSprites()
{
    if (GXSprite* stroke = keptSprite("ing_stroke.png")) {
        strokeBar = GXProgressTimer::create(stroke);
        strokeBar->setPercentage(0);
        // Fills from the left edge across, from 0 to 100 percent in ShowReady.
        strokeBar->setMidpoint(GXPoint(0.0f, 0.5f));
        strokeBar->setBarChangeRate(GXPoint(1.0f, 0.0f));
        strokeBar->setPosition(kBannerPoint);
        strokeBar->setType(kGXProgressTimerTypeBar);
        strokeBar->setVisible(false);
        strokeBar->setOpacity(0);
        addChild(strokeBar, 0);
    }
    const char* banner = "ing_ready.png";
    float factor = 1.2f;
    if (gameInfo->m_nGameMode == kModePractice && gameInfo->m_nSubMode == 0) {
        banner = "ing_prac.png";
        factor = 1.3f;
    } else if (gameInfo->m_nGameMode == kModeSurvival) {
        banner = "ing_surv.png";
    }
    for (int i = 0; i < 2; ++i) {
        // Banners sit at a y of 320 times the factor. For example, 1.2 gives 384, the same as
        // kBannerPoint, while the practice banner's 1.3 gives 416.
        bannerSprites[i] = hiddenSprite(banner, GXPoint(480.0f, 320.0f * factor));
        if (!bannerSprites[i]) {
            // A missing image leaves a null entry, which every later loop skips.
            continue;
        }
        if (i == 0) {
            // Copy 0 is a black shadow and copy 1 a bright additive layer, drawn over the same
            // spot.
            bannerSprites[i]->setColor(_gxColor3B{0, 0, 0});
        } else {
            bannerSprites[i]->setBlendFunc(kAdditive);
        }
        addChild(bannerSprites[i], 2);
    }
    goSprite = hiddenSprite("ing_go.png", kBannerPoint);
    if (goSprite) {
        goSprite->setBlendFunc(kAdditive);
        addChild(goSprite, 2);
    }
}

void Ready::Start()
{
    // Outside the tutorial the images go with the first GO; a second start has nothing to show.
    if (!HasBanner() && !goSprite) {
        return;
    }
    // A network game waits for the peer in multiGo; otherwise GO follows 0.1 s after the banner
    // starts hiding.
    GXFiniteTimeAction* go = gameInfo->m_nNetworkGame != 0
                                 ? static_cast<GXFiniteTimeAction*>(call(this, &Ready::multiGo))
                                 : GXSequence::create(call(this, &Ready::HideReady), GXDelayTime::create(0.1f),
                                                      call(this, &Ready::ShowGo), nullptr);
    runAction(GXSequence::create(GXDelayTime::create(0.3f), call(this, &Ready::ShowReady),
                                 GXDelayTime::create(longBanner(gameInfo) ? 2.0f : 1.0f), go, nullptr));
}

void Ready::ShowReady()
{
    if (strokeBar) {
        strokeBar->setVisible(true);
        strokeBar->setOpacity(255);
        strokeBar->runAction(GXEaseIn::create(GXProgressTo::create(0.15f, 100.0f), 2.0f));
    }
    PlaySound("CS_Scroll.mp3");
    // Copy 1 fades to full strength and copy 0 to 155. They then slide 5 points apart on opposite
    // diagonals, leaving the shadow offset from the bright layer.
    for (int i = 1; i >= 0; --i) {
        GXSprite* sprite = bannerSprites[i];
        if (!sprite) {
            continue;
        }
        sprite->setVisible(true);
        const GXPoint shift = i == 1 ? GXPoint(-5.0f, 5.0f) : GXPoint(5.0f, -5.0f);
        sprite->runAction(GXSequence::create(GXDelayTime::create(0.2f), GXFadeTo::create(0.3f, i == 1 ? 255 : 155),
                                             GXDelayTime::create(0.1f),
                                             GXEaseOut::create(GXMoveBy::create(0.05f, shift), 3.0f), nullptr));
    }
    // The second argument is a delay in seconds, applied through the overload that queues the
    // sound.
    PlaySound("CS_Page.mp3", 0.2f);
    PlaySound("CV_Ready.mp3", 0.4f);
}

void Ready::HideReady()
{
    for (int i = 1; i >= 0; --i) {
        GXSprite* sprite = bannerSprites[i];
        if (!sprite) {
            continue;
        }
        // Each copy slides back along its earlier diagonal while fading out in 0.15 s.
        const GXPoint shift = i == 1 ? GXPoint(5.0f, -5.0f) : GXPoint(-5.0f, 5.0f);
        sprite->runAction(
            GXSequence::create(GXSpawn::create(GXFadeTo::create(0.15f, 0),
                                               GXEaseOut::create(GXMoveBy::create(0.15f, shift), 1.0f), nullptr),
                               call(this, &Ready::ReleaseReady), nullptr));
    }
}

void Ready::ReleaseReady()
{
    // The tutorial keeps the banners in place to show them again.
    if (IsTutorialPlay() || !HasBanner()) {
        return;
    }
    for (GXSprite*& sprite : bannerSprites) {
        detach(sprite);
    }
    // All three banner names are passed, whichever one this match used.
    FreeTexture("ing_ready.png");
    FreeTexture("ing_prac.png");
    FreeTexture("ing_surv.png");
}

void Ready::ShowGo()
{
    // The match clock is set to its full length as GO appears.
    gameInfo->m_fRemainTime = gameInfo->MatchSeconds();
    if (goSprite) {
        goSprite->setVisible(true);
        goSprite->setScale(5.0f);
        GXFiniteTimeAction* zoom =
            GXSpawn::create(GXSequence::create(GXEaseIn::create(GXScaleTo::create(0.5f, 0.8f), 4.0f),
                                               GXEaseOut::create(GXScaleTo::create(0.2f, 1.1f), 2.0f), nullptr),
                            GXEaseIn::create(GXFadeTo::create(0.5f, 255), 4.0f), nullptr);
        goSprite->runAction(
            GXSequence::create(zoom, GXDelayTime::create(0.3f),
                               GXSpawn::create(GXScaleTo::create(0.2f, 2.0f, 0.0f), GXFadeTo::create(0.2f, 0), nullptr),
                               call(this, &Ready::GoFinished), nullptr));
    } else {
        runAction(GXSequence::create(GXDelayTime::create(1.2f), call(this, &Ready::GoFinished), nullptr));
    }
    PlaySound("CS_GoSound.mp3");
    PlaySound("CV_Go.mp3", 0.37f);
}

void Ready::GoFinished()
{
    gameInfo->m_bGoShown = true;
    if (strokeBar) {
        // The stroke bar is only hidden, not detached, because ShowSuddenDeath reuses it.
        strokeBar->runAction(GXSequence::create(
            GXFadeTo::create(0.15f, 0),
            GXCallFuncO::create(this, static_cast<GXCallFuncOSelector>(&Ready::UnvisibleSprite), strokeBar), nullptr));
    }
    if (!IsTutorialPlay() && goSprite) {
        detach(goSprite);
        FreeTexture("ing_go.png");
    }
}

void Ready::multiGo()
{
    // The ready packet goes out only on the first pass, however often the poll repeats.
    if (!gameInfo->m_bReady[0]) {
        gameInfo->m_bReady[0] = true;
        SendHeaderPacket(PacketType::Ready);
    }
    if (gameInfo->IsMultiReady()) {
        // Once both sides are ready, the same hide-then-GO sequence as the local path runs.
        runAction(GXSequence::create(call(this, &Ready::HideReady), GXDelayTime::create(0.1f),
                                     call(this, &Ready::ShowGo), nullptr));
        return;
    }
    // Before the first serve the match's clock stands still: the wait is
    // the match's to bound.
    KZPlayLayer* match = g_currentPlayLayer;
    // Polling ends without GO when the match's PeerReadyOverdue returns true before play has
    // begun.
    if (match && !gameInfo->m_bPlaying && match->PeerReadyOverdue(kMultiGoRetry)) {
        return;
    }
    runAction(GXSequence::create(GXDelayTime::create(kMultiGoRetry), call(this, &Ready::multiGo), nullptr));
}

void Ready::ShowWarning()
{
    // Any warning still showing is removed first, so repeated calls never stack sprites.
    ReleaseWarning();
    for (int i = 0; i < 2; ++i) {
        warningSprites[i] = hiddenSprite(i == 0 ? "ing_warn_0.png" : "ing_warn_1.png", kBannerPoint);
        if (!warningSprites[i]) {
            continue;
        }
        warningSprites[i]->setVisible(true);
        warningSprites[i]->setScale(1.7f);
        if (i == 1) {
            warningSprites[i]->setBlendFunc(kAdditive);
        }
        addChild(warningSprites[i], 2 + i);
    }
    if (warningSprites[0]) {
        // The base warning fades in over 0.3 s, holds 1.3 s and fades out over 0.2 s. The release
        // comes at 1.8 s.
        warningSprites[0]->runAction(GXSequence::create(GXFadeTo::create(0.3f, 255), GXDelayTime::create(1.3f),
                                                        GXFadeTo::create(0.2f, 0), call(this, &Ready::ReleaseWarning),
                                                        nullptr));
    }
    if (warningSprites[1]) {
        // The glow pulses three times in 1.7 s (0.3 s in, 3 pulses of 0.4 s, 0.2 s out), ending
        // before the base's release at 1.8 s.
        warningSprites[1]->runAction(GXSequence::create(
            GXFadeTo::create(0.3f, 110),
            GXRepeat::create(GXSequence::create(GXFadeTo::create(0.2f, 220), GXFadeTo::create(0.2f, 130), nullptr), 3),
            GXFadeTo::create(0.2f, 0), nullptr));
    }
}

void Ready::ReleaseWarning()
{
    // Returning early means the textures are freed only after a warning has actually been built.
    if (!warningSprites[0] && !warningSprites[1]) {
        return;
    }
    for (GXSprite*& sprite : warningSprites) {
        detach(sprite);
    }
    FreeTexture("ing_warn_0.png");
    FreeTexture("ing_warn_1.png");
}

void Ready::ShowSuddenDeath()
{
    // A sudden-death banner already showing makes a repeated call do nothing.
    if (suddenDeathSprite) {
        return;
    }
    suddenDeathSprite = hiddenSprite("ing_sudden.png", kBannerPoint);
    if (suddenDeathSprite) {
        suddenDeathSprite->setVisible(true);
        suddenDeathSprite->setBlendFunc(_gxBlendFunc{GL_SRC_ALPHA, GL_ONE});
        addChild(suddenDeathSprite, 2);
        suddenDeathSprite->runAction(GXSequence::create(GXFadeTo::create(0.15f, 255), GXDelayTime::create(0.5f),
                                                        GXFadeTo::create(0.25f, 0),
                                                        call(this, &Ready::ReleaseSuddenDeath), nullptr));
    } else {
        // Without the image, the release still comes after 0.9 s, the length of the 0.15 + 0.5 +
        // 0.25 s animation.
        runAction(GXSequence::create(GXDelayTime::create(0.9f), call(this, &Ready::ReleaseSuddenDeath), nullptr));
    }
    if (strokeBar) {
        // Stopping the stroke bar cancels any fade still left from GoFinished before it fills
        // again.
        strokeBar->stopAllActions();
        strokeBar->setVisible(true);
        strokeBar->setPercentage(0);
        strokeBar->setOpacity(255);
        // The bar fills, holds and fades within 0.85 s, finishing before the release at 0.9 s.
        strokeBar->runAction(GXSequence::create(GXEaseIn::create(GXProgressTo::create(0.15f, 100.0f), 2.0f),
                                                GXDelayTime::create(0.5f), GXFadeTo::create(0.2f, 0), nullptr));
    }
}

void Ready::ReleaseSuddenDeath()
{
    detach(suddenDeathSprite);
    // The stroke bar goes with the banner, so a later sudden death runs without it.
    detach(strokeBar);
    FreeTexture("ing_sudden.png");
    FreeTexture("ing_stroke.png");
}

void Ready::PlaySound(const char* file)
{
    gxaudio::AudioEngine::sharedEngine()->playEffect(file);
}

void Ready::PlaySound(const char* file, float delay)
{
    // The file name travels as a GXString object, because GXCallFuncO passes one object to
    // PlayEfSound.
    runAction(GXSequence::create(GXDelayTime::create(delay),
                                 GXCallFuncO::create(this, static_cast<GXCallFuncOSelector>(&Ready::PlayEfSound),
                                                     GXString::createWithFormat("%s", file)),
                                 nullptr));
}

void Ready::PlayEfSound(GXObject* name)
{
    if (auto* text = dynamic_cast<GXString*>(name)) {
        PlaySound(text->getCString());
    }
}

void Ready::FreeTexture(const char* file)
{
    GXTextureCache* cache = GXTextureCache::sharedTextureCache();
    // A texture is taken out of the cache only when it is not marked as kept.
    if (!cache->isKeptWhileUnused(file)) {
        cache->removeTextureForKey(file);
    }
}

void Ready::UnvisibleSprite(GXObject* node)
{
    // Hides the node GXCallFuncO passes in. Any object that is not a node is ignored.
    if (auto* target = dynamic_cast<GXNode*>(node)) {
        target->setVisible(false);
    }
}
