/*
 * Runs the solo practice courses inside the match layer. initSoloPractice builds the defence
 * course for sub mode 1, which has three cannons and an aim marker, or hands off to the attack
 * course for sub mode 2. Each point goes through ScorePracticePoint, which ends the rally and sets
 * shooterStepPending. NextDefenceShooter consumes that flag once the go signal has shown, reveals
 * more cannons as the score grows, and then calls ChooseShooter. From there MoveShooter slides a
 * cannon, AimShooter searches for an aim point and turns the barrel, and FireShooter launches the
 * ball with the impulse GetShootImpulse derives from the marker.
 */
#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/DefenceShooter.h"
#include "game/fighters/JippyGo.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUtils.h"

// The solo practice courses as the match runs them: the defence course's
// cannons that shoot the ball into the player's half, and the points both
// courses count.

using gx::GXPoint;

namespace {

// Stops a cannon can slide to, picked at random by MoveShooter: x values serve the floor and
// ceiling cannons (indices 0 and 2), y values serve the wall cannon (index 1).
const float kStopsX[4] = {660, 726, 793, 860};
const float kStopsY[5] = {220, 307, 395, 482, 570};
// Barrel rotation added to the aim angle, by cannon index.
const float kBarrelBase[3] = {-90, 0, -90};
// AimShooter falls back to a fixed point after 31 failed trajectories, because the attempt count
// is checked only after it has been raised.
const int kAimAttempts = 30;

// The practice score is player 0's score; it sets how many cannons show, when the decoy moves
// start and how hard the shot is.
int courseScore(KZGameInfo* info)
{
    return info->m_nScore[0];
}

// A random aim point: across the net for most shots, against the right
// wall's top now and then for the floor cannon.
GXPoint aimPoint(int shooter, int lowest, int range)
{
    // Aim x is the net at 480 and y is lowest plus 0..range-1, so AimShooter's first pick lies in
    // 330..689 and its retries in 300..639.
    GXPoint target(480, static_cast<float>(lowest + static_cast<int>(gx::gxRandomInt() % range)));
    if (shooter == 0 && (gx::gxRandomInt() & 3) == 0) {
        target = GXPoint(960, static_cast<float>(330 + gx::gxRandomInt() % 100));
    }
    return target;
}

}  // namespace

void KZPlayLayer::initSoloPractice()
{
    if (gameInfo->m_nSubMode == 1) {
        initDefenceCourse();
    } else if (gameInfo->m_nSubMode == 2) {
        initAttackCourse();
    }
}

void KZPlayLayer::initDefenceCourse()
{
    for (int i = 0; i < 3; ++i) {
        DefenceShooter* shooter = DefenceShooter::create();
        if (!shooter) {
            m_bImageMissing = true;
            return;
        }
        shooter->setAnchorPoint(GXPoint(0.5f, 0.0f));
        const float h = shooter->getContentSize().height;
        // Index 0 sits low on the floor, index 2 is the same cannon mirrored onto the ceiling by
        // the negative y scale, and index 1 hangs on the right wall turned -90 degrees.
        if (i == 0) {
            shooter->setPosition(GXPoint(660, 65 + h / 2));
            shooter->m_pCannonSprite->setRotation(-45.0f);
        } else if (i == 2) {
            shooter->setPosition(GXPoint(660, 640 - h / 2));
            shooter->setScaleY(-1.0f);
            shooter->m_pCannonSprite->setRotation(-45.0f);
        } else {
            shooter->setPosition(GXPoint(960 - h / 2, 395));
            shooter->setRotation(-90.0f);
        }
        addChild(shooter, 9);
        shooter->HideMe();
        // Cannons start hidden; NextDefenceShooter reveals them one at a time.
        defenceShooters[i] = shooter;
    }
    // The dot is the aim marker: GetShootImpulse reads its position as the shot's target.
    practiceNode = LoadSprite("Dot.png");
    if (!practiceNode) {
        return;
    }
    practiceNode->setPosition(GXPoint(480, 320 + ballSprite->getContentSize().height));
    practiceNode->setVisible(false);
    addChild(practiceNode, 9);
}

void KZPlayLayer::NextDefenceShooter()
{
    // Polls every 0.2 s until the go signal has shown, so no shot starts before the rally may
    // begin.
    if (!gameInfo->m_bGoShown) {
        runAction(gx::GXSequence::create(
            gx::GXDelayTime::create(0.2f),
            gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZPlayLayer::NextDefenceShooter)),
            nullptr));
        return;
    }
    // Only a point scored since the last step moves the course on, since ScorePracticePoint sets
    // the flag; a repeated call does nothing.
    if (!shooterStepPending) {
        return;
    }
    shooterStepPending = false;
    gameInfo->m_bRallyOver = false;
    if (gameInfo->m_nSubMode == 2) {
        NextTargetMove();
        return;
    }
    // defenceShooters[2] is set only when initDefenceCourse created all three cannons.
    if (gameInfo->m_nSubMode != 1 || !defenceShooters[2]) {
        return;
    }
    const int shown = static_cast<int>(std::count_if(std::begin(defenceShooters), std::end(defenceShooters),
                                                     [](DefenceShooter* s) { return s && s->m_bShown; }));
    // A score of 0-9 wants one cannon, 10-19 wants two, and 20 or more wants three; while fewer
    // are shown, the next one appears and is chosen a second later.
    const int wanted = std::min(courseScore(gameInfo) / 10 + 1, 3);
    if (shown >= wanted) {
        ChooseShooter(nullptr);
        return;
    }
    DefenceShooter* next = defenceShooters[wanted - 1];
    next->ShowMe();
    runAction(gx::GXSequence::create(
        gx::GXDelayTime::create(1.0f),
        gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&KZPlayLayer::ChooseShooter), next),
        nullptr));
}

void KZPlayLayer::ChooseShooter(gx::GXObject* chosen)
{
    followFlag = 0;
    // A cannon passed in is used as it is; otherwise index 0 fires while fewer than two are shown,
    // else a random index below the shown count.
    int k = -1;
    for (int i = 0; i < 3; ++i) {
        if (chosen && defenceShooters[i] == chosen) {
            k = i;
        }
    }
    if (k < 0) {
        const int shown = static_cast<int>(std::count_if(std::begin(defenceShooters), std::end(defenceShooters),
                                                         [](DefenceShooter* s) { return s && s->m_bShown; }));
        k = shown < 2 ? 0 : static_cast<int>(gx::gxRandomInt() % static_cast<unsigned>(shown));
    }
    defenceShooters[k]->m_bArmed = true;
    MoveShooter(k);
    const int score = courseScore(gameInfo);
    // With a score of 15, the cannons at indices 0 and 1 move besides the firing one, and with 30
    // all three do; they aim but never fire, as only the armed one does.
    for (int j = 0; j < 3; ++j) {
        // From 15 on, the other cannons move and aim too, to mislead.
        if (j != k && defenceShooters[j]->m_bShown && score > 14 && j <= score / 15.0f) {
            MoveShooter(j);
        }
    }
}

void KZPlayLayer::MoveShooter(int index)
{
    DefenceShooter* shooter = defenceShooters[index];
    const GXPoint from = shooter->getPosition();
    GXPoint to = from;
    // The wall cannon moves along y and the others along x; the loop draws again until the stop
    // differs from the current one, so each call really moves the cannon.
    if (index == 1) {
        while (to.y == from.y) {
            to.y = kStopsY[gx::gxRandomInt() % 5];
        }
    } else {
        while (to.x == from.x) {
            to.x = kStopsX[gx::gxRandomInt() & 3];
        }
    }
    // The signed travel drives the wheel at two degrees per point, so a 67-point slide spins it
    // 134 degrees.
    const float travel = index == 1 ? to.y - from.y : to.x - from.x;
    shooter->runAction(gx::GXSequence::create(
        gx::GXEaseInOut::create(gx::GXMoveTo::create(1.0f, to), 2.0f),
        gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&KZPlayLayer::AimShooter), shooter),
        nullptr));
    shooter->m_oLastSoundPos = from;
    shooter->m_bMoveSound = true;
    shooter->m_pWheelSprite->runAction(gx::GXEaseInOut::create(gx::GXRotateBy::create(1.0f, 2.0f * travel), 2.0f));
}

void KZPlayLayer::AimShooter(gx::GXObject* object)
{
    auto* shooter = dynamic_cast<DefenceShooter*>(object);
    if (!shooter || !practiceNode) {
        return;
    }
    // Only the pass whose index matches this cannon does any work; that index picks the aim range,
    // the fallback point and the barrel base.
    for (int p = 0; p < 3; ++p) {
        GXPoint target = aimPoint(p, 330, 360);
        if (defenceShooters[p] != shooter) {
            continue;
        }
        const GXPoint muzzle = shooter->GetShootingPosition();
        // The armed cannon puts the ball at its muzzle first, because GetShootImpulse measures
        // from the ball's position.
        if (shooter->m_bArmed) {
            ballSprite->setPosition(muzzle);
            B2BodyFollowSprite(ballSprite, ballBody, GXPoint(0.5f, 0.5f));
            PlaySound("CF_AFAngle.mp3");
            practiceNode->setPosition(target);
            // Search for an aim point from which the ball lands in the player's half.
            for (int attempt = 0;;) {
                const b2Vec2 impulse = GetShootImpulse();
                gx::gxLogDetail("TRAJECTORY CALC : %d %f/%f", attempt, impulse.x, impulse.y);
                ++attempt;
                if (IsShotLandingLeft(impulse)) {
                    break;
                }
                target = aimPoint(p, 300, 340);
                practiceNode->setPosition(target);
                // After 31 misses, the marker goes to a fixed point for this cannon and the shot
                // is fired without a landing check.
                if (attempt > kAimAttempts) {
                    gx::gxLogDetail("IS TOSS MORE GOOD");
                    const GXPoint fallbacks[3] = {GXPoint(480, 640), GXPoint(shooter->getPositionX() - 200, 480),
                                                  GXPoint(480, 480)};
                    practiceNode->setPosition(fallbacks[p]);
                    break;
                }
            }
        }
        // Multiplying by the y scale flips the angle for the ceiling cannon, whose sprite is
        // mirrored.
        const float angle = GetAngleBetweenPoints(practiceNode->getPosition(), muzzle);
        gx::GXFiniteTimeAction* turn =
            gx::GXEaseInOut::create(gx::GXRotateTo::create(0.5f, angle * shooter->getScaleY() + kBarrelBase[p]), 2.0f);
        // The armed barrel fires when its 0.3 s wait and 0.5 s turn end; the others only turn.
        if (shooter->m_bArmed) {
            shooter->m_pCannonSprite->runAction(gx::GXSequence::create(
                gx::GXDelayTime::create(0.3f), turn,
                gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZPlayLayer::FireShooter)), nullptr));
        } else {
            PlaySound("CF_AFAngle.mp3");
            shooter->m_pCannonSprite->runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.25f), turn, nullptr));
        }
    }
}

b2Vec2 KZPlayLayer::GetShootImpulse()
{
    const GXPoint target = practiceNode ? practiceNode->getPosition() : GXPoint(480, 320);
    const GXPoint from = ballSprite->getPosition();
    gx::gxLogDetail("TARGET : %f/%f Shooter : %f/%f", target.x, target.y, from.x, from.y);
    b2Vec2 direction(target.x - from.x, target.y - from.y);
    // Power is score/20 clamped: below 1 it becomes 1, in (2,4] it becomes 2, and above 4 it
    // becomes 2.4. A score of 30 gives 1.5 and a strength of 378; a score of 100 gives 2.4 and
    // 604.8.
    float power = static_cast<float>(courseScore(gameInfo)) / 20.0f;
    if (power < 1.0f) {
        power = 1.0f;
    } else if (power > 4.0f) {
        power = 2.4f;
    } else if (power > 2.0f) {
        power = 2.0f;
    }
    float magnitude = 252.0f * power;
    if (direction.x > 0.0f) {
        // A shot away from the player has the right wall to climb first.
        magnitude *= 1.4f;
    }
    // Only the direction comes from the marker; its distance does not change the strength.
    direction.Normalize();
    return magnitude * direction;
}

void KZPlayLayer::FireShooter()
{
    // Undoes the half-speed slow motion that ScorePracticePoint sets when a point ends.
    gx::GXDirector::sharedDirector()->getScheduler()->setTimeScale(1.0f);
    StopBall();
    // followFlag 1 marks a live shot, which lets ScorePracticePoint end the rally for a ball on
    // the cannons' side.
    followFlag = 1;
    ballBody->ApplyLinearImpulse(GetShootImpulse(), ballBody->GetWorldCenter(), true);
    ballSprite->runAction(gx::GXFadeIn::create(0.1f));
    for (DefenceShooter* shooter : defenceShooters) {
        if (shooter && shooter->m_bArmed) {
            shooter->ShootBall();
            shooter->m_bArmed = false;
        }
    }
}

void KZPlayLayer::ScorePracticePoint(bool counted, KZMonster* fighter)
{
    if (finished || gameInfo->m_bRallyOver) {
        return;
    }
    const int subMode = gameInfo->m_nSubMode;
    // In the defence course, a ball on the cannons' side of the net ends nothing until a shot is
    // live.
    if (subMode == 1 && ballSprite->getPositionX() > 480.0f && followFlag == 0) {
        return;
    }
    // Both flags stay set until NextDefenceShooter runs, so a second contact in the same rally
    // returns at the first check.
    gameInfo->m_bRallyOver = true;
    shooterStepPending = true;
    if (counted) {
        gameInfo->m_nScore[0] += 1;
        UpdateScoreLabels();
    }
    if (subMode == 2) {
        if (practiceObjectA) {
            practiceObjectA->LoseFace();
        }
        ShowPracticeScore();
        PlaySound("CF_JPHit.mp3");
    } else {
        // Play drops to half speed, with StartMatch scheduled 0.7 s later.
        gx::GXDirector::sharedDirector()->getScheduler()->setTimeScale(0.5f);
        ScheduleMatchOnce(static_cast<gx::GXScheduleSelector>(&KZPlayLayer::StartMatch), 0.7f);
        if (fighter) {
            fighter->SetEffectVisible(fighter->powerFullEffect, true);
        }
    }
    ballSprite->runAction(gx::GXSequence::create(gx::GXDelayTime::create(subMode == 2 ? 1.5f : 0.4f),
                                                 gx::GXFadeOut::create(0.3f), nullptr));
    ActiveMonsterBodies();
}
