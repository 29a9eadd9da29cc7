#pragma once

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/menu_nodes/GXMenuItem.h"

namespace gx {
class GXLabelTTF;
class GXScene;
class GXMenu;
class GXMenuItemSprite;
class GXSprite;
}  // namespace gx
namespace IOS_TO_CPP {
class KZLeaderBoard;
}  // namespace IOS_TO_CPP
class KZAnimation;
class KZGameInfo;
class KZMonster;
class KZUserInfo;
class MagicDummy;

// The overlay that ends every match: it poses both fighters, shows the win
// or lose text or the result panel, pays the stones, checks the mission,
// the achievements and the characters to unlock, and brings in the buttons
// home, rematch and the third one (next opponent, rate, or change
// character). Its steps run on timers, so a match that nobody touches still
// reaches the buttons; `PressButton` presses one as a finger would.
class KZFinishLayer : public gx::GXLayer {
public:
    enum { kHomeButton, kRematchButton, kThirdButton };

    static KZFinishLayer* create();

    ~KZFinishLayer() override;
    void update(float dt) override;
    bool init() override;
    void onTransitionInFinished() override;
    void onStopRunning() override;
    // Escape is the home button: pressed as a click presses it, once the
    // buttons are up (its question and all); before, it does nothing.
    void onKeyBack() override;
    bool gxTouchBegan(gx::GXTouch* touch, gx::GXEvent* event) override;
    void registerWithTouchDispatcher() override;

    void MakeInitialPos();
    void PlaySound(const char* file);
    void PlaySound(const char* file, float delay);
    void PlayEfSound(gx::GXObject* name);

    // The flow after the match.
    void InitBack();
    void CreateBottomMenu();
    void PlayWinLose();
    void WinLoseTextEffect();
    void WinLoseTextEffectFinished();
    void MissionComplete();
    void AchievementComplete();
    void UnlockComplete();
    void GoToTournament();
    void multiReadyToStartWait();

    // The bottom buttons.
    void BottomMenuCallback(gx::GXObject* sender);
    void GoToMainMenu();
    void Rematch();
    void NextMatch();
    void CancelConfirm();
    void PayContinue();
    void StartContinue();
    void PickRandomCharacter();
    // Presses a bottom button as a touch would; false when that button is
    // not there to press (absent, disabled or still below the screen).
    bool PressButton(int index);

    // Rewards, records and sharing.
    void CreateShareButton();
    void AnimateShareButton();
    void ShareCallback(gx::GXObject* sender);
    void GiveShareBonus();
    void CreateResultPanel();
    void WinRewardAction();
    void ShowWinReward();
    void UpdateCoin();
    void CreateRewardIcons();
    void ShowRewardIcons();
    void CheckMission();
    void CheckAchievements();
    void ShowNextAchievement();
    void CheckUnlock();
    void ShowArcadeEnding();
    void generateBubbleAction(gx::GXObject* bubble);
    void bubbleCheck(float dt);
    void CreateVideoPanel();
    void PlayVideo(gx::GXObject* sender);
    void ShowShareAfterRecord();
    void showShare();

    // The stones this match pays, by the rules of its mode; 0 for none.
    int ComputeReward() const;
    // The price of the next paid continue against a final boss.
    int ContinuePrice() const;

    gx::GXMenuItemSprite* bottomItems[3] = {};
    gx::GXMenu* bottomMenu = nullptr;
    KZUserInfo* userInfo = nullptr;
    KZGameInfo* gameInfo = nullptr;
    MagicDummy* magicDummy = nullptr;
    IOS_TO_CPP::KZLeaderBoard* leaderBoard = nullptr;
    gx::GXSprite* videoPanel = nullptr;
    gx::GXSprite* videoGlow = nullptr;
    gx::GXMenu* videoMenu = nullptr;
    gx::GXMenuItemSprite* videoItem = nullptr;
    gx::GXMenu* shareMenu = nullptr;
    gx::GXMenuItemSprite* shareItem = nullptr;
    gx::GXSprite* dimSprite = nullptr;
    KZAnimation* animation = nullptr;
    bool shareBonusPending = false;
    bool won = false;
    bool busy = false;
    bool arcadeCleared = false;
    gx::GXSprite* resultPanel = nullptr;
    gx::GXSprite* resultTitle = nullptr;
    gx::GXSprite* newRecordBadge = nullptr;
    gx::GXSprite* shareBonusBadge = nullptr;
    gx::GXSprite* rateHint = nullptr;
    gx::GXLabelTTF* resultLabels[2] = {};
    gx::GXSprite* rewardIcons[10] = {};
    gx::GXLabelTTF* rewardLabels[10] = {};
    int rewardAmounts[10] = {};
    gx::GXSprite* endingBack = nullptr;
    gx::GXSprite* endingTitle = nullptr;
    gx::GXSprite* endingBadge = nullptr;
    gx::GXSprite* endingBoard = nullptr;
    gx::GXLabelTTF* endingLabels[4] = {};
    gx::GXSprite* bubbles[7] = {};
    int flowState = 0;
    bool statChanged = false;
    bool achievementReached[10] = {};
    int rewardStones = 0;
    bool soloPractice = false;
    float elapsed = 0.0f;
    bool actionComplete = false;
    bool introDone = false;

    // Whether the share bonus was taken since the program started.
    static bool s_bShareBonusTaken;

private:
    // The user-data changes of this match's result that must reach the save
    // file together with the stones it pays (or at once, when it pays none).
    struct PendingRecords {
        bool finishCount = false;
        bool arcadeClear = false;
        bool multiplayerWin = false;
        int arenaLevel = -1;
        int practiceBest[3] = {-1, -1, -1};
    };

    void RecordRunFacts();
    void CommitRecords();
    void ResultValues(int& left, int& right, bool& newRecord);
    gx::GXMenuItemSprite* MakeItem(const char* file, float selectedScale, gx::GXMenuHandler handler);
    void HideButton(int index);
    void PrepareFighter(KZMonster* fighter);
    // Where a fighter posing at x on its side stands clear of the result panel.
    float ClearOfResultPanel(float x, bool left) const;
    bool FeatHolds(int feat) const;
    int OpponentCharacter() const;
    int OwnCharacter() const;
    bool IsArcadeFinal() const;
    void SetFightersZ(int z);
    void LeaveFor(gx::GXScene* scene);
    void PublishButtons();
    void WithdrawButtons();

    PendingRecords pending;
    bool recordsCommitted = false;
    bool networkMatch = false;
};
