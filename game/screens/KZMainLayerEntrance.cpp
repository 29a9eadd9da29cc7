/*
 * Brings in the main menu after the title and picks one greeting for each arrival. ShowMainMenu
 * starts the slide-in as actions, so it returns at once: the mode scroll, the three button menus,
 * the characters, the logo and the banner all animate into place. It then calls DecideEntry, which
 * tries the greetings in a fixed order (daily bonus, special offer, highlight flash, banner) and
 * queues the first that applies as a short delayed call on the layer. Sound goes through HC. The
 * delayed PlaySound wraps the file name in a GXString so that a GXCallFuncO can carry it to
 * PlayEfSound.
 */
#include <cstdint>

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXEaseBack.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/actions/GXTintTo.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXGL.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/screens/ADBanner.h"
#include "game/screens/DailyBonus.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/MagicStone.h"
#include "game/screens/MainScroll.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"

namespace {

// The menu's loop plays this long after each arrival; then it is quiet.
const float kIntroSeconds = 16.0f;

// Each call takes a fresh value from the engine's generator. DecideEntry uses its remainders as
// rough one-in-19, one-in-5 and one-in-3 chances.
uint32_t randomDraw()
{
    return static_cast<uint32_t>(gx::gxRandomInt());
}

// Binds a member step of the layer as an engine callback with no arguments, so a sequence can run
// it after a delay.
gx::GXCallFunc* call(KZMainLayer* layer, void (KZMainLayer::*step)())
{
    return gx::GXCallFunc::create(layer, static_cast<gx::GXCallFuncSelector>(step));
}

}  // namespace

// Any track already playing is stopped first. When music is off, the loop is still started and
// then paused at once rather than skipped.
void KZMainLayer::PlayIntro()
{
    HC::StopMusic();
    HC::PlayMusic("CM_IntroSwitch.mp3", true);
    if (!g_musicOn) {
        HC::PauseMusic();
    }
    runAction(gx::GXSequence::create(gx::GXDelayTime::create(kIntroSeconds), call(this, &KZMainLayer::StopIntroMusic),
                                     nullptr));
}

void KZMainLayer::StopIntroMusic()
{
    HC::StopMusic();
}

// The name travels as a GXString, the one object a GXCallFuncO passes, and PlayEfSound turns it
// back into text when the delay ends.
void KZMainLayer::PlaySound(const char* file, float delay)
{
    runAction(gx::GXSequence::create(
        gx::GXDelayTime::create(delay),
        gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&KZMainLayer::PlayEfSound),
                                gx::GXString::create(file)),
        nullptr));
}

void KZMainLayer::PlayEfSound(gx::GXObject* file)
{
    // An object that is not a GXString plays nothing.
    if (auto* name = dynamic_cast<gx::GXString*>(file)) {
        PlaySound(name->getCString());
    }
}

void KZMainLayer::PlaySound(const char* file)
{
    HC::PlaySound(file);
}

void KZMainLayer::ShowBanner()
{
    // Opens the banner only if it exists, is not already shown and is not already in state 0. Each
    // opening made here counts toward s_nBannerOpenings.
    if (m_pBanner && !m_pBanner->isShown() && m_pBanner->getState() != 0) {
        ++s_nBannerOpenings;
        m_pBanner->SetState(0, false);
    }
}

// The tutorial guide is queued first because DecideEntry returns early during tutorial play.
void KZMainLayer::ShowMainMenu()
{
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    const gx::GXPoint centre = gameInfo->m_obWinCenter;
    const gx::GXSize design = gameInfo->m_obWinSize;
    if (IsTutorialPlay()) {
        runAction(
            gx::GXSequence::create(gx::GXDelayTime::create(0.1f), call(this, &KZMainLayer::StartTutorial), nullptr));
    }
    // A null stone counter is skipped. Otherwise the counter is added at z 14, above the daily
    // bonus panel at 13.
    if (MagicStone* stone = static_cast<MagicStone*>(gameInfo->GetMagicStone())) {
        addChild(stone, 14);
        stone->MakeInitialPos();
        stone->MakeMoveIn(true);
    }
    // Stopping the prompt's running actions first keeps anything it was running from overriding
    // the 0.2 s fade to transparent.
    m_pTouchPrompt->stopAllActions();
    m_pTouchPrompt->runAction(gx::GXFadeTo::create(0.2f, 0));

    // The move and the scale run in parallel. The scroll ends 30 from the right edge and 77 below
    // centre, while its scale goes 0.85 by 0.81, then 0.81 by 0.85, then settles at 0.83, all over
    // 0.5 s.
    m_pModeScroll->runAction(
        gx::GXEaseSineOut::create(gx::GXMoveTo::create(0.3f, gx::GXPoint(design.width - 30, centre.y - 77))));
    m_pModeScroll->runAction(gx::GXSequence::create(gx::GXScaleTo::create(0.3f, 0.85f, 0.81f),
                                                    gx::GXScaleTo::create(0.1f, 0.81f, 0.85f),
                                                    gx::GXScaleTo::create(0.1f, 0.83f), nullptr));
    m_pModeScroll->setTouchEnabled(true);

    m_pSideMenu->runAction(gx::GXMoveTo::create(0.6f, gx::GXPoint(130, 260)));
    m_pBottomMenu->runAction(gx::GXMoveTo::create(0.3f, gx::GXPoint(130, 40)));
    // The social menu peeks: it is lowered in 0.3 s, raised after 1.27 s, held raised for 2 s,
    // then lowered again, 4.47 s in all. It ends lowered, which agrees with m_bSocialRaised
    // staying false.
    m_pSocialMenu->runAction(gx::GXSequence::create(
        gx::GXEaseSineInOut::create(gx::GXMoveTo::create(0.3f, gx::GXPoint(260, kSocialLowered))),
        gx::GXDelayTime::create(1.27f),
        gx::GXEaseSineInOut::create(gx::GXMoveTo::create(0.3f, gx::GXPoint(260, kSocialRaised))),
        gx::GXDelayTime::create(2.0f),
        gx::GXEaseSineInOut::create(gx::GXMoveTo::create(0.6f, gx::GXPoint(260, kSocialLowered))), nullptr));

    m_pTitleBack->runAction(gx::GXTintTo::create(0.3f, 75, 75, 75));

    // Characters 4 down to 0 slide to 75 left of centre, each a tenth of a second after the last:
    // i=4 moves at once, i=0 after 0.4 s. Opacity rises with i, from 95 at i=0 to 95+4*40=255 at
    // i=4, which still fits a byte.
    for (int i = 4; i >= 0; --i) {
        m_pCharacters[i]->setOpacity(static_cast<uint8_t>(95 + 40 * i));
        m_pCharacters[i]->runAction(gx::GXSequence::create(
            gx::GXDelayTime::create(0.1f * static_cast<float>(4 - i)),
            gx::GXEaseSineOut::create(gx::GXMoveTo::create(0.3f, gx::GXPoint(centre.x - 75, centre.y))), nullptr));
    }
    // After 0.8 s, when its 0.4 s delay and 0.3 s slide are done, character 0 moves 10 right and
    // 10 down. At the same time it tints to dark red almost at once and fades to 150.
    m_pCharacters[0]->runAction(gx::GXSequence::create(
        gx::GXDelayTime::create(0.8f),
        gx::GXSpawn::create(
            gx::GXEaseSineOut::create(gx::GXMoveTo::create(0.3f, gx::GXPoint(centre.x - 65, centre.y - 10))),
            gx::GXTintTo::create(0.01f, 50, 0, 0), gx::GXFadeTo::create(0.3f, 150), nullptr),
        nullptr));

    const gx::GXSize logo = m_pLogo->getContentSize();
    // The target comes from the logo's unscaled size, while the same spawn shrinks it to 0.6. The
    // shadow takes the identical path, so the two stay stacked.
    const gx::GXPoint logoTarget(logo.width / 2 - 80, design.height - logo.height / 2 + 7);
    for (gx::GXSprite* sprite : {m_pLogo, m_pLogoShadow}) {
        sprite->runAction(gx::GXSpawn::create(gx::GXEaseSineInOut::create(gx::GXScaleTo::create(0.5f, 0.6f)),
                                              gx::GXEaseSineInOut::create(gx::GXMoveTo::create(0.5f, logoTarget)),
                                              nullptr));
    }

    DecideEntry();
    m_pBanner->runAction(gx::GXMoveTo::create(0.3f, gx::GXPoint(0, 0)));
}

// Gives at most one greeting per entry, and each early return keeps a later greeting from stacking
// on an earlier one.
void KZMainLayer::DecideEntry()
{
    if (IsTutorialPlay()) {
        return;
    }
    KZUserInfo* user = KZUserInfo::sharedInstance();
    if (user->IsDailyBonusTime()) {
        runAction(
            gx::GXSequence::create(gx::GXDelayTime::create(0.1f), call(this, &KZMainLayer::ShowDailyBonus), nullptr));
        return;
    }
    const int offers = user->m_nPurchaseCount;
    // A purchase count of 0 always gets the offer. Counts 1 to 8 get it when the draw is a
    // multiple of 19 (a draw of 38 with count 3 does). Counts above 8 never get it.
    if (offers == 0 || (offers <= 8 && randomDraw() % 19 == 0)) {
        runAction(
            gx::GXSequence::create(gx::GXDelayTime::create(0.2f), call(this, &KZMainLayer::ShowSpecialOffer), nullptr));
        return;
    }
    // g_bFirstEntry is cleared whenever the flash runs, whether the draw or the flag chose it.
    if (randomDraw() % 5 == 0 || g_bFirstEntry) {
        g_bFirstEntry = false;
        FlashHighlight();
        return;
    }
    // Only while no banner opening has been counted yet in this process; then one draw in three
    // queues it.
    if (s_nBannerOpenings < 1 && randomDraw() % 3 == 0) {
        runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.3f), call(this, &KZMainLayer::ShowBanner), nullptr));
    }
}

// Both sprites sit at z 46 near the top-right corner and stay on the layer after fading out. The
// light uses additive blending (GL_ONE, GL_ONE), so it brightens what lies under it. The badge
// pops from scale 0 with a back ease while fading in, holds for 2.3 s, then fades. The chime at
// 0.7 s falls inside the badge's pop, which starts at 0.5 s.
void KZMainLayer::FlashHighlight()
{
    const gx::GXSize design = KZGameInfo::sharedInstance()->m_obWinSize;
    if (gx::GXSprite* light = gx::GXSprite::create("every_sharelight.png")) {
        light->setBlendFunc(gx::_gxBlendFunc{GL_ONE, GL_ONE});
        light->setPosition(gx::GXPoint(design.width - 25, design.height - 30));
        light->setScale(0.75f);
        light->setOpacity(0);
        addChild(light, 46);
        light->runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.5f), gx::GXFadeTo::create(2.0f, 180),
                                                gx::GXFadeTo::create(1.0f, 0), nullptr));
    }
    if (gx::GXSprite* badge = gx::GXSprite::create("free_indicator.png")) {
        badge->setPosition(gx::GXPoint(design.width - 35, design.height - 40));
        badge->setScale(0);
        badge->setOpacity(0);
        addChild(badge, 46);
        badge->runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.5f), gx::GXFadeTo::create(0.3f, 255),
                                                gx::GXDelayTime::create(2.3f), gx::GXFadeTo::create(1.0f, 0), nullptr));
        badge->runAction(gx::GXSequence::create(
            gx::GXDelayTime::create(0.5f), gx::GXEaseBackInOut::create(gx::GXScaleTo::create(0.3f, 1.0f)), nullptr));
    }
    PlaySound("MS_Chime.mp3", 0.7f);
}

void KZMainLayer::ShowDailyBonus()
{
    if (DailyBonus* bonus = DailyBonus::create()) {
        bonus->MakeInitialPos();
        addChild(bonus, 13);
    }
}

// Tutorial play changes nothing. Every other call raises the purchase count by one. The pending
// flag is cleared only when the count was already above 0 or an offer was pending.
void KZMainLayer::ShowSpecialOffer()
{
    if (IsTutorialPlay()) {
        return;
    }
    KZUserInfo* user = KZUserInfo::sharedInstance();
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    if (user->m_nPurchaseCount == 0 && !gameInfo->m_bOfferPending) {
        user->AddPurchaseCount(1);
        return;
    }
    user->AddPurchaseCount(1);
    gameInfo->m_bOfferPending = false;
    gx::gxLogDetail("Offer the store's special offer");
}
