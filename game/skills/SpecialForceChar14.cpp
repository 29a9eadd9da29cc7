// Character 14, the shadow-seed fighter: a seed rolled along the ground, and
// a floor guard planted in its own half that kicks the ball back up at its
// next floor touch there and strikes the opponent from above it.
#include <cmath>

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXJumpActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXString.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/fighters/SkillActions.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

namespace {

// Entries of the controller's flags: the floor guard stands, and it has fired.
const int kGuardUp = 0;
// Set to false when the special starts.
const int kGuardUsed = 1;
// The gauge stays at this while the guard stands.
const float kHeldGauge = 30.0f;
// The bit of moveFlags that is cleared when the guard fires.
const uint32_t kSpikeMoveFlag = 2;
// The game mode in which ShowControlsChar14 leaves the pads hidden instead of showing them again.
const int kArenaMode = 5;

// Indices into effectSprites for the four guard pieces.
enum Piece { kBurst, kDust, kStrike, kGlow };

// The hold point is 10 units ahead of x at height 550. For example, x 100 with direction -1 gives
// (90, 550).
gx::GXPoint HoldPoint(float x, float direction)
{
    return gx::GXPoint(x + 10.0f * direction, 550.0f);
}

}  // namespace

void SpecialForce::InitSkillChar14()
{
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* seed = SkillSprite("wdw_ef_100.png", this, 0);
        if (!seed) {
            return;
        }
        seed->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
        seed->setFlipX(!fighter->positionFlag);
        seed->setTag(kSkillTag);
        skillObjects[i] = seed;
        skillObjectBodies[i] = CreateSkillBody(seed);
        HideSkillObject(seed);
    }
    gx::GXSprite* strike = SkillSprite("wdw_ef_40.png", this, 0);
    gx::GXSprite* burst = SkillSprite("wdw_ef_0.png", this, 0);
    gx::GXSprite* dust = SkillSprite("ston_ef_8.png", this, 0);
    gx::GXSprite* glow = SkillSprite("wdw_ef_41.png", playLayer, 4);
    // Any failure returns before the four pieces are stored, leaving every effect slot unset.
    if (!strike || !burst || !dust || !glow) {
        return;
    }
    burst->setAnchorPoint(gx::GXPoint(0.5f, 0.1f));
    burst->setScale(2.0f);
    burst->setFlipX(!fighter->positionFlag);
    dust->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
    dust->setFlipX(!fighter->positionFlag);
    glow->setScale(3.0f);
    glow->setBlendFunc({GL_ONE, GL_ONE});
    glow->setFlipX(!fighter->positionFlag);
    effectSprites[kStrike] = strike;
    effectSprites[kBurst] = burst;
    effectSprites[kDust] = dust;
    effectSprites[kGlow] = glow;
    for (gx::GXSprite* sprite : {strike, burst, dust, glow}) {
        HideSkillSprite(sprite);
    }
    // The match's floor rule fires this special, not a landing of the ball.
    specialOnBall = false;
}

void SpecialForce::UpdateSkillChar14(float)
{
    // While the guard stands the gauge is capped. For example, a boost of 45 drops to 30, while a
    // boost of 20 is untouched.
    if (flags[kGuardUp] && fighter->boost >= kHeldGauge) {
        fighter->boost = kHeldGauge;
    }
    // The special can start only when no guard stands.
    StartSpecialWithoutBall(!flags[kGuardUp]);
    const short state = fighter->specialState;
    // During special states 2 to 5, any return of the ball to play is undone and the ball is
    // pinned, invisible, at the hold point.
    if (state >= 2 && state <= 5 && playLayer->ballInPlay != 0) {
        playLayer->ballInPlay = 0;
        ball->setOpacity(0);
        ball->setPosition(HoldPoint(fighter->getPositionX(), direction));
    }
}

void SpecialForce::ExecuteSkillChar14(gx::GXNode* guarded)
{
    ThrowSkillObject(guarded);
}

void SpecialForce::SkillCollisionChar14(gx::GXNode* object, bool hitFighter)
{
    CollideSkillObject(object, hitFighter);
}

void SpecialForce::FinishSkillObjectChar14(gx::GXNode* object)
{
    HideSkillObject(object);
}

void SpecialForce::SpecialStep1Char14()
{
    // Raised at once, so the gauge cap starts now and a character-12 statue can no longer hit this
    // fighter.
    flags[kGuardUp] = true;
    flags[kGuardUsed] = false;
    runAction(gx::GXSequence::create(SkillDelay(0.1f), SkillCall(this, &SpecialForce::MakeQuakeEffect),
                                     SkillDelay(0.4f), SkillCallInt(this, &SpecialForce::MakeStageTint, 120), nullptr));
    float homeWait = 0.37f;
    gx::GXPoint hold = HoldPoint(fighter->getPositionX(), direction);
    // A fighter 70 or more from its start jumps home over 0.5 s, and the next step waits 0.67 s
    // instead of 0.37 s. The ball is then held over the start point rather than the current one.
    if (std::fabs(fighter->getPositionX() - fighter->startPosition.x) >= 70.0f) {
        homeWait = 0.67f;
        fighter->runAction(gx::GXJumpTo::create(0.5f, fighter->startPosition, 150.0f, 1));
        runAction(gx::GXSequence::create(SkillCallInt(this, &SpecialForce::AnimateOnceCharacter, 4), SkillDelay(0.5f),
                                         SkillCallInt(this, &SpecialForce::AnimateOnceCharacter, 5), nullptr));
        hold = HoldPoint(fighter->startPosition.x, direction);
    }
    playLayer->ballInPlay = 0;
    ball->runAction(gx::GXSequence::create(gx::GXFadeTo::create(0.2f, 0), gx::GXMoveTo::create(0.01f, hold), nullptr));
    const float scaleX = gameInfo->m_fScaleX;
    const float scaleY = gameInfo->m_fScaleY;
    // Zooms the play layer to 2.02 times its base scale, then settles at 2 times.
    playLayer->runAction(gx::GXSequence::create(gx::GXScaleTo::create(0.2f, 2.02f * scaleX, 2.02f * scaleY),
                                                gx::GXScaleTo::create(0.05f, 2.0f * scaleX, 2.0f * scaleY), nullptr));
    if (!fighter->positionFlag) {
        // The right half fills the view.
        const float shift = -(2.0f * gameInfo->m_obWinCenter.x) * scaleX;
        // With a centre of 240 and scaleX 1 the layer moves to x -480. At double scale the right
        // half, 240 to 480, then covers 0 to 480.
        playLayer->runAction(gx::GXEaseSineInOut::create(gx::GXMoveTo::create(0.2f, gx::GXPoint(shift, 0.0f))));
    }
    runAction(
        gx::GXSequence::create(SkillDelay(homeWait), SkillCall(this, &SpecialForce::SpecialStep2Char14), nullptr));
    // Hides the landing and anchor markers while the view is zoomed.
    for (gx::GXSprite* marker : {playLayer->anchorMarker, playLayer->landingMarker}) {
        if (marker) {
            marker->setVisible(false);
        }
    }
    ShowControlsChar14(false);
    ShowPowerBurst();
}

void SpecialForce::ShowControlsChar14(bool show)
{
    // Pads are hidden in every mode but shown again only outside arena mode. Buttons and the
    // pressed-attack sprite follow `show` in every mode.
    if (!show || gameInfo->m_nGameMode != kArenaMode) {
        for (int i = 0; i < 3; ++i) {
            for (gx::GXSprite* pad : {playLayer->leftPadSprites[i], playLayer->rightPadSprites[i]}) {
                if (pad) {
                    pad->setVisible(show);
                }
            }
        }
    }
    for (int i = 0; i < 2; ++i) {
        for (gx::GXSprite* button : {playLayer->specialButtonSprites[i], playLayer->specialGlowSprites[i],
                                     playLayer->slideButtonSprites[i], playLayer->jumpButtonSprites[i]}) {
            if (button) {
                button->setVisible(show);
            }
        }
    }
    if (playLayer->attackPressedSprite) {
        playLayer->attackPressedSprite->setVisible(show);
    }
}

void SpecialForce::SpecialStep2Char14()
{
    runAction(SkillCall(this, &SpecialForce::PowerSpikeCharacter));
    const auto say = [this](const char* file) {
        return SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create(file));
    };
    // Sound timeline: the seed throw at 0.5 s, the ground hit and water at 0.8 s, the foot at 2.0
    // s, and the exit at 3.5 s.
    runAction(gx::GXSequence::create(SkillDelay(0.5f), say("C14_SpecialSeedThrow.mp3"), SkillDelay(0.3f),
                                     say("CS_GroundHitNormal.mp3"), say("C14_SpecialWater.mp3"), SkillDelay(1.2f),
                                     say("C14_SpecialFoot.mp3"), SkillDelay(1.5f), say("C14_SpecialOut.mp3"), nullptr));
    // The guard is planted 4.5 s after this step starts.
    runAction(gx::GXSequence::create(SkillDelay(4.5f), SkillCall(this, &SpecialForce::SpecialStep3Char14), nullptr));
}

void SpecialForce::SpecialStep3Char14()
{
    const float centre = gameInfo->m_obWinCenter.x;
    // With a centre of 240 the guard sits at 365, or at 125 when positionFlag is set, which is the
    // same half that ball landings use for a left fighter in character 13.
    gx::GXPoint guard(1.5f * centre + 5.0f, g_groundHeight);
    if (fighter->positionFlag) {
        guard.x -= centre;
    }
    ShowControlsChar14(true);
    runAction(SkillCallInt(this, &SpecialForce::MakeStageTint, 255));
    gx::GXSprite* glow = effectSprites[kGlow];
    glow->setVisible(true);
    glow->setOpacity(0);
    glow->setPosition(gx::GXPoint(guard.x, guard.y + 10.0f));
    // The glow pulses between 140 and 50 every 2 s until SpecialHitChar14 stops it.
    glow->runAction(gx::GXRepeatForever::create(
        gx::GXSequence::create(gx::GXFadeTo::create(1.0f, 140), gx::GXFadeTo::create(1.0f, 50), nullptr)));
    // Undoes the zoom and, for a right fighter, the shift, in 0.1 s.
    playLayer->runAction(
        gx::GXEaseSineInOut::create(gx::GXScaleTo::create(0.1f, gameInfo->m_fScaleX, gameInfo->m_fScaleY)));
    if (!fighter->positionFlag) {
        playLayer->runAction(gx::GXEaseSineInOut::create(gx::GXMoveTo::create(0.1f, gx::GXPoint(0.0f, 0.0f))));
    }
    FinishSpecial();
    fighter->specialState = 0;
    ResetProcess();
    // The ball goes back into play, stopped, with fresh bodies, and fades in.
    playLayer->ballInPlay = 1;
    playLayer->StopBall();
    playLayer->ResetWorldBodies();
    fighter->padState = 2;
    ball->runAction(gx::GXFadeTo::create(0.1f, 255));
}

void SpecialForce::SpecialHitChar14(bool)
{
    fighter->moveFlags &= ~kSpikeMoveFlag;
    runAction(gx::GXSequence::create(SkillCall(this, &SpecialForce::MakeQuakeEffect),
                                     SkillCallInt(this, &SpecialForce::MakeBigEarthQuake, 5), SkillDelay(0.4f),
                                     SkillCallInt(this, &SpecialForce::MakeStageTint, 255), nullptr));
    vibration();
    playLayer->StopBall();
    // The ball is stopped first so the upward impulse of 178 starts from rest, and it is given no
    // spin.
    b2Body* body = playLayer->ballBody;
    body->ApplyLinearImpulse(b2Vec2(0.0f, 178.0f), body->GetPosition(), true);
    body->ApplyAngularImpulse(0.0f, true);
    runAction(SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CF_6PowerSpikeBurst.mp3")));
    const float ballX = ball->getPositionX();
    gx::GXSprite* burst = effectSprites[kBurst];
    burst->stopAllActions();
    // The burst grows from a flat line at the ball's floor spot to scale 2 with a short squash.
    burst->setScaleY(0.0f);
    burst->setPosition(gx::GXPoint(ballX, g_groundHeight));
    burst->setOpacity(0);
    burst->setVisible(true);
    burst->runAction(gx::GXSpawn::create(
        gx::GXFadeTo::create(0.03f, 255),
        gx::GXEaseSineInOut::create(gx::GXSequence::create(gx::GXScaleTo::create(0.05f, 2.0f),
                                                           gx::GXScaleTo::create(0.01f, 1.95f, 2.05f),
                                                           gx::GXScaleTo::create(0.01f, 2.0f), nullptr)),
        nullptr));
    // The burst plays idle twice, then attack, bling and die, with sounds between them, and then
    // fades out and hides.
    burst->runAction(gx::GXSequence::create(
        gx::GXRepeat::create(SkillAnimate("CEE-Idle"), 2),
        SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("C14_SpecialAttack.mp3")),
        SkillAnimate("CEE-Attack"),
        SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CF_3PowerSpikeBreak.mp3")),
        SkillAnimate("CEE-Bling"), SkillAnimate("CEE-Die"), gx::GXFadeTo::create(0.1f, 0),
        SkillCallO(this, &SpecialForce::HideSkillSprite, burst), nullptr));
    // The strike on the opponent follows 0.9 s later.
    runAction(gx::GXSequence::create(SkillDelay(0.9f), SkillCall(this, &SpecialForce::StrikeSeedChar14), nullptr));
    gx::GXSprite* dust = effectSprites[kDust];
    dust->stopAllActions();
    dust->setPosition(gx::GXPoint(ballX, g_groundHeight));
    dust->setOpacity(0);
    dust->setVisible(true);
    dust->runAction(gx::GXSequence::create(
        gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 255), SkillAnimate("CEE-Dust"), nullptr),
        gx::GXFadeTo::create(0.2f, 0), SkillCallO(this, &SpecialForce::HideSkillSprite, dust), nullptr));
    gx::GXSprite* glow = effectSprites[kGlow];
    // Stops the endless pulse and then fades the glow out.
    glow->stopAllActions();
    glow->runAction(gx::GXSequence::create(gx::GXFadeTo::create(0.05f, 0),
                                           SkillCallO(this, &SpecialForce::HideSkillSprite, glow), nullptr));
}

void SpecialForce::StrikeSeedChar14()
{
    gx::GXSprite* strike = effectSprites[kStrike];
    strike->stopAllActions();
    strike->setVisible(true);
    // The strike starts 115 above the ground at the ball's x, at scale 5.
    strike->setPosition(gx::GXPoint(ball->getPositionX(), g_groundHeight + 115.0f));
    strike->setScale(5.0f);
    // With no opponent the strike's target is its own spot, so it flashes in place.
    const gx::GXPoint target = fighter->opponent ? fighter->opponent->getPosition() : strike->getPosition();
    strike->runAction(gx::GXSequence::create(
        gx::GXSpawn::create(gx::GXFadeTo::create(0.015f, 255),
                            gx::GXEaseSineOut::create(gx::GXMoveTo::create(0.05f, target)), nullptr),
        SkillCall(this, &SpecialForce::ShowSeedHitChar14), gx::GXFadeTo::create(0.05f, 0),
        SkillCallO(this, &SpecialForce::HideSkillSprite, strike), nullptr));
    // Damage lands 0.05 s after the strike begins, at the end of its 0.05 s move.
    runAction(gx::GXSequence::create(SkillDelay(0.05f), SkillCall(this, &SpecialForce::DamageOpponent), nullptr));
}

void SpecialForce::ShowSeedHitChar14()
{
    if (fighter->opponent) {
        playLayer->ShowCustomEffect(MidPoint(fighter->opponent->getPosition(), effectSprites[kStrike]->getPosition()),
                                    9, false, nullptr);
    }
    // Dropping the guard ends the gauge cap, lets the special start again, and makes a
    // character-12 statue able to hit again.
    flags[kGuardUp] = false;
}

void SpecialForce::ReleaseSkillChar14()
{
    // Clears everything created inside the character's batch node.
    specificAnimation->m_pBatchNode->removeAllChildrenWithCleanup(true);
}
