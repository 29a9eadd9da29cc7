#pragma once

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace gx {
class GXMenu;
class GXMenuItemSprite;
class GXObject;
class GXParticleSystemQuad;
class GXSprite;
}  // namespace gx

namespace IOS_TO_CPP {
class KZLeaderBoard;
}  // namespace IOS_TO_CPP

class KZAnimation;
class KZGameInfo;
class KZUserInfo;
class MagicDummy;
class TourCard;

// The tournament's screen: 32 entrants, the player holding one. The rounds
// of 32 and 16 play out as pages of eight cards, then the bracket of eight
// runs the quarter-finals, the semi-finals, the match for third place and
// the final. Matches without the player are simulated as a clash of cards;
// the player's own go to the versus screen and a real match, whose finish
// brings a new screen back that takes the scores. The whole tournament lives
// in the session's record (its round is `m_nTourState`), so each new layer
// rebuilds the page from it. After the final the same layer shows the
// podium and pays the player's place.
class TourLayer : public gx::GXLayer {
public:
    static gx::GXScene* scene();
    static TourLayer* create();
    ~TourLayer() override;

    void update(float dt) override;
    bool init() override;
    // Escape goes back as the home button does, once the end menu shows it.
    void onKeyBack() override;
    void onTransitionInFinished() override;
    void onStopRunning() override;
    bool gxTouchBegan(gx::GXTouch* touch, gx::GXEvent* event) override;
    void registerWithTouchDispatcher() override;

    void PlaySound(const char* file);
    void PlaySound(const char* file, float delay);
    void PlayEfSound(gx::GXObject* name);
    void run();

    void InitBackground();
    void InitCards();
    void PlaceCards();
    void InitMenu();
    void ShowRoundTitle();
    void RemoveRoundTitle();
    void InitBracketFrame();
    void ShowCards();
    void HideCards();
    void ShowNextPage();
    void StartPairing();
    void SelectNextPair();
    bool IsRoundFinished();
    void NextRound();
    void SimulateMatch();
    void ApplyMatchResult();
    void ReturnPairCards();
    void StartPlayerMatch();
    void ShowEndMenu();
    void menuCallback(gx::GXObject* sender);
    void ReleaseButtonLock();
    void PublishHome();
    void WithdrawHome();
    void GoToMainMenu();

    // The ending.
    void ShowEnding();
    void RunEndingAction();
    void StartEndingEffect();
    void RewardAction();
    void UpdateCoin();
    void InitShareButton();
    void MoveInShareButton();
    void shareCallback(gx::GXObject* sender);
    void InitRecordShare();
    void showShare();
    void recordShareCallback(gx::GXObject* sender);

    KZUserInfo* m_pUserInfo = nullptr;
    KZGameInfo* m_pGameInfo = nullptr;
    IOS_TO_CPP::KZLeaderBoard* m_pLeaderBoard = nullptr;
    KZAnimation* m_pAnimation = nullptr;
    gx::GXSprite* m_pRoundTitle = nullptr;
    gx::GXSprite* m_pBackground = nullptr;
    gx::GXSprite* m_pBracketFrame = nullptr;
    gx::GXSprite* m_pFlash = nullptr;
    TourCard* m_pCards[8] = {};
    TourCard* m_pCardA = nullptr;
    TourCard* m_pCardB = nullptr;
    int m_nScoreA = 0;
    int m_nScoreB = 0;
    gx::GXMenu* m_pBottomMenu = nullptr;
    gx::GXMenuItemSprite* m_pHomeButton = nullptr;
    gx::GXMenuItemSprite* m_pRateButton = nullptr;
    gx::GXSprite* m_pRateLabel = nullptr;
    bool m_bButtonLock = false;
    bool m_bReturning = false;
    bool m_bBusy = false;
    bool m_bEndShown = false;
    int m_nMyPlace = 32;
    int m_nReward = 0;
    // The place's stones go to the balance once: when the gems land, or when
    // the screen is left before they do.
    bool m_bRewardPaid = false;

    gx::GXSprite* m_pPodium = nullptr;
    gx::GXSprite* m_pPodiumPortraits[3] = {};
    gx::GXSprite* m_pPlaceBadge = nullptr;
    gx::GXParticleSystemQuad* m_pParticles[2] = {};
    MagicDummy* m_pMagicDummy = nullptr;
    gx::GXMenu* m_pShareMenu = nullptr;
    gx::GXMenuItemSprite* m_pShareButton = nullptr;
    gx::GXSprite* m_pVideoPanel = nullptr;
    gx::GXSprite* m_pVideoLight = nullptr;
    gx::GXMenu* m_pVideoMenu = nullptr;
    gx::GXMenuItemSprite* m_pVideoButton = nullptr;

private:
    void PayReward();
    // Where the home button stands: the corner, or between the bracket's cards.
    void PlaceHomeButton();
    // Where a click on the home button lands, in world points.
    gx::GXPoint HomePoint() const;
    // The pair: the first two cards, in slot order, whose slots are in the state.
    void PairCardsIn(int state);
    bool IsPlayerCard(const TourCard* card) const;
    // Out in a knock-out round (the round of 32, 16 or the quarter-finals):
    // the podium's places 1 to 4 are still to be played for.
    bool IsKnockedOut() const;
    void TellKnockedOut();
    static constexpr int kKnockedOutPlace = 8;
    void RunTitleEntrance();
};
