/*
 * Runs the tutorial as an overlay over the match, one script step at a time. update loads a step
 * whenever loadPending is set, first raising the stored state by one if advance asks for it.
 * ApplyStep then sets the step up as a talk, a watch or a solve step. Talk and watch timers, the
 * bubble tap, a time-out and the skip buttons all end a step by setting loadPending again. The
 * tutorial state in KZUserInfo is the cursor: ApplyStep writes it ahead as soon as a step starts,
 * so it always names the step to load next. Touches reach the match through PassTouch, from the
 * learner or from the demonstration, and a pause panel can freeze the whole overlay through
 * HoldForPause and ResumeAfterPause.
 */
#include "game/screens/TutorialMaster.h"

#include "engine/GXDirector.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXTouchBindings.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/textures/GXTextureCache.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "game/fighters/KZAnimation.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/TutorialMessage.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"

// The overlay's spine: creation, loading and applying the script's steps,
// time-outs, skipping and the player's touches.

namespace {

const int kFinishedState = kTutorialFinished;
// Lesson number of the script's last step; reaching it finishes the tutorial.
const int kEndLesson = 17;
// Pause between a skip press and the step being left.
const float kSkipDelay = 0.2f;

// The node and everything on it: its update, its timers and its actions.
void PauseTree(gx::GXNode* node, bool resume)
{
    if (resume) {
        node->resumeSchedulerAndActions();
    } else {
        node->pauseSchedulerAndActions();
    }
    // Recurses through every descendant, so nothing under the overlay keeps running while it is
    // held.
    if (gx::GXArray* children = node->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            PauseTree(static_cast<gx::GXNode*>(children->objectAtIndex(i)), resume);
        }
    }
}

}  // namespace

TutorialMaster* TutorialMaster::create()
{
    return gx::gxCreate<TutorialMaster>([](TutorialMaster* layer) { return layer->init(); });
}

TutorialMaster::~TutorialMaster()
{
    if (bubble) {
        bubble->removeAllChildrenWithCleanup(true);
    }
    if (characters[0]) {
        characters[0]->removeAllChildrenWithCleanup(true);
    }
    removeAllChildrenWithCleanup(true);
    stopAllActions();
    unscheduleAllSelectors();
    unscheduleUpdate();
    // The confirm key binding is withdrawn only if PublishBubble left one published.
    if (bubblePublished) {
        gx::GXTouchBindings::sharedBindings()->withdraw(gx::GXTouchControl::kConfirm);
    }
    // The layer left the touch dispatcher when it stopped running: the
    // director, and its dispatcher, may be gone by the time it is freed.
    gx::GXTextureCache::sharedTextureCache()->removeUnusedTextures();
}

bool TutorialMaster::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    // The defaults below leave no step running. touchPhase 2 is the released phase, and
    // loadPending makes the first update load the stored step.
    setTouchEnabled(true);
    gameInfo = KZGameInfo::sharedInstance();
    userInfo = KZUserInfo::sharedInstance();
    animation = KZAnimation::sharedInstance();
    InitBack();
    InitGuide();
    advance = false;
    rewardEffect = nullptr;
    loadPending = true;
    waitTap = false;
    charOnScreen = false;
    solved = false;
    demoDrive = false;
    interactive = false;
    touchPhase = lastPhase = 2;
    message = TutorialMessage::create();
    if (message) {
        addChild(message, 46);
        message->MakeInitialPos();
    }
    // The carriers are bare nodes that run the demonstration's timed actions, so EndDemonstration
    // can stop them all at once.
    for (gx::GXNode*& carrier : carriers) {
        carrier = gx::GXNode::create();
        addChild(carrier);
    }
    InitSkipMenu();
    scheduleUpdate();
    if (userInfo->GetTutorialState() > 3) {
        HC::PauseMusic();
    }
    return true;
}

void TutorialMaster::registerWithTouchDispatcher()
{
    // Registered as a targeted delegate at priority −131; gxTouchBegan returns false to decline a
    // touch.
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -131, true);
}

void TutorialMaster::onTransitionInFinished()
{
    gx::GXLayer::onTransitionInFinished();
    // The backdrop darkens to 200 only after the scene's transition has ended.
    backdrop->runAction(gx::GXFadeTo::create(0.5f, 200));
}

void TutorialMaster::MakeInitialPos()
{
    setPosition(PopupCoverPosition(this));
}

gx::GXCallFunc* TutorialMaster::Call(Step what)
{
    return gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(what));
}

// The delay runs on the given node, so stopping that node's actions cancels the call.
void TutorialMaster::RunAfter(gx::GXNode* node, float seconds, Step what)
{
    node->runAction(gx::GXSequence::create(gx::GXDelayTime::create(seconds), Call(what), nullptr));
}

KZPlayLayer* TutorialMaster::Match() const
{
    return g_currentPlayLayer;
}

KZMonster* TutorialMaster::Own() const
{
    KZPlayLayer* match = Match();
    return match ? match->GetMonster(0) : nullptr;
}

KZMonster* TutorialMaster::Opponent() const
{
    KZMonster* own = Own();
    return own ? own->opponent : nullptr;
}

bool TutorialMaster::IsBasicSolve() const
{
    // Basic solve steps are those of lessons 0 to 4. They move the stored state by 2 rather than 1
    // when applied, and back by 3 rather than 2 on a time-out.
    return step.solve && step.lesson >= 0 && step.lesson <= 4;
}

void TutorialMaster::update(float dt)
{
    KZPlayLayer* match = Match();
    // The step loads on the first frame that no special blocks. A pending advance adds one to the
    // stored state before it is read.
    if (loadPending) {
        KZMonster* own = Own();
        // A special under way owns the match: the next step waits for its end.
        if (own && own->specialState > 1) {
            return;
        }
        loadPending = false;
        if (advance) {
            advance = false;
            userInfo->SetTutorialState(userInfo->GetTutorialState() + 1);
        }
        const int state = userInfo->GetTutorialState();
        // States outside 1..kStepCount end the tutorial rather than index the script.
        if (state < 1 || state > kStepCount) {
            AbandonTutorial(state);
            return;
        }
        step = ScriptStep(state);
        gx::gxLogDetail("Tutorial step %d", state);
        ApplyStep();
    }
    if (demoDrive && match) {
        // A demonstration's press is sent on each change of phase, and a move is sent on every
        // frame it lasts. Going from 2 to 0 sends one begin, and holding 0 sends nothing more;
        // holding 1 sends a move each frame.
        if (touchPhase != lastPhase || (touchPhase == 1 && lastPhase == 1)) {
            PassTouch(hands[0]->getPosition(), static_cast<short>(touchPhase));
        }
        lastPhase = touchPhase;
    }
    if (ripple->isVisible()) {
        demoPoint = hands[0]->getPosition();
        MoveBeginEffect();
    }
    if (interactive) {
        timer += dt;
        CheckSolve();
        // A time-out rewinds the stored state to the step before the solve. A basic solve applied
        // at state 10 stored 12, and 12 − 3 = 9; any other stored 11, and 11 − 2 = 9. timeOuts
        // counts time-outs in a row on the same text.
        if (timer >= kTimeOut && !solved && !loadPending) {
            timeOuts = step.textNo == timedOutStep ? timeOuts + 1 : 1;
            timedOutStep = step.textNo;
            userInfo->SetTutorialState(userInfo->GetTutorialState() - (IsBasicSolve() ? 3 : 2));
            loadPending = true;
        }
    }
    // Both of these run every frame, whatever the step.
    HoldMatchState();
    PublishBubble();
}

void TutorialMaster::PublishBubble()
{
    // Enter and Space press the waiting bubble, as a click on it does; the
    // match may lay its controls out again meanwhile, so the point is given
    // every frame.
    gx::GXTouchBindings* bindings = gx::GXTouchBindings::sharedBindings();
    if (waitTap) {
        // The published point is the bubble's centre in world space.
        const gx::GXSize size = bubble->getContentSize();
        bindings->publish(gx::GXTouchControl::kConfirm,
                          bubble->convertToWorldSpace(gx::GXPoint(size.width / 2, size.height / 2)));
        bubblePublished = true;
    } else if (bubblePublished) {
        bindings->withdraw(gx::GXTouchControl::kConfirm);
        bubblePublished = false;
    }
}

void TutorialMaster::AbandonTutorial(int state)
{
    gx::gxLog("Tutorial state %d is outside the script: the tutorial ends", state);
    // Marks the tutorial finished, then stops and hides the overlay; it stays in the scene.
    userInfo->SetTutorialState(kFinishedState);
    unscheduleUpdate();
    setVisible(false);
}

void TutorialMaster::ApplyStep()
{
    // Whatever ended the last step, nothing it set going acts in this one.
    EndDemonstration();
    failCount = 0;
    HideSkipMode();
    const int state = userInfo->GetTutorialState();
    // The stored state moves on as soon as the step starts. The last lesson marks the tutorial
    // finished, a basic solve passes over the next script entry, and any other step moves one on.
    if (step.lesson == kEndLesson) {
        userInfo->SetTutorialState(kFinishedState);
    } else {
        userInfo->SetTutorialState(state + (IsBasicSolve() ? 2 : 1));
    }
    demoDrive = false;
    interactive = false;
    touchPhase = lastPhase = 2;
    ResetSolveState();
    swipeIndex = 0;
    KZPlayLayer* match = Match();
    KZMonster* own = Own();
    if (match && own) {
        // The match publishes its controls at its serve, which it leaves to
        // the guide: P and Escape must reach its pause button at every step.
        match->PublishControls();
        own->ClearAllLock();
        // The ball is parked 77 points ahead of the fighter at height 500, invisible and untinted,
        // and its physics body is pulled to the sprite's centre.
        match->ballSprite->setPosition(gx::GXPoint(own->getPositionX() + 77, 500));
        match->ballSprite->setOpacity(0);
        match->ballSprite->setColor(gx::_gxColor3B{255, 255, 255});
        match->ballSprite->setVisible(true);
        ZeroScores();
        match->B2BodyFollowSprite(match->ballSprite, match->ballBody, gx::GXPoint(0.5f, 0.5f));
        ResetRally();
    }
    HideWatchMode();
    EndBeginEffect();
    if (step.changeScene) {
        // Sets game mode 3 and sub-mode course − 1 before the play scene fades in.
        gameInfo->m_nGameMode = 3;
        gameInfo->m_nSubMode = step.course - 1;
        ReplaceSceneWithFade(KZPlayLayer::scene());
    }
    // A lesson solved before its text's time is up takes the text with it,
    // so that the panel does not hang over the guide's next bubble.
    if (!step.solve && message) {
        message->SlideOut();
    }
    if (step.solve) {
        interactive = true;
        timer = 0;
        if (match && own) {
            match->ArrangeControlButtons();
            ResetFighter(own);
            // The demonstration's fighter is the learner's: the lesson judges
            // its last blow, which must be the learner's own.
            own->lastHitKind = 0;
            // No control may stay held from the demonstration.
            match->ClearTouchPoints();
            // Dispatching phase 2 at a corner point sends the release through the match's own
            // touch handling.
            match->touchPoints[0] = gx::GXPoint(10, 10);
            match->DispatchTouch(2);
        }
        StartSolveStep();
        decisionLockCheck();
        MakeHandOut();
        // The time-out count carries over only while the same text comes back. After
        // kTimeOutsBeforeSkip of them in a row, the skip buttons appear.
        if (step.textNo != timedOutStep) {
            timeOuts = 0;
        }
        if (timeOuts >= kTimeOutsBeforeSkip) {
            gx::gxLogDetail("Tutorial step %d offers its skip: its demonstration came back %d times", step.textNo,
                            timeOuts);
            ShowSkipMode();
        }
    } else if (step.watch) {
        // Hint 6 runs a watch step without watch mode.
        if (step.hint != 6) {
            ShowWatchMode();
        }
        if (match && own) {
            ResetFighter(own);
            KZMonster* opponent = Opponent();
            // Outside solo practice, the opponent is moved to twice its starting x.
            if (!gameInfo->IsSoloPractice() && opponent) {
                opponent->setPosition(gx::GXPoint(2 * opponent->startPosition.x, opponent->startPosition.y));
            }
        }
        StartWatchStep();
    } else {
        StartTalkStep();
    }
    if (match) {
        // The overlay itself is never paused by its match.
        match->PauseResumeChildren(match, !step.pauseMatch, false);
    }
}

void TutorialMaster::StartTalkStep()
{
    ShowBubbleText(step.textNo);
    MakeCharIn();
    MakeDark();
    // Talk steps end by themselves 0.3 s after their delay.
    RunAfter(this, step.delay + 0.3f, &TutorialMaster::MakeCurStepDone);
}

void TutorialMaster::StartWatchStep()
{
    ShowBubbleText(step.textNo);
    MakeCharIn();
    // From lesson 15 on, the lighting stays as the previous step left it.
    if (step.lesson < 15) {
        MakeBright();
    }
    // Watch steps wait for a tap on the bubble once their delay is over.
    RunAfter(this, step.delay + 0.3f, &TutorialMaster::MakeCurStepDoneWait);
    decisionInteractMovement();
}

void TutorialMaster::StartSolveStep()
{
    MakeCharOut();
    MakeBright();
    // Solve steps show their text in the panel rather than the bubble, with the same 0.3 s margin.
    ShowPanelText(step.textNo, step.delay + 0.3f);
}

void TutorialMaster::MakeCurStepDone()
{
    loadPending = true;
    waitTap = false;
}

void TutorialMaster::EndDemonstration()
{
    // Its rounds and timers run on the carriers and on the overlay, its
    // presses on the hands, its bob on the ball; a press it still holds is let
    // go. Left running, they would act in the learner's turn as if the
    // learner had done them.
    for (gx::GXNode* carrier : carriers) {
        carrier->stopAllActions();
    }
    stopAllActions();
    unschedule(static_cast<gx::GXScheduleSelector>(&TutorialMaster::WatchPoint));
    FadeHandsOut();
    KZPlayLayer* match = Match();
    if (match) {
        if (demoDrive && lastPhase != 2) {
            PassTouch(hands[0]->getPosition(), 2);
        }
        match->ballSprite->stopAllActions();
    }
    demoDrive = false;
    touchPhase = lastPhase = 2;
}

void TutorialMaster::MakeCurStepDoneWait()
{
    waitTap = true;
    ShowMark();
}

void TutorialMaster::ResetSolveState()
{
    solved = false;
    for (bool& condition : cond) {
        condition = false;
    }
}

gx::GXPoint TutorialMaster::locationInGLFromTouch(gx::GXTouch* touch)
{
    return gx::GXDirector::sharedDirector()->convertToGL(touch->getLocationInView());
}

gx::GXPoint TutorialMaster::DesignPoint(gx::GXTouch* touch)
{
    const gx::GXPoint gl = locationInGLFromTouch(touch);
    // Touches are turned into design coordinates: with both scales at 2, GL point (960, 640)
    // becomes (480, 320).
    return gx::GXPoint(gl.x / gameInfo->m_fScaleX, gl.y / gameInfo->m_fScaleY);
}

gx::GXRect TutorialMaster::getBubbleRect()
{
    const gx::GXPoint world = bubble->convertToWorldSpace(bubble->getAnchorPointInPoints());
    const gx::GXPoint corner = convertToNodeSpace(world);
    const gx::GXSize size = bubble->getContentSize();
    return gx::GXRect(corner.x, corner.y, size.width, size.height);
}

void TutorialMaster::PassTouch(gx::GXPoint point, short phase)
{
    KZPlayLayer* match = Match();
    // Only touch slot 0 is used and the others are cleared; callers must check that a match
    // exists.
    match->ClearTouchPoints();
    match->touchPoints[0] = point;
    match->DispatchTouch(phase);
}

bool TutorialMaster::gxTouchBegan(gx::GXTouch* touch, gx::GXEvent*)
{
    // The pause button is the match's at every step, and the panel it opens
    // takes every touch while it is up.
    KZPlayLayer* match = Match();
    if (heldByPause || (match && match->IsPauseButtonAt(touch->getLocation()))) {
        return false;
    }
    const gx::GXPoint point = DesignPoint(touch);
    // A tap on the waiting bubble ends the step, and on the last lesson it also leaves for the
    // main menu.
    if (waitTap && getBubbleRect().containsPoint(point)) {
        HC::PlaySound("ButtonMinor.mp3");
        loadPending = true;
        waitTap = false;
        EndDemonstration();
        HideMark();
        if (step.lesson == kEndLesson) {
            FinishTutorial();
        }
    }
    // Returning true keeps this touch's moves and end coming, even when nothing was forwarded.
    if (match && interactive && IsTouchAllowed(point)) {
        PassTouch(point, 0);
        touchPhase = 0;
    }
    return true;
}

void TutorialMaster::FinishTutorial()
{
    userInfo->SetTutorialState(kFinishedState);
    unscheduleAllSelectors();
    unscheduleUpdate();
    loadPending = false;
    // loadPending is cleared so that no further step loads before the scene changes.
    g_bFirstEntry = true;
    ReplaceSceneWithFade(KZMainLayer::scene());
}

void TutorialMaster::gxTouchMoved(gx::GXTouch* touch, gx::GXEvent*)
{
    const gx::GXPoint point = DesignPoint(touch);
    // Walking, the jump and the special ignore a finger that slides on.
    const bool movesCount = step.lesson != 1 && step.lesson != 2 && step.lesson != 8;
    if (Match() && interactive && IsTouchAllowed(point) && movesCount) {
        PassTouch(point, 1);
        touchPhase = 1;
    }
}

void TutorialMaster::gxTouchEnded(gx::GXTouch* touch, gx::GXEvent*)
{
    const gx::GXPoint point = DesignPoint(touch);
    // The end of a touch reaches the match whenever the overlay is interactive, even outside the
    // allowed area, so a press begun there is let go.
    if (Match() && interactive) {
        PassTouch(point, 2);
        touchPhase = 2;
    }
}

bool TutorialMaster::IsTouchAllowed(gx::GXPoint point) const
{
    const float centre = 480.0f;
    // The screen splits at x 480, and a locked half accepts only its lock rectangle. With only
    // lockLeft set, (200, 100) outside lockRect[0] is refused while (600, 100) is allowed.
    const bool leftOk = point.x >= centre || !lockLeft || lockRect[0].containsPoint(point);
    const bool rightOk = point.x <= centre || !lockRight || lockRect[1].containsPoint(point);
    return leftOk && rightOk;
}

void TutorialMaster::SkipStep(gx::GXObject*)
{
    // advance doubles as the guard, so a second press before the step reloads does nothing. Once
    // set, it makes the next load add one more to the already advanced state.
    if (advance) {
        return;
    }
    advance = true;
    solved = true;
    // m_nTutorialCount counts single skips, and ShowSkipMode offers skip-all once it passes 1.
    ++gameInfo->m_nTutorialCount;
    RunAfter(this, kSkipDelay, &TutorialMaster::MakeCurStepDone);
    skipMenu->setEnabled(false);
    skipMenu->setVisible(false);
    HideSkipMode();
}

void TutorialMaster::SkipAll(gx::GXObject*)
{
    if (!skipAllMenu->isEnabled()) {
        return;
    }
    advance = true;
    solved = true;
    RunAfter(this, kSkipDelay, &TutorialMaster::MakeCurStepDone);
    // With advance set, the next load reads kSkipAllState + 1.
    userInfo->SetTutorialState(kSkipAllState);
    skipAllMenu->setEnabled(false);
    skipAllMenu->setVisible(false);
}

void TutorialMaster::ShowSkipMode()
{
    skipMenu->setVisible(true);
    skipMenu->setEnabled(true);
    // advance is cleared so that SkipStep responds again.
    advance = false;
    if (gameInfo->m_nTutorialCount > 1) {
        skipAllMenu->setVisible(true);
        skipAllMenu->setEnabled(true);
    }
}

void TutorialMaster::HideSkipMode()
{
    skipMenu->setVisible(false);
    skipMenu->setEnabled(false);
    skipAllMenu->setVisible(false);
    skipAllMenu->setEnabled(false);
}

void TutorialMaster::HoldForPause()
{
    if (heldByPause) {
        return;
    }
    heldByPause = true;
    gx::gxLogDetail("Tutorial step %d waits behind %s", step.textNo, Match() ? "the pause panel" : "the question");
    gx::GXMenu* menus[] = {skipMenu, skipAllMenu};
    for (int i = 0; i < 2; ++i) {
        // Each menu's enabled state is kept, so ResumeAfterPause gives back exactly what was
        // offered.
        skipEnabledBeforePause[i] = menus[i]->isEnabled();
        menus[i]->setEnabled(false);
    }
    PauseTree(this, false);
}

void TutorialMaster::ResumeAfterPause()
{
    if (!heldByPause) {
        return;
    }
    heldByPause = false;
    gx::gxLogDetail("Tutorial step %d goes on after %s", step.textNo, Match() ? "the pause panel" : "the question");
    gx::GXMenu* menus[] = {skipMenu, skipAllMenu};
    for (int i = 0; i < 2; ++i) {
        menus[i]->setEnabled(skipEnabledBeforePause[i]);
    }
    PauseTree(this, true);
    // The panel froze the whole match; the step lets it go again only where
    // the step itself ran it.
    KZPlayLayer* match = Match();
    if (match && !step.pauseMatch) {
        match->PauseResumeChildren(match, true, true);
    }
}

void TutorialMaster::LeaveLessons()
{
    EndDemonstration();
    const int state = userInfo->GetTutorialState();
    // Only states from 1 to kSkipAllState are moved past skip-all; a finished or later state is
    // left as it is.
    if (state >= 1 && state <= kSkipAllState) {
        userInfo->SetTutorialState(kSkipAllState + 1);
    }
}
