/*
 * Judges whether the learner has performed the current lesson, and holds the match in a state that
 * lesson can be taught in. CheckSolve latches the lesson's conditions in cond and sends a wrong
 * outcome through Fail, which resets and replays the lesson's set-up. Once every needed condition
 * holds, CheckSolve calls Solve, which marks the step solved and schedules MakeCurStepDone.
 * HoldMatchState clears the locks, stun, boost, charge and opponent position that would take the
 * match away from the lesson.
 */
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXSequence.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/screens/TutorialMaster.h"
#include "game/shell/KZGameInfo.h"

// The per-frame checks of a lesson (solved, failed, a reminder) and the
// hold that keeps the match in a state that can be taught.

namespace {

// The last ball-hit kinds of a fighter.
enum Hit { kSpike = 1, kChargedSpike = 2, kDropShot = 3, kJustGuard = 4, kSkill = 5, kPowerSpike = 6 };
const int kBodyJump = 2;
const int kBodySlide = 3;
const int kJumpBack = 3;
// After the third failure the time-out takes the player back to the show.
const float kFailedTimer = 11.0f;

}  // namespace

// The solved flag makes CheckSolve return at once, so the wait before MakeCurStepDone cannot queue
// a second completion from there.
void TutorialMaster::Solve(float delay)
{
    solved = true;
    RunAfter(this, delay, &TutorialMaster::MakeCurStepDone);
}

void TutorialMaster::Fail(bool reset, Step setup)
{
    ResetSolveState();
    timer = 0;
    // The first and second failures replay the set-up. The third sets the timer to 11, past
    // kTimeOut's 10.7, and skips the replay.
    if (++failCount > 2) {
        timer = kFailedTimer;
        return;
    }
    if (reset) {
        ZeroScores();
    }
    ShowPanelText(step.textNo, step.delay + 0.3f);
    (this->*setup)();
    ShowSkipMode();
}

void TutorialMaster::CheckSolve()
{
    KZPlayLayer* match = Match();
    KZMonster* own = Own();
    if (solved || !match || !own) {
        return;
    }
    const int mine = gameInfo->m_nScore[0];
    const int theirs = gameInfo->m_nScore[1];
    const int hit = own->lastHitKind;
    int needed = 1;
    float delay = 1.0f;
    // Conditions are latched with ||, so a move seen in any earlier call still counts. needed says
    // how many entries of cond must hold, and lessons with no case here are not judged.
    switch (step.lesson) {
    case 0:
        needed = 2;
        cond[0] = cond[0] || own->walkType == KZE_MWALK_LEFT;
        cond[1] = cond[1] || own->walkType == KZE_MWALK_RIGHT;
        break;
    case 1:
        cond[0] = cond[0] || own->bodyState == kBodyJump;
        break;
    case 2:
        cond[0] = cond[0] || (own->bodyState == kBodyJump && own->jumpPhase == kJumpBack && touchPhase != 2);
        break;
    case 3:
        needed = 2;
        cond[0] = cond[0] || (own->walkType == KZE_MWALK_LEFT && own->bodyState == kBodySlide);
        cond[1] = cond[1] || (own->walkType == KZE_MWALK_RIGHT && own->bodyState == kBodySlide);
        break;
    case 5:
    case 7: {
        // Lessons 5 and 7 share one path. Nothing happens while neither side has scored, and an
        // opponent point replays with the scores zeroed. The learner's point counts only with the
        // lesson's hit kind; any other hit replays and keeps the score.
        const bool good = step.lesson == 5 ? (hit == kSpike || hit == kChargedSpike) : hit == kDropShot;
        const Step setup = step.lesson == 5 ? &TutorialMaster::SetupSpike : &TutorialMaster::SetupDropShot;
        if (mine < 1) {
            if (theirs > 0) {
                Fail(true, setup);
            }
        } else if (good) {
            cond[0] = true;
        } else {
            Fail(false, setup);
        }
        break;
    }
    case 6:
        if (mine < 1 && hit != kChargedSpike) {
            if (theirs > 0) {
                Fail(true, &TutorialMaster::SetupSpike);
            }
        } else if (hit == kChargedSpike) {
            cond[0] = true;
        } else {
            Fail(false, &TutorialMaster::SetupSpike);
        }
        break;
    case 8:
        if (hit == kSkill) {
            cond[0] = true;
            timer = 0;
            delay = 2.0f;
        } else if (timer >= 5 && timer < 6) {
            timer = 6;
            ShowPanelText(step.textNo, step.delay + 0.3f);
            SetupSkill();
        }
        break;
    case 9:
        needed = 2;
        cond[0] = cond[0] || (own->impulseSet && own->bodyState == kBodyJump);
        // Here an opponent point keeps the scores, while a learner point without the jump zeroes
        // them.
        if (mine < 1) {
            if (theirs > 0) {
                Fail(false, &TutorialMaster::SetupJumpHit);
            }
        } else if (cond[0]) {
            cond[1] = true;
        } else {
            Fail(true, &TutorialMaster::SetupJumpHit);
        }
        break;
    case 10:
        if (hit == kPowerSpike) {
            cond[0] = true;
            timer = 0;
            delay = 3.0f;
        } else if (mine > 0 || theirs > 0) {
            timer = 0;
            ZeroScores();
            own->ClearAllStatAndEffect();
            if (++failCount > 2) {
                timer = kFailedTimer;
                return;
            }
            ShowPanelText(step.textNo, step.delay + 0.3f);
            carriers[5]->stopAllActions();
            SetupBoostSpike();
            ShowSkipMode();
        }
        break;
    case 12:
        if (hit == kJustGuard) {
            cond[0] = true;
        } else if (timer >= 5 && timer < 6) {
            timer = 6;
            ShowPanelText(step.textNo, step.delay + 0.3f);
            SetupJustGuard();
            ShowSkipMode();
        }
        break;
    case 13:
    case 14:
        // The courses have no time-out: they end when won or skipped.
        timer = 0;
        // Two points win the course. A finished match is restarted from zero, with the shooter
        // step pending.
        cond[0] = mine > 1;
        if (match->finished) {
            match->finished = false;
            gameInfo->m_bPlaying = false;
            ZeroScores();
            match->shooterStepPending = true;
            match->StartMatch();
            ShowPanelText(step.textNo, step.delay + 0.3f);
            ShowSkipMode();
        }
        break;
    default:
        return;
    }
    for (int i = 0; i < needed; ++i) {
        if (!cond[i]) {
            return;
        }
    }
    Solve(delay);
}

void TutorialMaster::HoldMatchState()
{
    KZMonster* own = Own();
    if (!own || gameInfo->IsSoloPractice()) {
        return;
    }
    KZMonster* opponent = Opponent();
    const int lesson = step.lesson;
    if (own->lockBits != 0) {
        own->ClearAllLock();
    }
    if (own->stunTimer > 0) {
        own->StuneDone(true);
    }
    // The skill and power-spike lessons (8 and 10) keep their boost, and so do steps whose hand
    // target is 6. The opponent also keeps its boost during the lesson 12 demonstration.
    if (lesson != 8 && lesson != 10 && step.handTarget != 6) {
        SetBoost(own, 0, false);
        if (!(lesson == 12 && demoDrive)) {
            SetBoost(opponent, 0, false);
        }
    }
    if (lesson != 12 && opponent) {
        // For example, a starting x of 700 places the opponent at 1400 on every call.
        opponent->setPosition(gx::GXPoint(2 * opponent->startPosition.x, opponent->startPosition.y));
    }
    if (lesson == 12 && demoDrive) {
        own->justGuardWindow = true;
    }
    // Lesson 6 keeps the charge time that its charged spike builds.
    if (lesson != 6) {
        own->chargeTime = 0;
    }
}
