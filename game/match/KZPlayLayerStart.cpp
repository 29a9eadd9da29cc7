/*
 * Runs each point from its reset until the ball is released, forecasts where the ball will land,
 * and handles pausing, recording and the end of the match. StartMatch resets fighters, ball and
 * rally flags and calls ServeBall. ServeBall re-queues itself until the go signal has shown and no
 * fighter is transforming, then floats the ball into place and calls ReleaseServeBall; in a
 * network match after the first point it instead marks this side ready and polls CheckMultiReady
 * until both sides are. ReleaseServeBall applies the serve, and ResetWorldBodies steps a separate
 * prediction world to find the apex and landing used by the markers and fighters. FinishGame
 * proceeds once per match and leads to ShowFinishLayer, which also acts once.
 */
#include <cmath>

#include "audio/AudioEngine.h"

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/actions/GXTintTo.h"
#include "engine/base_nodes/GXNode.h"
#include "engine/foundation/GXArray.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItem.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "extensions/studio/Armature/animation/GXArmatureAnimation.h"
#include "game/fighters/AttackDummy.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZAutoplay.h"
#include "game/match/KZPeerPauseWatch.h"
#include "game/match/KZPlayLayer.h"
#include "game/match/MatchScreens.h"
#include "game/match/NWChating.h"
#include "game/match/Ready.h"
#include "game/online/MXEntry.h"
#include "game/online/PacketRouter.h"
#include "game/online/PacketTypes.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMonsterInfo.h"
#include "game/shell/KZUserInfo.h"
#include "game/skills/SpecialForce.h"

using namespace gx;

// The start of every round, the serve, the landing prediction, the stage
// tint, the pause and the end of the match.

namespace {

// Compared with gameInfo->m_nGameMode in FinishGame to pick the arcade ending.
const int kModeArcade = 0;
// Action indices into KZMonster::kActionNames, also passed to PlayAnimation.
const int kActionTransform = 18;
const int kActionStun = 13;
const int kActionDown = 17;
// Effect number passed to ShowCustomEffect for the boss's explosions.
const int kBoomEffect = 8;
// One step of the prediction world, so forecast step i lies i / 60 seconds ahead.
const float kFrame = 1.0f / 60.0f;
// The playTime at which a waiting side asks for a rally restart, and the value playTime is set
// back to; after one request, the next comes once playTime has grown by another 2.
const float kReadyWaitLimit = 5.0f;
const float kReadyWaitRetry = 3.0f;
// Seconds between polls of CheckMultiReady.
const float kReadyPollInterval = 0.05f;

// Wraps a no-argument layer method as an action that calls it on layer.
GXCallFunc* call(KZPlayLayer* layer, void (KZPlayLayer::*step)())
{
    return GXCallFunc::create(layer, static_cast<GXCallFuncSelector>(step));
}

GXScheduler* scheduler()
{
    return GXDirector::sharedDirector()->getScheduler();
}

// A fighter plays its transformation while its armature runs the movement of that name.
bool isTransforming(KZMonster* fighter)
{
    // No fighter or no armature counts as not transforming.
    if (!fighter || !fighter->armature) {
        return false;
    }
    extension::GXArmatureAnimation* animation = fighter->armature->getAnimation();
    const std::string& movement = animation->getCurrentMovementID();
    const std::string transform = KZMonster::kActionNames[kActionTransform];
    // True while the current movement's name ends with the transform action's name and has not
    // finished. The size test keeps the unsigned subtraction from wrapping below zero.
    return !animation->isComplete() && movement.size() >= transform.size() &&
           movement.compare(movement.size() - transform.size(), transform.size(), transform) == 0;
}

bool recordingEnabled(KZUserInfo* user)
{
    // Only the value 1 turns recording on; a null user counts as off.
    return user && user->m_nRecording == 1;
}

}  // namespace

void KZPlayLayer::initReady()
{
    ready = Ready::create();
    // At z 16, above the stage overlays at z 13.
    addChild(ready, 16);
}

// The float is the scheduler's time argument and is not read.
void KZPlayLayer::StartMatch(float)
{
    // A rally restart that was on its way when the match ended must not stop
    // the finish on its way too.
    if (finished || m_bFinishStarted) {
        return;
    }
    fightersTouching = false;
    ballSprite->setOpacity(0);
    ballServeState = 0;
    // Slot 1 is reset only when there is an opponent, and the first empty slot ends the loop.
    for (int slot = 0; slot < 2; ++slot) {
        KZMonster* fighter = monsters[slot];
        if (!fighter || (slot == 1 && !hasOpponent)) {
            break;
        }
        fighter->ResetMonster();
        fighter->setPosition(fighter->startPosition);
        // Character 10's special force effects fade out between points.
        if (fighter->character == 10 && specialForces[slot]) {
            specialForces[slot]->FadeOutEffects();
        }
    }
    // Only the first point of a match (both scores 0 and not yet playing) or a tutorial starts
    // recording, the ready countdown and the match music. The music plays at volume 0.17, or is
    // paused when music is off.
    if ((gameInfo->m_nScore[0] == 0 && gameInfo->m_nScore[1] == 0 && !gameInfo->m_bPlaying) || IsTutorialPlay()) {
        StartRecord();
        if (ready) {
            ready->Start();
        }
        HC::PlayMusic("CM_PlayFull.mp3", true);
        if (g_musicOn) {
            gxaudio::AudioEngine::sharedEngine()->setBackgroundMusicVolume(0.17f);
        } else {
            HC::PauseMusic();
        }
    }
    if (shadowSprites[2]) {
        shadowSprites[2]->setOpacity(0);
    }
    gameInfo->m_bSkillTime = false;
    specialRequestState = 0;
    padPhase = 2;

    // Parked off screen and hidden at (1440, 960), with the physics body moved along, so the old
    // ball touches nothing before the serve.
    ballSprite->setPosition(GXPoint(960 * 1.5f, 640 * 1.5f));
    ballSprite->setRotation(0);
    ballSprite->setOpacity(0);
    B2BodyFollowSprite(ballSprite, ballBody, GXPoint(0.5f, 0.5f));

    ++m_uMoves;
    leftTapTimer = 1.0f;
    rightTapTimer = 1.0f;
    networkStartCounter = 0;
    ballSprite->stopAllActions();
    ballSprite->setColor(_gxColor3B{255, 255, 255});
    // Stops the layer's own actions, including queued serves and sounds from the last point, and
    // puts the layer back at the origin.
    stopAllActions();
    setPosition(GXPoint(0, 0));
    // Undoes a changed time scale, such as the 0.2 that FinishGame sets.
    scheduler()->setTimeScale(1.0f);

    pointDecided = false;
    m_bRallyPointGiven = false;
    m_bPeerStunDue = false;
    floorTouched = false;
    for (bool& touched : wallTouched) {
        touched = false;
    }
    frameCounter = 100;
    aimStart.Set(0, 0);
    predictionTimer = 0;

    // Solo practice sub-mode 1 starts playing without a serve; other sub-modes let practiceObjectB
    // follow. Both pick the next defence shooter.
    if (soloPractice) {
        if (gameInfo->m_nSubMode == 1) {
            gameInfo->m_bPlaying = true;
            ballSprite->setOpacity(0);
        } else if (practiceObjectB) {
            practiceObjectB->m_bFollow = true;
        }
        NextDefenceShooter();
    }
    // Sub-mode 1 gets no serve in any mode.
    if (gameInfo->m_nSubMode != 1) {
        ServeBall();
    }
    PublishControls();
    // Fighters that are not stunned lose all locks, and each fighter's mark is hidden; the first
    // empty slot ends the loop.
    for (KZMonster* fighter : monsters) {
        if (!fighter) {
            break;
        }
        if (fighter->stunTimer <= 0) {
            fighter->ClearAllLock();
        }
        fighter->HideMyMark(true);
    }
}

void KZPlayLayer::ServeBall()
{
    // Tries again every 0.05 s until the go signal has been shown.
    if (!gameInfo->m_bGoShown) {
        runAction(GXSequence::create(GXDelayTime::create(0.05f), call(this, &KZPlayLayer::ServeBall), nullptr));
        return;
    }
    if (!soloPractice) {
        KZMonster* own = GetMonster(0);
        KZMonster* other = own ? own->opponent : nullptr;
        const int scores[2] = {gameInfo->m_nScore[0], gameInfo->m_nScore[1]};
        for (int i = 0; i < 2; ++i) {
            KZMonster* fighter = i == 0 ? own : other;
            // Character 9 turns into its heavier form once, when two points behind.
            if (fighter && fighter->character == 9 && scores[i] <= scores[1 - i] - 2 && !isTransforming(fighter) &&
                fighter->statRecord && !fighter->statRecord->m_bTransformed) {
                // Example: at 3 to 5 the side on 3 is two behind, so it transforms, with the stage
                // dimmed to 70 and a warning shown.
                fighter->PlayAnimation(kActionTransform, 0);
                MakeStageTint(70);
                if (ready) {
                    ready->ShowWarning();
                }
            }
        }
        // While either fighter transforms, the serve waits and checks again every 0.2 s.
        if (isTransforming(own) || isTransforming(other)) {
            runAction(GXSequence::create(GXDelayTime::create(0.2f), call(this, &KZPlayLayer::ServeBall), nullptr));
            return;
        }
    }
    // Back to full brightness once nobody is transforming.
    MakeStageTint(255);
    // 20 pixels below the top of the 640-high screen, less the ball's height: a 60-high ball goes
    // to y 560.
    const float y = 640 - ballSprite->getContentSize().height - 20;
    const bool firstServe = gameInfo->m_nScore[0] == 0 && gameInfo->m_nScore[1] == 0;
    if (firstServe) {
        ballSprite->setPosition(GXPoint(480, y));
    } else {
        KZMonster* server = nullptr;
        for (KZMonster* fighter : monsters) {
            // The server is the fighter whose positionFlag equals the opposite of ballLandedRight.
            // With two matches the last one wins, and with none the ball goes to the middle.
            if (fighter && fighter->positionFlag == !ballLandedRight) {
                server = fighter;
            }
        }
        if (server) {
            float x = server->getPositionX();
            // An x on or beyond the court's edges (0 or 960) falls back to the server's start x.
            if (x <= 0 || x >= 960) {
                x = server->startPosition.x;
            }
            // Shifted 17 pixels toward the middle of the court.
            ballSprite->setPosition(GXPoint(x > 480 ? x - 17 : x + 17, y));
        } else {
            ballSprite->setPosition(GXPoint(480, y));
        }
    }
    ballInPlay = 0;
    B2BodyFollowSprite(ballSprite, ballBody, GXPoint(0.5f, 0.5f));
    // After the first point, a network serve waits for the peer: the ball bobs 50 pixels without
    // end while this side sends Ready and polls.
    if (gameInfo->m_nNetworkGame != 0 && !firstServe) {
        ballSprite->runAction(GXFadeIn::create(0.5f));
        ballSprite->runAction(GXRepeatForever::create(
            GXSequence::create(GXEaseSineInOut::create(GXMoveBy::create(0.5f, GXPoint(0, 50))),
                               GXEaseSineInOut::create(GXMoveBy::create(0.5f, GXPoint(0, -50))), nullptr)));
        gameInfo->m_bReady[0] = true;
        SendNetworkData(PacketType::Ready);
        SendNetworkData(PacketType::Walk);
        playTime = 0;
        m_fPeerReadyWait = 0;
        CheckMultiReady();
        return;
    }
    // Otherwise the ball fades in while it rises 50, falls 50 and rises 20, 1.2 s in all, then is
    // released.
    ballSprite->runAction(GXSequence::create(
        GXSpawn::create(GXFadeIn::create(0.5f),
                        GXSequence::create(GXEaseSineInOut::create(GXMoveBy::create(0.5f, GXPoint(0, 50))),
                                           GXEaseSineInOut::create(GXMoveBy::create(0.5f, GXPoint(0, -50))),
                                           GXEaseSineInOut::create(GXMoveBy::create(0.2f, GXPoint(0, 20))), nullptr),
                        nullptr),
        call(this, &KZPlayLayer::ReleaseServeBall), nullptr));
}

void KZPlayLayer::CheckMultiReady(float dt)
{
    const auto poll = static_cast<GXScheduleSelector>(&KZPlayLayer::CheckMultiReady);
    // The end can reach this side while it waits for the peer: stopping the
    // layer's actions for a serve would stop the finish layer on its way.
    if (m_bFinishStarted) {
        unschedule(poll);
        return;
    }
    // Once both sides are ready, the layer's actions and the bob stop, and the ball rises for 0.1
    // s to the top before release.
    if (gameInfo->IsMultiReady()) {
        unschedule(poll);
        stopAllActions();
        setPosition(GXPoint(0, 0));
        ballSprite->stopAllActions();
        ballSprite->setOpacity(255);
        // Uses the window height here, where ServeBall uses 640.
        const float top = gameInfo->m_obWinSize.height - ballSprite->getContentSize().height - 20;
        ballSprite->runAction(
            GXSequence::create(GXEaseSineIn::create(GXMoveTo::create(0.1f, GXPoint(ballSprite->getPositionX(), top))),
                               call(this, &KZPlayLayer::ReleaseServeBall), nullptr));
        return;
    }
    if (PeerReadyOverdue(dt)) {
        unschedule(poll);
        return;
    }
    // One side waits on the other past the first point: both restart the rally.
    if (playTime >= kReadyWaitLimit && (gameInfo->m_nScore[0] != 0 || gameInfo->m_nScore[1] != 0)) {
        playTime = kReadyWaitRetry;
        SendGameStatus(15, 0);
    }
    // A timer that repeats: one set again from its own call would end with that call.
    ScheduleMatchTimer(poll, kReadyPollInterval, kGXRepeatForever, 0.0f);
}

bool KZPlayLayer::PeerReadyOverdue(float dt)
{
    // An honest peer says it is ready within seconds of the rally's start
    // (after 5 s this side asks it to restart the rally, and the link gives
    // up a peer that answers nothing in 9 s). One that never does held the
    // game for ever: before the first serve and in a sudden death no clock
    // runs. A serve waits for it no longer than its pauses may hold a match.
    m_fPeerReadyWait += dt;
    // A closed connection is not counted as overdue here; otherwise the wait lasts up to
    // KZPeerPauseWatch::Limit() seconds.
    if (m_bConnectionClosed || m_fPeerReadyWait < KZPeerPauseWatch::Limit()) {
        return false;
    }
    gx::gxLog("The peer has not said it is ready to serve in %.0f s: the match ends as if it had left",
              static_cast<double>(m_fPeerReadyWait));
    // The match then ends the way it does when the peer leaves.
    ProcessPeerLeft();
    return true;
}

void KZPlayLayer::ReleaseServeBall()
{
    if (m_bFinishStarted) {
        return;
    }
    ++m_uMoves;
    gameInfo->m_bPlaying = true;
    gameInfo->m_bRallyOver = false;
    // Both sides' ready and info-exchanged flags are cleared, so the next serve's handshake starts
    // over.
    gameInfo->m_bReady[0] = gameInfo->m_bReady[1] = false;
    gameInfo->m_bInfoExchanged[0] = gameInfo->m_bInfoExchanged[1] = false;
    ballInPlay = 1;
    StopBall();
    // Up and to the left; the x sign is flipped for a serve to the right.
    b2Vec2 impulse(-50, 50);
    const bool firstServe = gameInfo->m_nScore[0] == 0 && gameInfo->m_nScore[1] == 0;
    if (soloPractice) {
        ballBody->ApplyLinearImpulse(impulse, ballBody->GetWorldCenter(), true);
    } else if (firstServe) {
        // The first serve goes to the weaker fighter, to the left on a tie.
        if (monsters[0] && monsters[1] && monsters[1]->totalStat < monsters[0]->totalStat) {
            // For example, a right fighter with totalStat 80 against a left one with 90 gets the
            // ball served to its side.
            impulse.x = -impulse.x;
        }
        ballBody->ApplyLinearImpulse(impulse, ballBody->GetWorldCenter(), true);
    } else {
        // Later serves get no impulse: the stopped ball falls from its place above the server.
        StopBall();
    }
    // The forecast runs after the ball's velocity is set, so it follows the serve just made.
    ResetWorldBodies();
    SendNetworkData(PacketType::Ready);
}

void KZPlayLayer::ResetWorldBodies()
{
    // A network match has no computer to tell where the ball lands, unless
    // the computer plays this side (an autoplayed network run): without the
    // forecast its fighter chased a landing that was never made, at the
    // court's left edge, and the left-hand side lost nearly every point.
    const bool forecastNeeded = gameInfo->m_nNetworkGame == 0 || gameInfo->m_bAutoplay;
    if (!forecastNeeded || !hasOpponent) {
        return;
    }
    ballForecast.apexCountdown = 0;
    ballForecast.predictedApex = GXPoint(0, 0);
    if (!predictionWorld) {
        gxLogDetail("WORLD IS NIL");
        return;
    }
    // Gravity is -33 while forecasting and is set to 5 once the forecast is done.
    predictionWorld->SetGravity(b2Vec2(0, -33));
    // Copies the real ball's position, angle and speeds into the prediction ball.
    predictionBallBody->SetTransform(ballBody->GetPosition(), ballBody->GetAngle());
    predictionBallBody->SetLinearVelocity(ballBody->GetLinearVelocity());
    predictionBallBody->SetAngularVelocity(ballBody->GetAngularVelocity());
    // The landing height is 75 pixels plus half of fighter 1's height: a 150-high fighter gives
    // 150.
    const float landingHeight = 75 + (monsters[1] ? monsters[1]->getContentSize().height / 2 : 0);
    float previousY = predictionBallBody->GetPosition().y * kPixelsPerMetre;
    // Up to 180 steps of 1/60 s, three seconds ahead, with 4 velocity and 4 position iterations
    // each.
    for (int i = 0; i < 180; ++i) {
        predictionWorld->Step(kFrame, 4, 4);
        const b2Vec2 at = predictionBallBody->GetPosition();
        const GXPoint point(at.x * kPixelsPerMetre, at.y * kPixelsPerMetre);
        // The highest point wins, and on equal heights the later one.
        if (point.y >= ballForecast.predictedApex.y) {
            ballForecast.predictedApex = point;
            ballForecast.apexCountdown = i / 60.0f;
        }
        // The landing is the first step at or below landingHeight while falling, so a ball rising
        // from low does not count. If none comes, step 179, about 2.98 s, is used.
        if ((point.y <= landingHeight && point.y < previousY) || i == 179) {
            ballForecast.predictedLanding = point;
            ballForecast.predictedLandingTime = ballForecast.landingCountdown = i / 60.0f;
            break;
        }
        previousY = point.y;
    }
    if (!soloPractice) {
        for (KZMonster* fighter : monsters) {
            if (fighter) {
                // Cleared on every fighter after a forecast outside solo practice.
                fighter->aiArrived = false;
            }
        }
    }
    touchDots[0]->setPosition(ballForecast.predictedLanding);
    touchDots[1]->setPosition(ballForecast.predictedApex);
    predictionWorld->SetGravity(b2Vec2(0, 5));
    predictionTimer = 0;

    KZMonster* own = GetMonster(0);
    const float landingX = ballForecast.predictedLanding.x;
    // Markers show only when the landing falls in this side's area in a live offline rally outside
    // the tutorial.
    if (own && own->IsInMyArea(landingX) && !gameInfo->m_bRallyOver && gameInfo->m_nNetworkGame == 0 &&
        !IsTutorialPlay()) {
        if (soloPractice || !own->opponent) {
            return;
        }
        // A special state on the opponent hides both markers at once.
        if (own->opponent->specialState != 0) {
            anchorMarker->setOpacity(0);
            anchorMarker->setVisible(false);
            landingMarker->setVisible(false);
            return;
        }
        // Opacity 1 marks the fade in as begun, so a later forecast moves the marker without
        // starting the fade again.
        if (anchorMarker->getOpacity() == 0) {
            anchorMarker->setVisible(true);
            anchorMarker->setOpacity(1);
            anchorMarker->runAction(GXFadeTo::create(0.1f, 255));
        }
        anchorMarker->setPosition(GXPoint(landingX, g_groundHeight + anchorMarker->getContentSize().height));
        landingMarker->setPosition(GXPoint(landingX, g_groundHeight + landingMarker->getContentSize().height / 1.57f));
        landingMarker->setVisible(true);
        return;
    }
    // Any other case fades the anchor marker out and hides the landing marker.
    anchorMarker->runAction(GXFadeTo::create(0.1f, 0));
    landingMarker->setVisible(false);
}

void KZPlayLayer::MakeStageTint(int value)
{
    // Values above 255 wrap in the cast; callers here pass 70 to dim and 255 to restore.
    const GLubyte v = static_cast<GLubyte>(value);
    auto tint = [v]() { return GXEaseSineOut::create(GXTintTo::create(0.3f, v, v, v)); };
    // The loop stops at the first empty A slot and skips nodes with running actions. Pieces that
    // animate, such as stage 4's arm and machine and stage 3's pond, are tinted below regardless.
    for (GXNode* node : stageNodesA) {
        if (!node) {
            break;
        }
        if (node->numberOfRunningActions() == 0) {
            node->runAction(tint());
        }
    }
    auto tintNode = [&tint](GXNode* node) {
        if (node) {
            node->runAction(tint());
        }
    };
    if (stageIndex == 4) {
        tintNode(stageNodesA[5]);
        tintNode(stageNodesA[6]);
    } else if (stageIndex == 3) {
        for (int twice = 0; twice < 2; ++twice) {
            tintNode(stageNodesA[5]);
            tintNode(stageNodesA[6]);
        }
    } else if (stageIndex == 2) {
        tintNode(stageNodesB[2]);
        tintNode(stageNodesB[3]);
    }
    // The net is tinted on every stage.
    tintNode(netSprite);
}

void KZPlayLayer::AfterStep() {}

void KZPlayLayer::PauseButtonPressed(GXObject*)
{
    // A second press while the panel is up does nothing.
    if (pauseShown) {
        return;
    }
    // Without a panel nothing could resume the match: it plays on.
    MatchScreens* screens = MatchScreens::For("the pause panel");
    if (!screens) {
        return;
    }
    // The peer's match stops with this one: say why on this side too.
    if (gameInfo->m_nNetworkGame != 0) {
        screens->ShowTopMessage(11);
    }
    PauseResumeChildren(this, false, false);
    screens->ShowPause(this);
    pauseShown = true;
    ++pauseCount;
    PlaySound("ButtonSub.mp3");
}

bool KZPlayLayer::IsPauseButtonAt(const GXPoint& world)
{
    GXArray* items = pauseMenu ? pauseMenu->getChildren() : nullptr;
    if (!items || items->count() == 0 || !pauseMenu->isVisible()) {
        return false;
    }
    auto* item = static_cast<GXMenuItem*>(items->objectAtIndex(0));
    GXRect box = item->rect();
    // The point is tested in the item's own space, where its box starts at zero.
    box.origin = GXPointZero;
    return box.containsPoint(item->convertToNodeSpace(world));
}

void KZPlayLayer::PauseResumeChildren(GXNode* node, bool resume, bool immediate)
{
    // Whoever resumes (the pause overlay, the guide), a pause of either side
    // of the connection still holds the match; the last resume of those
    // resumes it.
    if (resume && node == this && IsHeldByConnection()) {
        gxLog("The match stays paused: a pause of the connection holds it");
        return;
    }
    setTouchEnabled(false);
    // Any countdown under way is cancelled and hidden before pausing or resuming.
    for (GXSprite* sprite : startSprites) {
        if (sprite) {
            sprite->stopAllActions();
            sprite->setVisible(false);
            sprite->setOpacity(0);
        }
    }
    // A resume during a live rally outside the tutorial waits for the countdown; LazyResume's last
    // step calls back here with immediate set.
    if (resume && !immediate && !gameInfo->m_bRallyOver && !IsTutorialPlay()) {
        LazyResume(false);
        return;
    }
    PauseResumeTree(node, resume);
}

void KZPlayLayer::PauseResumeTree(GXNode* node, bool resume)
{
    if (resume) {
        setTouchEnabled(true);
        pauseCount = 0;
    }
    if (node == this) {
        m_bTreePaused = !resume;
        if (resume) {
            ResumeRecord();
        } else {
            PauseRecord();
        }
    }
    MatchScreens* screens = MatchScreens::Plugged();
    if (GXArray* children = node->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            auto* child = static_cast<GXNode*>(children->objectAtIndex(i));
            // Children that the match screens report as running while paused are left alone, along
            // with their subtrees.
            if (screens && screens->RunsWhilePaused(this, child)) {
                continue;
            }
            if (resume) {
                child->resumeSchedulerAndActions();
            } else {
                child->pauseSchedulerAndActions();
            }
            // Recurses only into children that have children of their own.
            if (child->getChildrenCount() > 0) {
                PauseResumeTree(child, resume);
            }
        }
    }
    // The node itself is handled last, after its whole subtree.
    if (resume) {
        node->resumeSchedulerAndActions();
    } else {
        node->pauseSchedulerAndActions();
    }
}

void KZPlayLayer::LazyResume(bool showOnly)
{
    for (int i = 0; i < 4; ++i) {
        GXSprite* sprite = startSprites[i];
        if (!sprite) {
            continue;
        }
        sprite->stopAllActions();
        // The countdown runs while the rest of the match stands paused.
        sprite->resumeSchedulerAndActions();
        sprite->setVisible(true);
        sprite->setOpacity(0);
        sprite->setColor(_gxColor3B{255, 255, 255});
        GXFiniteTimeAction* action = nullptr;
        // Sprites 0 to 2 flash, darken to black and shrink from 1.7 to 0 over 0.47 s; sprite 3
        // flashes while growing from 0 to 1.77.
        if (i < 3) {
            sprite->setScale(1.7f);
            action = GXSpawn::create(
                GXSequence::create(GXFadeTo::create(0.05f, 255), GXDelayTime::create(0.1f),
                                   GXSpawn::create(GXFadeTo::create(0.1f, 0), GXTintTo::create(0.1f, 0, 0, 0), nullptr),
                                   nullptr),
                GXEaseIn::create(GXScaleTo::create(0.47f, 0), 2.0f), nullptr);
        } else {
            sprite->setScale(0);
            action = GXSpawn::create(GXSequence::create(GXFadeTo::create(0.05f, 255), GXDelayTime::create(0.1f),
                                                        GXFadeTo::create(0.1f, 0), nullptr),
                                     GXEaseOut::create(GXScaleTo::create(0.2f, 1.77f), 3.0f), nullptr);
        }
        GXArray* steps = GXArray::create();
        // Starts at 0, 0.47, 0.94 and 1.41 s, each as the one before finishes shrinking. The match
        // resumes at 1.66 s, when sprite 3's 0.25 s flash ends.
        steps->addObject(GXDelayTime::create(0.47f * i));
        steps->addObject(action);
        // showOnly plays the countdown without resuming.
        if (i == 3 && !showOnly) {
            steps->addObject(call(this, &KZPlayLayer::LazyResumeAction));
        }
        steps->addObject(
            GXCallFuncO::create(this, static_cast<GXCallFuncOSelector>(&KZPlayLayer::UnvisibleSprite), sprite));
        sprite->runAction(GXSequence::create(steps));
    }
}

void KZPlayLayer::LazyResumeAction()
{
    PauseResumeChildren(this, true, true);
}

void KZPlayLayer::StartRecord()
{
    // Only offline, outside the tutorial and with recording on; any earlier recording is stopped
    // before a new one starts.
    if (recordingEnabled(userInfo) && gameInfo->m_nNetworkGame == 0 && !IsTutorialPlay()) {
        recordingStarted = true;
        MXEntry::stopRecord();
        MXEntry::startRecord();
    }
}

void KZPlayLayer::PauseRecord()
{
    if (recordingEnabled(userInfo) && gameInfo->m_nNetworkGame == 0 && !IsTutorialPlay()) {
        MXEntry::pauseRecord();
    }
}

void KZPlayLayer::ResumeRecord()
{
    if (recordingEnabled(userInfo) && gameInfo->m_nNetworkGame == 0 && !IsTutorialPlay()) {
        MXEntry::resumeRecord();
    }
}

void KZPlayLayer::StopRecord()
{
    // Also stops a recording this layer started, even when the setting is now off.
    if (((recordingEnabled(userInfo) && gameInfo->m_nNetworkGame == 0) || recordingStarted) && !IsTutorialPlay()) {
        MXEntry::stopRecord();
    }
}

void PlayLastRecording()
{
    MXEntry::playLast();
}

void KZPlayLayer::FinishGame()
{
    // A repeated end (a second end packet, say) must not finish twice, or a
    // win would be paid and counted twice.
    if (m_bFinishStarted) {
        gxLogDetail("The match has already ended");
        return;
    }
    m_bFinishStarted = true;
    // The end has come: nothing of the peer's is awaited any more.
    AwaitPeerEnd(false);
    // The serve poll stops, so it cannot release a ball during the finish.
    unschedule(static_cast<GXScheduleSelector>(&KZPlayLayer::CheckMultiReady));
    // Only the side at position 1 sends the end packet.
    if (gameInfo->m_nPosition == 1) {
        SendNetworkData(PacketType::MatchEnd);
    }
    if (chat) {
        chat->UpdateMessageList(14);
    }
    setTouchEnabled(false);
    suddenDeath = false;
    // Cancels serves and sounds still queued on the layer.
    stopAllActions();
    bool bossEnding = false;
    // In arcade mode, a character 9 in slot 1 that ends behind gets the boss ending; any other
    // arcade end slows time to 0.2.
    if (gameInfo->m_nGameMode == kModeArcade) {
        bossEnding = monsters[1] && monsters[1]->character == 9 && gameInfo->m_nScore[1] < gameInfo->m_nScore[0];
        if (!bossEnding) {
            scheduler()->setTimeScale(0.2f);
        }
    }
    // The delay is 0.7 s normally and 3 s for the boss ending, so the stun and fall play first. It
    // becomes 0.3 s whenever the time scale is not 1, as after the arcade slow-down.
    float delay = 0.7f;
    if (bossEnding) {
        ballInPlay = 0;
        ballSprite->stopAllActions();
        // The ball comes back, fully lit and at scale 1, to (480, 480) over 2 s; FinishBall then
        // keeps it moving.
        ballSprite->runAction(GXSequence::create(
            GXSpawn::create(GXFadeTo::create(0.2f, 255), GXTintTo::create(0.2f, 255, 255, 255),
                            GXScaleTo::create(0.2f, 1.0f),
                            GXEaseSineInOut::create(GXMoveTo::create(2.0f, GXPoint(480, 480))), nullptr),
            call(this, &KZPlayLayer::FinishBall), nullptr));
        delay = 3.0f;
    }
    if (scheduler()->getTimeScale() != 1.0f) {
        delay = 0.3f;
    }
    if (bossEnding) {
        runAction(GXSequence::create(call(this, &KZPlayLayer::ArcadeBossEnding), GXDelayTime::create(delay),
                                     call(this, &KZPlayLayer::ShowFinishLayer), nullptr));
    } else {
        runAction(GXSequence::create(GXDelayTime::create(delay), call(this, &KZPlayLayer::ShowFinishLayer), nullptr));
    }
    CaptureScreenshot();
}

void KZPlayLayer::FinishBall()
{
    // Bobs 27 pixels in 3.4 s cycles while turning 37 degrees every 1.7 s.
    ballSprite->runAction(GXRepeatForever::create(
        GXSequence::create(GXEaseSineInOut::create(GXMoveBy::create(1.7f, GXPoint(0, 27))),
                           GXEaseSineInOut::create(GXMoveBy::create(1.7f, GXPoint(0, -27))), nullptr)));
    ballSprite->runAction(GXRepeatForever::create(GXRotateBy::create(1.7f, 37)));
}

void KZPlayLayer::ArcadeBossEnding()
{
    // The stun comes at once and the down animation 2 s later.
    runAction(GXSequence::create(call(this, &KZPlayLayer::ArcadeBossStun), GXDelayTime::create(2.0f),
                                 call(this, &KZPlayLayer::ArcadeBossDown), nullptr));
}

void KZPlayLayer::ArcadeBossStun()
{
    KZMonster* boss = GetMonster(2);
    if (!boss) {
        return;
    }
    // The boss's actions, effects, updates and armature animation all stop before the stun plays.
    boss->stopAllActions();
    boss->ClearAllStatAndEffect();
    boss->unscheduleUpdate();
    if (boss->armature) {
        boss->armature->getAnimation()->stop();
    }
    boss->PlayAnimation(kActionStun, 1);
    // Falls to its start height over 1 s.
    boss->runAction(
        GXEaseIn::create(GXMoveTo::create(1.0f, GXPoint(boss->getPositionX(), boss->startPosition.y)), 2.0f));
    boss->SetLockType(KZMonster::kAllLocks, true);
    // Fifteen explosions 0.137 s apart: the last comes at 1.918 s, just before the down animation
    // at 2 s.
    for (int i = 0; i < 15; ++i) {
        runAction(
            GXSequence::create(GXDelayTime::create(0.137f * i), call(this, &KZPlayLayer::ArcadeBossBoom), nullptr));
    }
}

void KZPlayLayer::ArcadeBossBoom()
{
    KZMonster* boss = GetMonster(2);
    if (!boss) {
        return;
    }
    // -90 to 89 pixels around the boss on each axis.
    const float dx = static_cast<float>(gxRandomInt() % 180) - 90;
    const float dy = static_cast<float>(gxRandomInt() % 180) - 90;
    ShowCustomEffect(GXPoint(boss->getPositionX() + dx, boss->getPositionY() + dy), kBoomEffect, false, nullptr);
}

void KZPlayLayer::ArcadeBossDown()
{
    if (KZMonster* boss = GetMonster(2)) {
        boss->PlayAnimation(kActionDown, 0);
    }
}

void KZPlayLayer::ShowFinishLayer()
{
    if (m_bFinishShown) {
        gxLogDetail("The finish layer is already up");
        return;
    }
    m_bFinishShown = true;
    // Restores normal time after the slowed end.
    scheduler()->setTimeScale(1.0f);
    StopRecord();
    unscheduleUpdate();
    HideControls();
    if (MatchScreens* screens = MatchScreens::For("the finish panel")) {
        screens->ShowFinish(this);
    }
    // Tells autoplay that the finish layer is up.
    KZAutoplay::FinishLayerShown();
}
