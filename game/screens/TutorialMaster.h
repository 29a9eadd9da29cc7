#pragma once

#include "engine/actions/GXActionInstant.h"
#include "engine/foundation/GXGeometry.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/menu_nodes/GXMenuItem.h"
#include "game/shell/TutorialStep.h"

namespace gx {
class GXLabelTTF;
class GXMenu;
class GXNode;
class GXSprite;
class GXTouch;
}  // namespace gx

class KZAnimation;
class KZGameInfo;
class KZMonster;
class KZPlayLayer;
class KZUserInfo;
class MagicDummy;
class MagicStone;
class TutorialMessage;

// The guided tutorial: an overlay that plays a fixed script of 77 steps,
// the first three over the main menu and the rest over a real practice
// match, which it freezes, resets and drives with the touches of its
// demonstrating hands. Each applied step saves the user's tutorial state,
// so a quit resumes where it stopped.
class TutorialMaster : public gx::GXLayer {
public:
    static constexpr int kStepCount = kTutorialSteps;
    static constexpr int kCarrierCount = 6;
    // A lesson not performed in this long goes back to its demonstration.
    static constexpr float kTimeOut = 10.7f;
    // A lesson whose demonstration has come back this often after a
    // time-out offers its skip: a child who does not try is never held.
    static constexpr int kTimeOutsBeforeSkip = 1;
    // The skip-all button saves this state; the next load passes on to the
    // closing steps with the reward.
    static constexpr int kSkipAllState = 68;

    static TutorialMaster* create();
    // The script record of step 1 to 77.
    static const TutorialStep& ScriptStep(int number);

    ~TutorialMaster() override;
    void update(float dt) override;
    bool init() override;
    void onTransitionInFinished() override;
    bool gxTouchBegan(gx::GXTouch* touch, gx::GXEvent* event) override;
    void gxTouchMoved(gx::GXTouch* touch, gx::GXEvent* event) override;
    void gxTouchEnded(gx::GXTouch* touch, gx::GXEvent* event) override;
    void registerWithTouchDispatcher() override;

    // Covers the 960 by 640 design screen whatever its parent's offset.
    void MakeInitialPos();

    // The state machine.
    void ApplyStep();
    void StartTalkStep();
    void StartWatchStep();
    void StartSolveStep();
    void MakeCurStepDone();
    void MakeCurStepDoneWait();
    void ResetSolveState();
    // Ends the demonstration under way with everything it set going.
    void EndDemonstration();
    void SkipStep(gx::GXObject* sender);
    void SkipAll(gx::GXObject* sender);
    void ShowSkipMode();
    void HideSkipMode();
    bool IsTouchAllowed(gx::GXPoint point) const;
    // The match's pause panel, or the menu's question whether to leave the
    // game: the step stands still behind it, and after it goes on as it
    // stood, the match frozen again where the step froze it.
    void HoldForPause();
    void ResumeAfterPause();
    // Leaving the match from the pause panel passes over the lessons as the
    // skip-all button does: the tutorial resumes at its closing steps.
    void LeaveLessons();

    // The lessons.
    void decisionInteractMovement();
    void decisionInteractParent();
    void decisionLockCheck();
    void CheckSolve();
    void HoldMatchState();
    void ResetRally();
    void SetupJumpHit();
    void SetupSpike();
    void SetupDropShot();
    void SetupJustGuard();
    void SetupSkill();
    void SetupBoostSpike();
    void ReleaseBall();
    void StartCountdown();
    void DemoHoldTap();
    void DemoSwipeSpike();
    void DemoSwipeBack();
    void TriggerOpponentAttack();
    void DemoGuardTap();
    void DemoSpecialTap();
    void DemoJumpTap();
    void updateBoost30();
    void updateBoost100();
    void updateBoost0();
    void ShowEquipHint();
    void ShowReward();
    void FlyRewardStones();
    void GrantReward();

    // The guide and the hands.
    void InitBack();
    void InitGuide();
    void InitSkipMenu();
    void MakeDark();
    void MakeBright();
    void MakeCharIn();
    void MakeCharOut();
    void ShowBubbleText(int textNo);
    void ShowPanelText(int textNo, float seconds);
    void ShowMark();
    void HideMark();
    void ShowWatchMode();
    void HideWatchMode();
    void HandPositionSet(gx::GXPoint point);
    void HandPress();
    void HandRelease();
    void HintTap(gx::GXPoint point);
    void HintDrag(gx::GXPoint from, gx::GXPoint to);
    void HintSweep(gx::GXPoint from, gx::GXPoint to);
    void MakeHandOut();
    void FadeHandsOut();
    void MakeTouchBegin();
    void MakeTouchMove();
    void MakeTouchEnd();
    void FireBeginEffect();
    void MoveBeginEffect();
    void EndBeginEffect();
    void UnvisibleSprite(gx::GXObject* node);
    gx::GXPoint locationInGLFromTouch(gx::GXTouch* touch);

    // What tests and the match look at.
    const TutorialStep& getStep() const { return step; }
    bool isWaitingTap() const { return waitTap; }
    bool isLoadPending() const { return loadPending; }
    bool isInteractive() const { return interactive; }
    bool isSolved() const { return solved; }
    bool isDemoDriving() const { return demoDrive; }
    float getTimer() const { return timer; }
    int getFailCount() const { return failCount; }
    int getTimeOuts() const { return timeOuts; }
    bool isHeldByPause() const { return heldByPause; }
    int getTouchPhase() const { return touchPhase; }
    // Rounds a demonstration has begun since its step came.
    int getDemoRounds() const { return demoRounds; }
    gx::GXSprite* getHand(int index) const { return hands[index]; }
    gx::GXSprite* getBubble() const { return bubble; }
    gx::GXLabelTTF* getBubbleLabel() const { return bubbleLabel; }
    gx::GXSprite* getCharacter(int pose) const { return characters[pose]; }
    gx::GXMenu* getSkipMenu() const { return skipMenu; }
    gx::GXMenu* getSkipAllMenu() const { return skipAllMenu; }
    TutorialMessage* getMessage() const { return message; }
    gx::GXRect getBubbleRect();

private:
    using Step = void (TutorialMaster::*)();
    gx::GXCallFunc* Call(Step what);
    // [seconds, what] on the node.
    void RunAfter(gx::GXNode* node, float seconds, Step what);
    KZPlayLayer* Match() const;
    KZMonster* Own() const;
    KZMonster* Opponent() const;
    // The step is the solve step of one of the first five lessons, which
    // are followed by their success step.
    bool IsBasicSolve() const;
    // Ends the tutorial at once: a saved state outside the script.
    void AbandonTutorial(int state);
    void PublishBubble();
    void FinishTutorial();
    void PassTouch(gx::GXPoint point, short phase);
    gx::GXPoint DesignPoint(gx::GXTouch* touch);
    void PlaceFighterAtStart(KZMonster* fighter);
    void ResetFighter(KZMonster* fighter);
    // The common opening of the lesson set-ups.
    void OpenSetup(bool stopBall);
    void ShowBall(float x);
    void BobBall();
    void StartBob();
    float SetupTime(float solveTime) const;
    void ZeroScores();
    void QuickTap(gx::GXPoint point, int carrier, Step release);
    void Fail(bool reset, Step setup);
    void Solve(float delay);
    // A demonstration's rounds: each set up at once and again after a pause,
    // once the last round's point has been seen.
    void RunLoop(int carrier, Step setup, float pause);
    void PlayRound();
    void NextRound();
    void WatchPoint(float dt);
    // A drag from the attack control by `aim`, as the match measures it.
    void DemoSwipe(gx::GXPoint aim, int carrier);
    // The hand between two moves: at rest on the control it uses, or gone.
    void RestHandOn(gx::GXPoint control);
    void LiftHand();
    void LiftHandAway();
    void Lift(bool rest);
    void ReturnHands();
    void SetBoost(KZMonster* fighter, float boost, bool full);
    bool ShowsDragMarker() const;
    gx::GXMenu* MakeSkipMenu(const char* file, float heightFactor, gx::GXMenuHandler handler);

    KZGameInfo* gameInfo = nullptr;
    KZUserInfo* userInfo = nullptr;
    KZAnimation* animation = nullptr;
    TutorialMessage* message = nullptr;

    gx::GXSprite* backdrop = nullptr;
    // The normal, watching and happy poses.
    gx::GXSprite* characters[3] = {};
    gx::GXSprite* bubble = nullptr;
    gx::GXLabelTTF* bubbleLabel = nullptr;
    gx::GXSprite* tapMark = nullptr;
    gx::GXSprite* hands[2] = {};
    gx::GXSprite* ripple = nullptr;
    gx::GXSprite* dragMarker = nullptr;
    gx::GXSprite* dragBar = nullptr;
    gx::GXLabelTTF* watchLabel = nullptr;
    gx::GXSprite* equipImage = nullptr;
    gx::GXMenu* skipMenu = nullptr;
    gx::GXMenu* skipAllMenu = nullptr;
    // Each demonstration loop runs on its own carrier, so stopping one
    // carrier ends exactly that loop.
    gx::GXNode* carriers[kCarrierCount] = {};
    MagicDummy* rewardEffect = nullptr;
    MagicStone* stoneCounter = nullptr;

    TutorialStep step{};
    bool advance = false;
    bool loadPending = true;
    bool waitTap = false;
    bool solved = false;
    bool interactive = false;
    bool demoDrive = false;
    bool lockLeft = false;
    bool lockRight = false;
    bool charOnScreen = false;
    bool cond[3] = {};
    bool finishedTutorial = false;
    // The bubble stands as the screen's confirm point (Enter, Space).
    bool bubblePublished = false;
    int touchPhase = 2;
    int lastPhase = 2;
    gx::GXRect lockRect[2];
    gx::GXPoint demoPoint;
    float timer = 0.0f;
    int failCount = 0;
    // Time-outs of the solve step `timedOutStep`, kept across the loads of
    // its demonstration; another solve step starts them again.
    int timeOuts = 0;
    int timedOutStep = 0;
    // The pause panel is up: the overlay's actions and update stand still,
    // its skip buttons take nothing, and touches go to the panel.
    bool heldByPause = false;
    bool skipEnabledBeforePause[2] = {};
    int swipeIndex = 0;
    // The hanging ball bobs at x bobX between the two heights.
    float bobX = 0.0f;
    float bobLow = 0.0f;
    float bobHigh = 0.0f;
    int loopCarrier = 0;
    Step loopSetup = nullptr;
    float loopPause = 0.0f;
    int demoRounds = 0;
    float roundWait = 0.0f;
    // How long the learner's point of a demonstration has been on the board.
    float pointShownFor = 0.0f;
    gx::GXPoint handRest;
};
