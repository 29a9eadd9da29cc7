#include "game/screens/KZMainLayer.h"

#include "audio/AudioEngine.h"
#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXGL.h"
#include "engine/platform/GXTouchBindings.h"
#include "engine/platform/linux/GXLifeCycle.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/KZLeaderBoard.h"
#include "game/screens/ADBanner.h"
#include "game/screens/MainScroll.h"
#include "game/screens/MessageBox.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/TopMessage.h"
#include "game/screens/TutorialMaster.h"
#include "game/screens/online/OnlineScreens.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"

bool g_bFirstEntry = false;
int KZMainLayer::s_nBannerOpenings = 0;

namespace {

const float kProtocolVersion = 1.5f;
// The store page of the maker's other game, which the banner advertises.
const char kBannerStorePage[] = "https://brimvale.example/store/app/ostrandel-tales";

gx::GXMenuItemSprite* buttonOrEmpty(const char* file, float scale, float shift, gx::GXObject* target,
                                    gx::GXMenuHandler selector)
{
    if (gx::GXMenuItemSprite* item = MakeScreenButton(file, scale, shift, target, selector)) {
        return item;
    }
    return gx::GXMenuItemSprite::create(gx::GXSprite::create(), gx::GXSprite::create(), target, selector);
}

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
    return ScaledScene(create());
}

KZMainLayer* KZMainLayer::create()
{
    return gx::gxCreate<KZMainLayer>([](KZMainLayer* layer) { return layer->init(); });
}

KZMainLayer::~KZMainLayer()
{
    stopAllActions();
    if (m_pModeScroll) {
        m_pModeScroll->unscheduleUpdate();
        m_pModeScroll->unscheduleAllSelectors();
        m_pModeScroll->removeAllChildrenWithCleanup(true);
        m_pModeScroll->removeFromParentAndCleanup(true);
    }
    removeAllChildrenWithCleanup(true);
}

void KZMainLayer::withdrawBindings()
{
    gx::GXTouchBindings* bindings = gx::GXTouchBindings::sharedBindings();
    if (bindings->owner() == this) {
        bindings->clear();
        bindings->setOwner(nullptr);
    }
}

// The scroll registered itself when it was made; it goes with the menu.
void KZMainLayer::onStopRunning()
{
    withdrawBindings();
    if (m_pModeScroll) {
        gx::GXDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(m_pModeScroll);
    }
    gx::GXLayer::onStopRunning();
}

bool KZMainLayer::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    gx::GXDirector::sharedDirector()->getScheduler()->setTimeScale(1.0f);
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    KZUserInfo* user = KZUserInfo::sharedInstance();
    if (!gameInfo || !user) {
        gx::gxLog("[[[ERROR]]]The main menu has no session or user data");
        return false;
    }
    // The reset starts the player's next game afresh; an autoplayed run stays
    // one, or its way home would hand the computer's player the first-run
    // tutorial (ShowMainMenu, below) before the run's driver sets the flag again.
    const bool autoplay = gameInfo->m_bAutoplay;
    gameInfo->ResetGameInformation(true);
    gameInfo->m_bAutoplay = autoplay;
    // The match the session ran, if one is still going away, is no longer current.
    g_currentPlayLayer = nullptr;
    setKeypadEnabled(true);
    gameInfo->ResetScore();
    gameInfo->ResetSetScore();
    m_bSocialRaised = false;
    m_bMenuShown = false;
    const bool title = !gameInfo->m_bMenuEntered;
    // The title's sound starts after its first frame (below): opening the
    // sound device is among the slowest steps of a start.
    if (!title) {
        ApplySoundOptions();
        m_bTitleMusicStarted = true;
    }
    gameInfo->m_nControlType = user->getUserOption(3);
    gameInfo->m_nSlideType = user->getUserOption(4);
    if (user->m_bRecordsRepaired) {
        gx::gxLog("Character records were repaired");
        user->m_bRecordsRepaired = false;
    }

    char version[16];
    std::snprintf(version, sizeof(version), "%.1f", kProtocolVersion);
    gx::GXLabelTTF* versionLabel =
        gx::GXLabelTTF::create(LocalizedText("interface", "Protocol Version", version).c_str(), "Helvetica", 20);
    versionLabel->setColor(gx::_gxColor3B{255, 255, 255});
    versionLabel->setPosition(
        gx::GXPoint(gameInfo->m_obWinSize.width - versionLabel->getContentSize().width / 1.77f, 30));
    addChild(versionLabel, 14);

    m_pLeaderBoard = IOS_TO_CPP::KZLeaderBoard::sharedInstance();
    // The services this menu starts ask their questions through the game's pop-ups.
    OnlineScreens::PlugIn();
    // A network game is made anew from the menu: no way is picked yet.
    m_pLeaderBoard->PickTransport(nullptr);
    g_groundHeight = 50;

    const gx::GXPoint centre = gameInfo->m_obWinCenter;
    m_pTitleBack = SpriteOrEmpty("ma_bg_title.png");
    m_pTitleBack->setAnchorPoint(gx::GXPoint(0, 0));
    m_pTitleBack->setPosition(gx::GXPoint(0, 0));
    addChild(m_pTitleBack, 0);

    m_pTouchPrompt = SpriteOrEmpty("ma_text_1.png");
    m_pTouchPrompt->setPosition(gx::GXPoint(centre.x, 100));
    m_pTouchPrompt->setScale(0.6f);
    m_pTouchPrompt->setOpacity(0);
    addChild(m_pTouchPrompt, 1);
    m_pTouchPrompt->runAction(gx::GXRepeatForever::create(
        gx::GXSequence::create(gx::GXFadeIn::create(0.15f), gx::GXDelayTime::create(0.2f), gx::GXFadeOut::create(0.3f),
                               gx::GXDelayTime::create(1.0f), nullptr)));

    if (!title) {
        InitMenus();
        MakeModeScroll();
    }

    m_pLogo = SpriteOrEmpty("ma_logo.png");
    m_pLogo->setPosition(gx::GXPoint(centre.x, centre.y + 127));
    addChild(m_pLogo, 13);
    m_pLogoShadow = SpriteOrEmpty("ma_logo.png");
    m_pLogoShadow->setPosition(gx::GXPoint(centre.x + 8, centre.y + 119));
    m_pLogoShadow->setBlendFunc(gx::_gxBlendFunc{GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA});
    m_pLogoShadow->setColor(gx::_gxColor3B{0, 0, 0});
    m_pLogoShadow->setOpacity(200);
    addChild(m_pLogoShadow, 12);

    setTouchEnabled(true);

    if (title) {
        // Enter and the gamepad's Start stand for the title's first touch.
        gx::GXTouchBindings* bindings = gx::GXTouchBindings::sharedBindings();
        bindings->clear();
        bindings->setOwner(this);
        const gx::GXSize window = gx::GXDirector::sharedDirector()->getWinSize();
        bindings->publish(gx::GXTouchControl::kConfirm, gx::GXPoint(window.width / 2, window.height / 2));
        // The title shows its picture, the logo and the prompt; the menu
        // waits off screen behind it. Its pictures are read, and the title's
        // music starts, once the title's first frame is up, which comes that
        // much sooner.
        scheduleOnce(static_cast<gx::GXScheduleSelector>(&KZMainLayer::BuildMenuBehindTitle), 0);
    } else {
        MakeCharactersAndBanner();
        m_bMenuBuilt = true;
        m_bMenuShown = true;
        ShowMainMenu();
    }
    if (TopMessage* banner = static_cast<TopMessage*>(gameInfo->GetTopMessage())) {
        addChild(banner, 46);
        banner->MakeInitialPos();
    }
    return true;
}

void KZMainLayer::MakeModeScroll()
{
    const KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    m_pModeScroll = MainScroll::create();
    addChild(m_pModeScroll, 13);
    m_pModeScroll->setPosition(gx::GXPoint(gameInfo->m_obWinSize.width + 500, gameInfo->m_obWinCenter.y - 77));
    m_pModeScroll->setScale(0.83f);
}

void KZMainLayer::MakeCharactersAndBanner()
{
    const gx::GXPoint centre = KZGameInfo::sharedInstance()->m_obWinCenter;
    for (int i = 0; i < 5; ++i) {
        m_pCharacters[i] = SpriteOrEmpty("ma_char_0.png");
        m_pCharacters[i]->setPosition(gx::GXPoint(-300, centre.y));
        m_pCharacters[i]->setScale(0.8f);
        addChild(m_pCharacters[i], 13);
    }
    m_pCharacters[3]->setBlendFunc(gx::_gxBlendFunc{GL_ONE, GL_ONE});

    m_pBanner = ADBanner::create();
    addChild(m_pBanner, 13);
    m_pBanner->setPositionY(100);
}

void KZMainLayer::BuildMenuBehindTitle(float)
{
    StartTitleMusic();
    BuildMenu();
}

void KZMainLayer::StartTitleMusic()
{
    if (m_bTitleMusicStarted) {
        return;
    }
    m_bTitleMusicStarted = true;
    ApplySoundOptions();
    HC::PlayMusic("CM_Intro.mp3", true);
    if (!g_musicOn) {
        HC::PauseMusic();
    }
}

void KZMainLayer::BuildMenu()
{
    if (m_bMenuBuilt) {
        return;
    }
    m_bMenuBuilt = true;
    InitMenus();
    MakeModeScroll();
    // The logo arrived before the strip it stands over when the menu is
    // made at once: it comes again after it, so that both draw as they do there.
    reorderChild(m_pLogo, m_pLogo->getZOrder());
    reorderChild(m_pLogoShadow, m_pLogoShadow->getZOrder());
    MakeCharactersAndBanner();
}

void KZMainLayer::InitMenus()
{
    InitSideMenu();
    InitSocialMenu();
    InitBottomMenu();
}

void KZMainLayer::InitSideMenu()
{
    const auto selector = static_cast<gx::GXMenuHandler>(&KZMainLayer::SideMenuCallback);
    m_pAchievementItem = buttonOrEmpty("ma_ach_bn.png", 0.8f, 0.1f, this, selector);
    m_pVideoItem = buttonOrEmpty("ma_mx_bn.png", 0.8f, 0.1f, this, selector);
    m_pOptionItem = buttonOrEmpty("ma_op_bn.png", 0.8f, 0.1f, this, selector);
    m_pSideMenu = gx::GXMenu::create(m_pAchievementItem, m_pVideoItem, m_pOptionItem, nullptr);
    m_pSideMenu->alignItemsVerticallyWithPadding(8);
    m_pSideMenu->setPosition(gx::GXPoint(-200, 260));
    addChild(m_pSideMenu);
}

void KZMainLayer::InitSocialMenu()
{
    const auto selector = static_cast<gx::GXMenuHandler>(&KZMainLayer::SocialMenuCallback);
    KZUserInfo* user = KZUserInfo::sharedInstance();
    const bool rewardLeft = user->m_nSocialReward1 == 0 || user->m_nSocialReward2 == 0;
    m_pPageItem = buttonOrEmpty("ma_fb_bn.png", 0.95f, 0.025f, this, selector);
    m_pRewardItem = buttonOrEmpty(rewardLeft ? "ma_fbs_bnf.png" : "ma_fbs_bn.png", 0.95f, 0.025f, this, selector);
    m_pSocialMenu = gx::GXMenu::create(m_pPageItem, m_pRewardItem, nullptr);
    // The link button stands below the page button, apart from it: pulled
    // up, both show whole; lowered, the link button waits under the edge.
    m_pRewardItem->setPosition(gx::GXPoint(0, kSocialLowered - kSocialRaised));
    m_pSocialMenu->setPosition(gx::GXPoint(260, -100));
    addChild(m_pSocialMenu);
}

void KZMainLayer::InitBottomMenu()
{
    const auto selector = static_cast<gx::GXMenuHandler>(&KZMainLayer::BottomMenuCallback);
    m_pShareItem = buttonOrEmpty("ma_share_bn.png", 0.8f, 0.1f, this, selector);
    m_pRankItem = buttonOrEmpty("ma_rank_bn.png", 0.8f, 0.1f, this, selector);
    m_pShareItem->setScale(1.2f);
    m_pRankItem->setScale(1.2f);
    m_pBottomMenu = gx::GXMenu::create(m_pShareItem, m_pRankItem, nullptr);
    m_pBottomMenu->alignItemsHorizontallyWithPadding(25);
    m_pBottomMenu->setPosition(gx::GXPoint(130, -80));
    addChild(m_pBottomMenu);
}

gx::GXMenuItemSprite* KZMainLayer::getSideItem(int index) const
{
    gx::GXMenuItemSprite* const items[] = {m_pAchievementItem, m_pVideoItem, m_pOptionItem};
    return index >= 0 && index < 3 ? items[index] : nullptr;
}

gx::GXMenuItemSprite* KZMainLayer::getBottomItem(int index) const
{
    return index == 0 ? m_pShareItem : index == 1 ? m_pRankItem : nullptr;
}

gx::GXMenuItemSprite* KZMainLayer::getSocialItem(int index) const
{
    return index == 0 ? m_pPageItem : index == 1 ? m_pRewardItem : nullptr;
}

void KZMainLayer::registerWithTouchDispatcher()
{
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

void KZMainLayer::onTransitionInFinished()
{
    gx::GXLayer::onTransitionInFinished();
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    if (gameInfo->m_bMenuEntered) {
        PlayIntro();
        setTouchEnabled(true);
    }
    gameInfo->m_bMenuEntered = true;
}

gx::GXPoint KZMainLayer::locationInGLFromTouch(gx::GXTouch* touch)
{
    return gx::GXDirector::sharedDirector()->convertToGL(touch->getLocationInView());
}

bool KZMainLayer::gxTouchBegan(gx::GXTouch* touch, gx::GXEvent*)
{
    if (!m_bMenuShown) {
        BeginMenu();
        return true;
    }
    const KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    const gx::GXPoint gl = locationInGLFromTouch(touch);
    const gx::GXPoint point(gl.x / gameInfo->m_fScaleX, gl.y / gameInfo->m_fScaleY);
    const float left = gameInfo->m_obWinCenter.x + 50;
    if (!m_pBanner->isShown()) {
        if (point.x <= left && point.y >= gameInfo->m_obWinSize.height - 50) {
            m_pBanner->SetState(0, false);
            return true;
        }
        return false;
    }
    // The open banner answers where its pieces are drawn: the close tag
    // closes it, the rest of the board ("Get it!") leads to the store.
    if (m_pBanner->IsOnCloseTag(gl)) {
        m_pBanner->SetState(1, false);
        return true;
    }
    if (m_pBanner->IsOnBoard(gl)) {
        OpenPage(kBannerStorePage);
        return true;
    }
    return false;
}

void KZMainLayer::onKeyBack()
{
    // The open banner is the pop-up in front: Escape closes it, as its tag does.
    if (m_pBanner && m_pBanner->getState() == 0) {
        m_pBanner->SetState(1, false);
        return;
    }
    // The question's click comes after the title's music, and at the player's volume.
    StartTitleMusic();
    // The question is a pop-up of its own: while it is up, Escape goes to it.
    // A new player's guide waits behind it and goes on after a "no".
    auto* quit = gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZMainLayer::QuitGame));
    auto* stay = gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZMainLayer::StayInGame));
    if (TutorialMaster* guide = Guide()) {
        guide->HoldForPause();
    }
    MessageBox* box = MessageBox::create(quit, stay, GetLocalizedString("gameplay", "quit")->getCString(),
                                         GetLocalizedString("gameplay", "quitd")->getCString(), 0, nullptr);
    box->setTouchPriority(-140);
    addChild(box, 60);
    HC::PlaySound("ButtonSub.mp3");
}

void KZMainLayer::StayInGame()
{
    if (TutorialMaster* guide = Guide()) {
        guide->ResumeAfterPause();
    }
}

TutorialMaster* KZMainLayer::Guide()
{
    for (gx::GXObject* child : *getChildren()) {
        if (auto* guide = dynamic_cast<TutorialMaster*>(child)) {
            return guide;
        }
    }
    return nullptr;
}

void KZMainLayer::QuitGame()
{
    KZUserInfo::sharedInstance()->WriteUserData();
    gx::GXLifeCycle::sharedLifeCycle()->requestEnd();
}

void KZMainLayer::BeginMenu()
{
    // A touch in the title's first frames comes before its music and the
    // menu behind it.
    StartTitleMusic();
    BuildMenu();
    m_bMenuShown = true;
    g_bFirstEntry = true;
    withdrawBindings();
    HC::StopMusic();
    gxaudio::AudioEngine* audio = gxaudio::AudioEngine::sharedEngine();
    if (IsTutorialPlay()) {
        audio->setBackgroundMusicVolume(0.3f);
    } else if (g_musicOn) {
        audio->setBackgroundMusicVolume(0.97f);
    }
    PlayIntro();
    ShowMainMenu();
}
