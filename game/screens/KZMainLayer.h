#pragma once

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace gx {
class GXMenu;
class GXMenuItemSprite;
class GXSprite;
}  // namespace gx

namespace IOS_TO_CPP {
class KZLeaderBoard;
}  // namespace IOS_TO_CPP

class ADBanner;
class MainScroll;
class TutorialMaster;

// Set by the title's first touch and by the end of the tutorial: the next
// menu entry flashes its highlight whatever chance says.
extern bool g_bFirstEntry;

// The screen the game opens on and every other screen returns to. The first
// time in a process it is a title; its first touch brings in the
// menu: the mode scroll, three button menus, the stone counter, the banner,
// and once per entry the daily bonus, an offer, a highlight or the banner.
class KZMainLayer : public gx::GXLayer {
public:
    // A scene holding a new main menu, scaled from the 960 by 640 design to
    // the window.
    static gx::GXScene* scene();
    static KZMainLayer* create();
    ~KZMainLayer() override;
    bool init() override;
    void onTransitionInFinished() override;
    void onStopRunning() override;
    bool gxTouchBegan(gx::GXTouch* touch, gx::GXEvent* event) override;
    void registerWithTouchDispatcher() override;
    // Escape on the title or the menu: the one screen with nowhere to go
    // back to asks before the game ends.
    void onKeyBack() override;
    void QuitGame();
    // The question to leave was answered "no".
    void StayInGame();

    void PlayIntro();
    void StopIntroMusic();
    void PlaySound(const char* file, float delay);
    void PlayEfSound(gx::GXObject* file);
    void PlaySound(const char* file);
    void ShowBanner();
    gx::GXPoint locationInGLFromTouch(gx::GXTouch* touch);
    void ShowMainMenu();
    void ShowDailyBonus();
    void ShowSpecialOffer();
    void SideMenuCallback(gx::GXObject* sender);
    void BottomMenuCallback(gx::GXObject* sender);
    void SocialMenuCallback(gx::GXObject* sender);

    // The modes of the scroll, 0 arcade to 5 arena.
    void StartMode(KZMainLayer* layer, int mode);
    void StartNetworkMatch();
    void GoToSelect();
    void PayArenaEntry();
    void StartTutorial();
    // The store's stone packs, offered when the arena fee is short.
    void OfferStonePurchase();

    bool isMenuShown() const { return m_bMenuShown; }
    MainScroll* getModeScroll() const { return m_pModeScroll; }
    ADBanner* getBanner() const { return m_pBanner; }
    gx::GXMenu* getSideMenu() const { return m_pSideMenu; }
    gx::GXMenu* getBottomMenu() const { return m_pBottomMenu; }
    gx::GXMenu* getSocialMenu() const { return m_pSocialMenu; }
    // Heights of the social menu: lowered, its page button wholly in sight
    // at the screen's foot and the link button parked below; raised, both.
    static constexpr float kSocialLowered = 42.0f;
    static constexpr float kSocialRaised = 132.0f;
    gx::GXMenuItemSprite* getSideItem(int index) const;
    gx::GXMenuItemSprite* getBottomItem(int index) const;
    gx::GXMenuItemSprite* getSocialItem(int index) const;
    // How often a menu opened the banner by itself in this process.
    static int s_nBannerOpenings;

private:
    void InitMenus();
    void MakeModeScroll();
    void MakeCharactersAndBanner();
    // What the title does not show: the menus, the mode strip, the
    // characters and the banner, made once.
    void BuildMenu();
    void BuildMenuBehindTitle(float dt);
    // The title's music, with the player's sound options, started once.
    void StartTitleMusic();
    void InitSideMenu();
    void InitSocialMenu();
    void InitBottomMenu();
    void BeginMenu();
    void DecideEntry();
    void FlashHighlight();
    void OpenSocialPage(bool maker);
    // The title's key stand-in goes once the menu is up or the layer leaves.
    void withdrawBindings();
    // A new player's guide over the menu, or null.
    TutorialMaster* Guide();

    gx::GXMenuItemSprite* m_pAchievementItem = nullptr;
    gx::GXMenuItemSprite* m_pVideoItem = nullptr;
    gx::GXMenuItemSprite* m_pOptionItem = nullptr;
    gx::GXMenu* m_pSideMenu = nullptr;
    gx::GXMenu* m_pSocialMenu = nullptr;
    gx::GXMenuItemSprite* m_pPageItem = nullptr;
    gx::GXMenuItemSprite* m_pRewardItem = nullptr;
    gx::GXMenu* m_pBottomMenu = nullptr;
    gx::GXMenuItemSprite* m_pShareItem = nullptr;
    gx::GXMenuItemSprite* m_pRankItem = nullptr;
    gx::GXSprite* m_pTitleBack = nullptr;
    gx::GXSprite* m_pTouchPrompt = nullptr;
    gx::GXSprite* m_pLogo = nullptr;
    gx::GXSprite* m_pLogoShadow = nullptr;
    gx::GXSprite* m_pCharacters[5] = {};
    MainScroll* m_pModeScroll = nullptr;
    ADBanner* m_pBanner = nullptr;
    bool m_bSocialRaised = false;
    bool m_bMenuShown = false;
    bool m_bMenuBuilt = false;
    bool m_bTitleMusicStarted = false;
    IOS_TO_CPP::KZLeaderBoard* m_pLeaderBoard = nullptr;
};

// Sets the three option flags from the user's option digits 0 to 2 and the
// facade's music and effects volumes to match.
void ApplySoundOptions();
