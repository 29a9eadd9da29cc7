/*
 * Drives the computer opponent each frame from a ball forecast and the opponent's state. ProcessAI
 * stores the forecast, answers the opponent's specials and skill pulls with random jitter, and
 * lets DecideAISpecial start a special. Otherwise it picks KeepPosition, ChaseBall or
 * FollowBallInMyArea by where the ball lands and where it is now. Every decision comes out as
 * setWalkType calls, request bits in moveFlags, setAttackType calls, or changes to specialState,
 * skillState and boost. GetMySAP cuts a half court into five zones for DecideAIAction's attack
 * choice, and DecideAIBallFollowType picks ballFollowType: 0 meets the ball at its apex, 1 follows
 * its current x. FollowBallInMyArea, ChaseBall, KeepPosition, DecideAISpecial and DecideAIAction
 * read ballForecast unchecked, so ProcessAI, which stores and tests it, must run first.
 */
#include <algorithm>
#include <cmath>

#include "engine/platform/GXCommon.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZMonster.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMonsterInfo.h"

namespace {

// The first three are request bits set in moveFlags; the rest are tested against lockBits, the
// fighter's own or the opponent's.
constexpr uint32_t kJumpRequest = 1u;
constexpr uint32_t kPowerRequest = 2u;
constexpr uint32_t kSlideRequest = 4u;
constexpr uint32_t kSkillLocks = 32u | 64u;
constexpr uint32_t kNoSpecialStart = 64u;
constexpr uint32_t kJumpLock = 2u;

// A fresh draw for every chance: one in n.
bool oneIn(int n)
{
    // n must be positive; every caller here passes 2 or more.
    return gx::gxRandomInt() % n == 0;
}

bool evenDraw()
{
    return gx::gxRandomInt() % 2 == 0;
}

// Attack candidates by the ball's zone, tried in order.
const int kAttackCandidates[5][5] = {
    {0, 1, 5, 4, 6}, {6, 5, 4, 3, 2}, {6, 4, 5, 3, 2}, {4, 6, 2, 5, 3}, {4, 6, 2, 5, 3},
};

// A step toward the target, a few points of chance either side so the
// computer never stands exactly on its mark.
void walkTo(KZMonster* fighter, float target)
{
    // On a frame with movedThisFrame false the walk type is left as it is.
    if (!fighter->movedThisFrame) {
        return;
    }
    const float x = fighter->getPositionX();
    // Each side draws its own slack of 5 to 9 pixels. With a target of 300 the fighter turns left
    // only past 305 to 309 and right only below 291 to 295. Inside that band it keeps whatever
    // walk type it had.
    if (x > target + gx::gxRandomInt() % 5 + 5) {
        fighter->setWalkType(KZE_MWALK_LEFT);
    } else if (x < target - gx::gxRandomInt() % 5 - 5) {
        fighter->setWalkType(KZE_MWALK_RIGHT);
    }
}

// positionFlag true gives the fighter the left half, 0 to the centre, so the net lies to its
// right.
KZE_MWALK_TYPE towardNet(const KZMonster* fighter)
{
    return fighter->positionFlag ? KZE_MWALK_RIGHT : KZE_MWALK_LEFT;
}

KZE_MWALK_TYPE awayFromNet(const KZMonster* fighter)
{
    return fighter->positionFlag ? KZE_MWALK_LEFT : KZE_MWALK_RIGHT;
}

// The skill controllers come with the match's skills; until a fighter has
// one, the computer asks for no special and no skill, which would otherwise
// wait for ever.
bool hasSkillController(const KZMonster* fighter)
{
    KZFighterMatch* match = KZFighterMatch::Plugged();
    return match && match->HasSkillController(fighter);
}

// Hops when the ball passes by the fighter's head at the top of its jump.
void airSpikeCheck(KZMonster* fighter)
{
    KZFighterMatch* match = KZFighterMatch::Plugged();
    gx::GXNode* play = match ? match->Court() : nullptr;
    gx::GXNode* ballNode = match ? match->Ball() : nullptr;
    // Runs only at jump phase 2, with no power spike under way and follow type 0, on a match that
    // has a court and a ball.
    if (fighter->jumpPhase != 2 || !play || !ballNode || fighter->powerSpike || fighter->ballFollowType != 0) {
        return;
    }
    const gx::GXPoint head = play->convertToNodeSpace(fighter->GetHeadSkinPos());
    const gx::GXPoint ball = ballNode->getPosition();
    // With no armature the reach is 0, and no distance is short enough.
    const float reach = fighter->armature ? fighter->armature->getContentSize().height / 1.7f : 0.0f;
    if (std::hypot(head.x - ball.x, head.y - ball.y) < reach) {
        fighter->DecideAIAction();
        // The attack type and the power request are both set before DoSpike runs.
        fighter->moveFlags |= kPowerRequest;
        fighter->DoSpike(true);
    }
}

}  // namespace

void KZMonster::ProcessAI(KZBallForecast* forecast)
{
    ballForecast = forecast;
    if (!gameInfo->m_bPlaying || !ballForecast || !opponent) {
        return;
    }
    const float centre = gameInfo->m_obWinCenter.x;
    // Indices 2 and 3 are read as the ball's x and y.
    const float ballX = ballForecast->ballMotion[2];
    const float ballY = ballForecast->ballMotion[3];

    const bool opponentBallSpecial = opponent->specialState >= 2 && opponent->specialStyle != 0;
    // Each oneIn is a fresh draw. So besides answering a special of any style other than 0 at
    // state 2 or above, or character 8 at state 4, about one frame in 77 falls into this jitter
    // anyway and skips all other planning.
    if (opponentBallSpecial || (opponent->character == 8 && opponent->specialState == 4) || oneIn(77)) {
        if (oneIn(77)) {
            setWalkType(KZE_MWALK_LEFT);
        } else if (oneIn(77)) {
            setWalkType(KZE_MWALK_RIGHT);
        }
        if (oneIn(10)) {
            moveFlags |= kSlideRequest;
        }
        if (oneIn(77)) {
            moveFlags |= kJumpRequest;
        }
        return;
    }
    // Against character 15, its skillFlagA, or its special with seed 1, sometimes swaps a slide
    // for a jump; its skillFlagB brings rare random walks, slides and jumps.
    if (opponent->character == 15) {
        if ((opponent->skillFlagA && oneIn(7)) ||
            (opponent->specialState > 1 && opponent->specialAttackSeed == 1 && oneIn(20))) {
            moveFlags &= ~kSlideRequest;
            moveFlags |= kJumpRequest;
            return;
        }
        if (opponent->skillFlagB && oneIn(77)) {
            if (oneIn(77)) {
                setWalkType(towardNet(this));
                if (!positionFlag) {
                    moveFlags &= ~kSlideRequest;
                }
            } else {
                if (oneIn(27)) {
                    setWalkType(awayFromNet(this));
                }
                if (oneIn(10)) {
                    moveFlags |= kSlideRequest;
                }
            }
            if (oneIn(77)) {
                moveFlags |= kJumpRequest;
            }
            return;
        }
    }
    // Character 7 at special state 3 only aims. padState is 0 while the ball is at or right of the
    // opponent, else 1. When the ball is within half the opponent's width of it, a 1-in-67 draw
    // fixes the aim and moves to state 4.
    if (character == 7 && specialState == 3) {
        const float opponentX = opponent->getPositionX();
        padState = opponentX <= ballX ? 0 : 1;
        const float halfWidth = opponent->armature ? opponent->armature->getBoundingBox().size.width / 2.0f : 0.0f;
        if (std::fabs(ballX - opponentX) < halfWidth && specialSubState == 0 && oneIn(67)) {
            aiAimStart.Set(ballX, ballY);
            const float start = IsArenaCharacter() ? centre + 77.0f : 77.0f;
            // The end point sits at y 65, with x drawn over centre - 154 pixels: with a centre of
            // 480 that is 77 to 402, or 557 to 882 in arena play.
            aiAimEnd.Set(start + gx::gxRandomInt() % static_cast<int>(centre - 154.0f), 65.0f);
            specialState = 4;
        }
        return;
    }

    DecideAISpecial();
    if (specialState >= 2 && specialState <= 4) {
        return;
    }
    if (skillState >= 2) {
        return;
    }
    const float x = getPositionX();
    const float landingX = ballForecast->predictedLanding.x;
    // Landing is judged against centre + 5 for both halves. A far-side landing acts only once the
    // ball is within 15 pixels of the centre or beyond, or an impulse is armed. Then KeepPosition
    // runs when the ball is over 10 pixels nearer the net than the fighter, and ChaseBall
    // otherwise.
    const bool landsOverThere = positionFlag ? landingX > centre + 5.0f : landingX < centre + 5.0f;
    if (landsOverThere) {
        const bool ballOverThere = positionFlag ? ballX > centre - 15.0f : ballX < centre - 15.0f;
        if (ballOverThere || ballImpulseArmed) {
            const bool ballPastMe = positionFlag ? ballX > x + 10.0f : ballX < x - 10.0f;
            if (ballPastMe) {
                KeepPosition();
            } else {
                ChaseBall();
            }
        }
    } else {
        FollowBallInMyArea();
    }
    // Any nonzero skillPull on the opponent adds, at 1 in 77, a walk that is mostly away from the
    // net, plus chances of a slide and a jump.
    if (opponent->skillPull != 0.0f && oneIn(77)) {
        setWalkType(oneIn(77) ? towardNet(this) : awayFromNet(this));
        if (oneIn(10)) {
            moveFlags |= kSlideRequest;
        }
        if (oneIn(77)) {
            moveFlags |= kJumpRequest;
        }
    }
}

// Zone 0 touches the net and zone 4 is at the back; a point in none of them, such as one in the
// other half, counts as zone 2.
int KZMonster::GetMySAP(bool useBall)
{
    const float centre = gameInfo->m_obWinCenter.x;
    const float fifth = centre / 5.0f;
    const float x = useBall && ballForecast ? ballForecast->ballMotion[2] : getPositionX();
    if (positionFlag) {
        // With a centre of 480, a fifth is 96 and the bounds are 480, 416, 278, 182, 86 and -10,
        // so x = 300 falls in zone 1 (416 >= 300 > 278).
        const float bounds[6] = {centre,
                                 centre - fifth / 1.5f,
                                 centre - 10.0f - 2.0f * fifth,
                                 centre - 10.0f - 3.0f * fifth,
                                 centre - 10.0f - 4.0f * fifth,
                                 -10.0f};
        for (int zone = 0; zone < 5; ++zone) {
            if (bounds[zone] >= x && x > bounds[zone + 1]) {
                return zone;
            }
        }
    } else {
        const float bounds[6] = {centre,
                                 centre + fifth / 1.5f,
                                 centre + 10.0f + 2.0f * fifth,
                                 centre + 10.0f + 3.0f * fifth,
                                 centre + 10.0f + 4.0f * fifth,
                                 gameInfo->m_obWinSize.width + 10.0f};
        for (int zone = 0; zone < 5; ++zone) {
            if (bounds[zone] <= x && x < bounds[zone + 1]) {
                return zone;
            }
        }
    }
    return 2;
}

void KZMonster::DecideAISpecial()
{
    const bool gaugeAllows = boostLocked || (character == 15 && boost > 50.0f);
    // A fighter on follow type 1 gets past this only 1 in 77 of its turns; an opponent already at
    // special state 2 or above blocks a start too.
    if (!hasSkillController(this) || IsArenaCharacter() || (lockBits & kNoSpecialStart) || gameInfo->m_bRallyOver ||
        specialState != 0 || opponent->specialState >= 2 || !(ballFollowType == 0 || oneIn(77)) || !gaugeAllows) {
        return;
    }
    // Specials of style 0 wait while the opponent is stunned, and character 3's also wait while
    // the opponent holds lock bit 2.
    if (specialStyle == 0 && (opponent->stunTimer > 0.0f || (character == 3 && (opponent->lockBits & kJumpLock)))) {
        return;
    }
    // Characters other than 15 spend the gauge through ResetBoost and start at state 1 with no
    // variant.
    if (character != 15) {
        ResetBoost();
        specialState = 1;
        return;
    }
    const int zone = GetMySAP(false);
    const float centre = gameInfo->m_obWinCenter.x;
    const float ballX = ballForecast->ballMotion[2];
    const bool ballAway = positionFlag ? ballX > centre : ballX < centre;
    const float apexTime = ballForecast->apexCountdown;
    const auto chance = [this]() { return boostLocked ? evenDraw() : oneIn(10); };
    int variant = 0;
    if (boostLocked) {
        gx::gxLogDetail("POS : %d , ballMaxTime :%f", zone, apexTime);
    }
    // Variant 1 is tried from zones 0 to 2 when the apex is over 1.3 away or the ball is on the
    // far side. Variant 2 is tried from zones 3 and 4 with 1.0 in place of 1.3. Each needs its own
    // gauge above 1.3, and each draw is even with boost locked, 1 in 10 otherwise.
    if (chance() && zone <= 2 && (apexTime > 1.3f || ballAway) && specialGauges[0] > 1.3f) {
        variant = 1;
    } else if (chance() && zone >= 3 && (apexTime > 1.0f || ballAway) && specialGauges[1] > 1.3f) {
        variant = 2;
    }
    // With no variant, an unlocked gauge waits for a later turn while a locked one starts a plain
    // special with seed 0. A variant costs 50 boost, unlocks the gauge and empties its own gauge
    // slot.
    if (variant == 0) {
        if (!boostLocked) {
            return;
        }
        ResetBoost();
        specialAttackSeed = 0;
    } else {
        boostLocked = false;
        boost -= 50.0f;
        specialAttackSeed = static_cast<short>(variant);
        specialGauges[variant - 1] = 0.0f;
    }
    specialState = 1;
}

void KZMonster::FollowBallInMyArea()
{
    const float x = getPositionX();
    const float y = getPositionY();
    const float width = getContentSize().width;
    const float halfWidth = width / 2.0f;
    const float reach = moveSpeed;
    const float ballX = ballForecast->ballMotion[2];
    const float ballY = ballForecast->ballMotion[3];
    const float apexX = ballForecast->predictedApex.x;
    const float apexTime = ballForecast->apexCountdown;
    const float landingTime = ballForecast->landingCountdown;

    // Type 0 heads for the predicted landing. Type 1 heads for the ball's current x, but stays put
    // within a third of the armature's width of it. Body state 2 always takes the ball's x.
    float target = ballForecast->predictedLanding.x;
    if (ballFollowType == 1) {
        target = ballX;
        const float third = armature ? armature->getBoundingBox().size.width / 3.0f : 0.0f;
        if (std::fabs(x - ballX) < third) {
            target = x;
        }
    }
    if (bodyState == 2) {
        target = ballX;
    }
    // A slide is asked for when the run speed cannot cover the gap before landing: at 437 pixels a
    // second and 0.5 s to land the fighter covers about 218, so a target 300 away asks for one.
    if (landingTime > 0.0f && !hold && reach * landingTime < std::fabs(x - target) &&
        (followDecisionTimer == 0.0f || ballY < y + 150.0f)) {
        moveFlags |= kSlideRequest;
    }

    bool headCheck = false;
    // While holding, the fighter stands and spikes only when the ball is within 5% of its run
    // speed sideways, the apex is within 0.2 and the landing within 1.0; action 6 is SpikeReady.
    if (hold) {
        setWalkType(KZE_MWALK_STOP);
        if (std::fabs(ballX - x) <= reach * 0.05f && apexTime > 0.0f && apexTime <= 0.2f && landingTime <= 1.0f) {
            moveFlags &= ~kSlideRequest;
            moveFlags |= kJumpRequest | kPowerRequest;
            PlayAnimation(6, 0);
            DecideAIAction();
        }
    } else if (reach * apexTime < std::fabs(apexX - x) - width / 3.0f || apexTime == 0.0f ||
               ballForecast->predictedApex.y >= 597.0f) {
        if (x > target) {
            setWalkType(KZE_MWALK_LEFT);
        } else if (x < target) {
            setWalkType(KZE_MWALK_RIGHT);
        }
        headCheck = true;
    } else {
        // Within reach of the apex it closes in with a band of a sixtieth of its run speed, about
        // 7 pixels either way at 437.
        if (x > apexX + reach / 60.0f) {
            setWalkType(KZE_MWALK_LEFT);
        } else if (x < apexX - reach / 60.0f) {
            setWalkType(KZE_MWALK_RIGHT);
        } else {
            setWalkType(KZE_MWALK_STOP);
        }
        // Right under the apex, 0.2 or less from it, with no power request yet and follow type 0,
        // the fighter jumps for a power spike.
        if (std::fabs(apexX - x) <= reach * 0.05f && apexTime <= 0.2f && !(moveFlags & kPowerRequest) &&
            ballFollowType == 0) {
            moveFlags &= ~kSlideRequest;
            moveFlags |= kJumpRequest | kPowerRequest;
            DecideAIAction();
        } else {
            headCheck = true;
        }
    }
    // The ball drops just beside the head: a hop meets it.
    const float sideGap = std::fabs(ballX - x);
    // The hop needs the ball between half a width and a full width above the fighter's y, and a
    // quarter to a half width away sideways. It also needs no apex ahead, follow type 1 and a body
    // state other than 2. Slide and power are cleared so the jump is plain.
    if (headCheck && std::fabs(ballY - y) <= 2.0f * halfWidth && ballY > y + halfWidth && halfWidth / 2.0f < sideGap &&
        sideGap <= halfWidth && apexTime == 0.0f && ballFollowType == 1 && bodyState != 2) {
        moveFlags &= ~(kSlideRequest | kPowerRequest);
        moveFlags |= kJumpRequest;
    }
    if (gameInfo->m_nGameMode == 4 && oneIn(60)) {
        airSpikeCheck(this);
    }
}

void KZMonster::ChaseBall()
{
    DecideAIBoostSkill();
    const float ballX = ballForecast->ballMotion[2];
    const gx::GXSize size = getContentSize();
    // A ball within two thirds of the width sideways and at or above the fighter's top (y +
    // height) starts a power jump.
    if (std::fabs(ballX - getPositionX()) < size.width / 1.5f &&
        ballForecast->ballMotion[3] >= getPositionY() + size.height) {
        moveFlags |= kJumpRequest | kPowerRequest;
        DecideAIAction();
    }
    walkTo(this, ballX);
    airSpikeCheck(this);
}

void KZMonster::KeepPosition()
{
    DecideAIBoostSkill();
    const float x = getPositionX();
    const float width = getContentSize().width;
    const float centre = gameInfo->m_obWinCenter.x;
    const float eighth = gameInfo->m_obWinSize.width / 8.0f;
    const float ballX = ballForecast->ballMotion[2];
    const float ownX = ballForecast->ownFighterPos.x;
    int zone = 0;
    // Lines sit at centre + width - k eighths of the window, tried from k = 4 down; the first line
    // that the forecast's own position or the ball lies left of wins, else zone 0. With a 960
    // window, centre 480 and width 100 the lines are 100, 220, 340 and 460, so ownX 300 and a ball
    // at 500 give zone 2.
    for (int k = 4; k >= 1; --k) {
        const float line = centre + width - eighth * k;
        if (ownX < line || ballX < line) {
            zone = k;
            break;
        }
    }
    float target = homeX;
    // Only zone 1 moves the target, to centre + width + 5. Spike state 8 sends the fighter to
    // homeX + 2.5 eighths, sliding when it is over a width from home. Spike state 2 jumps near the
    // centre at 1 in 10 to 59 and slides from farther away.
    if (zone == 1) {
        target = centre + width + 5.0f;
        if (ballForecast->spikeState == 8) {
            target = homeX + 2.5f * eighth;
            if (std::fabs(x - homeX) > width) {
                moveFlags |= kSlideRequest;
            }
        } else if (ballForecast->spikeState == 2) {
            if (std::fabs(x - centre) <= width + 10.0f) {
                if (oneIn(10 + gx::gxRandomInt() % 50)) {
                    moveFlags |= kJumpRequest;
                }
            } else {
                moveFlags |= kSlideRequest;
            }
        }
        if (oneIn(50)) {
            moveFlags |= kJumpRequest;
        }
    }
    if (std::fabs(target - x) > 30.0f || zone == 1) {
        walkTo(this, target);
        return;
    }
    // Close enough: face the way the ball flies.
    const float heading = ballForecast->ballMotion[1];
    // Headings from 45 to 80 turn right and from -80 to -45 turn left; any other stops the
    // fighter.
    if (heading >= 45.0f && heading <= 80.0f) {
        setWalkType(KZE_MWALK_RIGHT);
    } else if (heading >= -80.0f && heading <= -45.0f) {
        setWalkType(KZE_MWALK_LEFT);
    } else {
        setWalkType(KZE_MWALK_STOP);
    }
}

void KZMonster::DecideAIBoostSkill()
{
    if (!hasSkillController(this) || IsArenaCharacter() || (opponent->jumpPhase != 3 && opponent->jumpPhase != 4) ||
        boost < 30.0f || boostLocked) {
        return;
    }
    // Score slot 0 not above slot 1 lets the skill through, and a lead still allows it 1 in 200;
    // every case ends on a 1-in-7 draw.
    const bool notLeading = gameInfo->m_nScore[0] <= gameInfo->m_nScore[1];
    if ((notLeading || oneIn(200)) && (bodyState == 0 || bodyState == 1) && stunTimer == 0.0f &&
        !(lockBits & kSkillLocks) && oneIn(7)) {
        boost -= 30.0f;
        skillState = 1;
    }
}

void KZMonster::DecideAIAction()
{
    int zone = GetMySAP(true);
    const int ownZone = GetMySAP(false);
    // A ball at the net counts as the fighter's own zone unless the fighter stands in zone 0 too.
    if (zone == 0 && ownZone != 0) {
        zone = ownZone;
    }
    int choice = KZE_MHIT_NONE;
    // Entry k is taken at 1 in k + 2, so all five fail 1/2 * 2/3 * 3/4 * 4/5 * 5/6 = 1/6 of the
    // time, and 4 or 6 is picked instead. The pick survives only for a high ball, zone 2 or more
    // and an opponent not jumping.
    for (int candidate = 0; candidate < 5 && choice == KZE_MHIT_NONE; ++candidate) {
        if (oneIn(candidate + 2)) {
            choice = kAttackCandidates[zone][candidate];
        }
    }
    if (choice == KZE_MHIT_NONE) {
        choice = evenDraw() ? KZE_MHIT_4 : KZE_MHIT_6;
    }
    // Type 1 first tries fixed picks by match count. Under 4 matches it tries 4, 3 and 5 at 1/4,
    // 1/3 and 1/2; from 4 to 6 it tries 3 and 4 at 1/4 and 1/3. A miss falls through to the usual
    // choice.
    if (ballFollowType == 1) {
        const int matches = gameInfo->m_nMatchCount;
        if (matches < 4) {
            if (oneIn(4)) {
                setAttackType(KZE_MHIT_4);
                return;
            }
            if (oneIn(3)) {
                setAttackType(KZE_MHIT_3);
                return;
            }
            if (evenDraw()) {
                setAttackType(KZE_MHIT_5);
                return;
            }
        } else if (matches <= 20.0f / 3.0f) {
            if (oneIn(4)) {
                setAttackType(KZE_MHIT_3);
                return;
            }
            if (oneIn(3)) {
                setAttackType(KZE_MHIT_4);
                return;
            }
        }
    }
    const int opponentZone = opponent ? opponent->GetMySAP(false) : 2;
    const bool opponentJumping = opponent && (opponent->jumpPhase == 1 || opponent->jumpPhase == 2);
    const bool high = ballForecast->ballMotion[3] >= gameInfo->m_obWinCenter.y;
    if (!high) {
        // A low ball ignores zone: attack 1 against an opponent at the net, 5 mid-court, 4 farther
        // back.
        choice = opponentZone <= 1 ? 1 : opponentZone == 2 ? 5 : 4;
    } else if (zone <= 1) {
        if (opponentZone <= 1) {
            if (opponentJumping) {
                choice = evenDraw() ? 5 : 4;
            } else if (evenDraw()) {
                choice = 6;
            } else {
                choice = evenDraw() && zone == 0 ? 1 : 5;
            }
        } else if (opponentZone == 2) {
            choice = evenDraw() && zone == 0 ? 0 : zone == 0 ? 1 : 4;
        } else {
            choice = evenDraw() && zone == 0 ? 0 : evenDraw() ? 1 : 2;
        }
    } else if (opponentJumping) {
        if (opponentZone == 0) {
            choice = KZE_MHIT_NONE;
        } else if (evenDraw()) {
            choice = 4;
        } else {
            choice = evenDraw() ? KZE_MHIT_NONE : 3;
        }
        // With no attack the power request is dropped, so the jump carries none.
        if (choice == KZE_MHIT_NONE) {
            moveFlags &= ~kPowerRequest;
        }
    }
    setAttackType(static_cast<KZE_MHIT_TYPE>(choice));
}

void KZMonster::DecideAIBallFollowType()
{
    const int mode = gameInfo->m_nGameMode;
    const int matches = gameInfo->m_nMatchCount;
    if (mode == 5 && side == 0 && gameInfo->m_fRemainTime >= 80.0f) {
        ballFollowType = 0;
        justGuardWindow = true;
        return;
    }
    // Here n = 17 - matches. From match 15 on, n is under 3: type 0 always, guard half the time.
    // At match 10, n = 7: type 0 at 1/7, then the guard at 1/7. A miss leaves ballFollowType as it
    // was.
    if (mode == 5 && side != 0 && matches > 7) {
        const int n = 17 - matches;
        if (n < 3) {
            ballFollowType = 0;
            if (evenDraw()) {
                justGuardWindow = true;
            }
        } else if (oneIn(n)) {
            ballFollowType = 0;
            if (oneIn(n)) {
                justGuardWindow = true;
            }
        }
        return;
    }
    if (mode == 4) {
        const int round = gameInfo->m_nTourState;
        // Rounds up to 8 always take type 0, later ones 1 in 7 since the clamp caps n at 7; the
        // guard window is redrawn at 1 in n, so 1 in 3 at round 3.
        const int n = std::clamp(round, 2, 7);
        if (round <= 8 || oneIn(n)) {
            ballFollowType = 0;
        }
        justGuardWindow = oneIn(n);
        return;
    }

    // An open guard window survives 2 calls in 3; otherwise it is redrawn at 1 in max(5, 15 -
    // character), so 1 in 15 for character 0 and 1 in 5 from character 10 on.
    if (!justGuardWindow || oneIn(3)) {
        justGuardWindow = false;
        if (oneIn(std::max(5, 15 - character))) {
            justGuardWindow = true;
        }
    }
    if (followDecisionTimer < 3.0f && ballFollowType == 0 && oneIn(3)) {
        return;
    }
    followDecisionTimer = 0.0f;
    if (opponent && opponent->ballImpulseArmed && ballFollowType == 1) {
        return;
    }
    const int own = gameInfo->m_nScore[0];
    const int other = gameInfo->m_nScore[1];
    // Slot 0 trailing slot 1 by 2 or more switches to type 1 at 1 in 3; leading by 2 or more
    // switches to type 0 at an even chance.
    if (own + 2 <= other && oneIn(3)) {
        ballFollowType = 1;
        return;
    }
    if (other + 2 <= own && evenDraw()) {
        ballFollowType = 0;
        return;
    }
    const KZMonsterInfo& ownRecord = gameInfo->m_aMonsterInfo[0];
    const KZMonsterInfo& otherRecord = gameInfo->m_aMonsterInfo[1];
    // Higher stats make type 1 rarer: a total of 90 gives odds of 1 in 5. Type 1 wins when any of
    // up to four draws hits. The two middle draws apply only with a set level or m_nParts[1] below
    // 2.
    const int statOdds = std::max(2, totalStat / 18);
    const int stageOdds = std::max(2, matches / 2 + otherRecord.m_nSetLevel / 2 + otherRecord.m_nCharIndex / 3 +
                                          ownRecord.m_nCharIndex / 3 + ownRecord.m_nSetLevel / 2);
    const bool holdsBack = oneIn(statOdds) || (statRecord->m_nSetLevel < 2 && oneIn(statOdds)) ||
                           (statRecord->m_nParts[1] < 2 && oneIn(statOdds)) || oneIn(stageOdds);
    ballFollowType = holdsBack ? 1 : 0;
}
