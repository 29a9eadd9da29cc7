// Character 10, the fire fighter: a flame that runs along the ground, and a
// special that leaps over the net and dives with the ball onto one of three
// targets, leaving whirls of fire behind.
#include <cmath>

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXString.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/fighters/SkillActions.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

namespace {

// Drives the fire fighter's ground flame and its diving special. InitSkillChar10 creates three
// throwable flames with bodies, kTornadoes whirl sprites in effectSprites and kTrails trail
// sprites in skillSprites, and hides them all. A whirl is free while it runs no action.
// FreeTornadoChar10 finds a free one and WhirlChar10 plays it, both during specialState 3 and in
// the burst after the dive. SpecialStep1Char10 leaps to a point over the centre, and
// SpecialStep2Char10 dives to a target chosen by the walk. It then schedules SpecialStep3Char10,
// which lands, scatters whirls and schedules MakeSpecialDone.
const int kTornadoes = 10;
const int kTrails = 4;

// Wraps PlayEfSound, with the file name as a GXString, in a call action that can sit inside
// sequences.
gx::GXCallFuncO* SoundCall(SpecialForce* force, const char* file)
{
    return SkillCallO(force, &SpecialForce::PlayEfSound, gx::GXString::create(file));
}

}  // namespace

void SpecialForce::InitSkillChar10()
{
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* flame = SkillSprite("mfire_ef_60.png", this, 0);
        if (!flame) {
            return;
        }
        // GL_ONE_MINUS_DST_COLOR, GL_ONE gives a screen-like additive mix.
        flame->setBlendFunc({GL_ONE_MINUS_DST_COLOR, GL_ONE});
        flame->setScale(1.3f);
        flame->setFlipX(!fighter->positionFlag);
        flame->setTag(kSkillTag);
        skillObjects[i] = flame;
        skillObjectBodies[i] = CreateSkillBody(flame);
        HideSkillObject(flame);
    }
    specialOnBall = true;
    // Sets additive blending on the whole batch node.
    specificAnimation->m_pBatchNode->setBlendFunc({GL_ONE, GL_ONE});
    // The whirls play the shared store's frames, which a batch of this
    // character's sheet cannot draw: they stand on the controller itself.
    for (int i = 0; i < kTornadoes; ++i) {
        gx::GXSprite* tornado = SkillSprite("mfire_ef_1.png", this, 0);
        if (!tornado) {
            return;
        }
        tornado->setBlendFunc({GL_ONE, GL_ONE});
        // Alternate whirls are flipped and each gets a random starting rotation, so a burst of
        // them does not look uniform.
        tornado->setFlipX(i % 2 == 0);
        tornado->setRotation(static_cast<float>(gx::gxRandomInt() % 360));
        effectSprites[i] = tornado;
        HideSkillSprite(tornado);
    }
    for (int i = 0; i < kTrails; ++i) {
        // The trail frames are mfire_ef_20, 30, 40 and 50, from 20 + 10 * i.
        gx::GXSprite* trail =
            SkillSprite(gx::GXString::createWithFormat("mfire_ef_%d.png", 20 + 10 * i)->getCString(), this, 1);
        if (!trail) {
            return;
        }
        trail->setBlendFunc({GL_ONE, GL_ONE});
        // Anchored near the bottom, so the trail hangs from the fighter position that
        // UpdateSkillChar10 keeps copying onto it.
        trail->setAnchorPoint(gx::GXPoint(0.5f, 0.1f));
        trail->setOpacity(0);
        trail->setScale(5.0f);
        trail->setFlipX(!fighter->positionFlag);
        skillSprites[i] = trail;
        HideSkillSprite(trail);
    }
}

gx::GXSprite* SpecialForce::FreeTornadoChar10() const
{
    // Returns the first whirl with no running action and skips empty slots. It returns null when
    // every whirl is busy, and callers then skip the whirl.
    for (gx::GXSprite* tornado : effectSprites) {
        if (tornado && tornado->numberOfRunningActions() == 0) {
            return tornado;
        }
    }
    return nullptr;
}

// After delay, the whirl fades to 250 while CEA-TrailTornado plays, then fades out over 0.1 s,
// growing to scale over 0.4 s alongside. Hiding it at the end frees it for FreeTornadoChar10.
void SpecialForce::WhirlChar10(gx::GXSprite* tornado, gx::GXPoint at, float delay, float scale)
{
    tornado->setPosition(at);
    tornado->setVisible(true);
    tornado->setOpacity(0);
    tornado->setScale(1.0f);
    gx::GXFiniteTimeAction* whirl = gx::GXSpawn::create(
        gx::GXSequence::create(
            gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 250), SharedAnimate("CEA-TrailTornado"), nullptr),
            gx::GXFadeTo::create(0.1f, 0), nullptr),
        gx::GXScaleTo::create(0.4f, scale), nullptr);
    tornado->runAction(gx::GXSequence::create(SkillDelay(delay), whirl,
                                              SkillCallO(this, &SpecialForce::HideSkillSprite, tornado), nullptr));
}

void SpecialForce::UpdateSkillChar10(float)
{
    // While the special holds the ball (ballInPlay 0) in state 5 or sub-state 2, the ball is
    // carried 30 ahead along direction and 50 below the fighter.
    if ((fighter->specialState == 5 || fighter->specialSubState == 2) && playLayer->ballInPlay == 0) {
        ball->setPosition(gx::GXPoint(fighter->getPositionX() + 30.0f * direction, fighter->getPositionY() - 50.0f));
    }
    const gx::GXPoint at = fighter->getPosition();
    // In state 3 a whirl is dropped each time the fighter has moved more than 5 pixels from the
    // last drop. point moves only when a whirl was free, so a busy pool retries on the next frame.
    if (std::hypot(at.x - point.x, at.y - point.y) > 5.0f && fighter->specialState == 3) {
        if (gx::GXSprite* tornado = FreeTornadoChar10()) {
            point = at;
            WhirlChar10(tornado, at, 0.0f, 2.0f);
        }
    }
    // Visible trails follow the fighter every frame.
    for (int i = 0; i < kTrails; ++i) {
        if (skillSprites[i] && skillSprites[i]->isVisible()) {
            skillSprites[i]->setPosition(at);
        }
    }
}

void SpecialForce::ExecuteSkillChar10(gx::GXNode* guarded)
{
    ThrowSkillObject(guarded);
}

void SpecialForce::SkillCollisionChar10(gx::GXNode* object, bool hitFighter)
{
    CollideSkillObject(object, hitFighter);
}

void SpecialForce::FinishSkillObjectChar10(gx::GXNode* object)
{
    HideSkillObject(object);
}

void SpecialForce::SpecialStep1Char10()
{
    fighter->stopAllActions();
    // Clears bit value 2 of moveFlags; MakeSpecialDone and SpecialHitChar10 clear it again.
    fighter->moveFlags &= ~2u;
    fighter->bodyState = 2;
    fighter->jumpPhase = 1;
    playLayer->ballInPlay = 0;
    // Z order 6 for the special; MakeSpecialDone restores 5.
    fighter->setZOrder(6);
    runAction(gx::GXSequence::create(SkillDelay(0.13f), SoundCall(this, "C10_SpecialStart.mp3"), nullptr));
    runAction(gx::GXSequence::create(SkillCall(this, &SpecialForce::PowerSpikeCharacter),
                                     SkillCall(this, &SpecialForce::vibration), nullptr));
    ball->runAction(gx::GXSequence::create(SkillDelay(0.05f), gx::GXFadeTo::create(0.05f, 0), nullptr));
    // point starts at the takeoff spot for the whirl spacing in UpdateSkillChar10.
    point = fighter->getPosition();
    // The leap peaks 50 past the screen centre along direction, 60 below the top.
    const gx::GXPoint peak(gameInfo->m_obWinCenter.x + direction * 50.0f, gameInfo->m_obWinSize.height - 60.0f);
    // Waits 0.78 s, then moves to the peak in 0.1 s.
    fighter->runAction(gx::GXSequence::create(SkillDelay(0.78f), SoundCall(this, "C10_SpecialMove.mp3"),
                                              gx::GXEaseSineIn::create(gx::GXMoveTo::create(0.1f, peak)), nullptr));
    // Progress 0 is reported at 1.58 s, well after the leap.
    runAction(
        gx::GXSequence::create(SkillDelay(1.58f), SkillCallInt(this, &SpecialForce::MakeDoneProgress, 0), nullptr));
    runAction(gx::GXSequence::create(SkillDelay(0.1f), SkillCall(this, &SpecialForce::MakeQuakeEffect),
                                     SkillDelay(0.4f), SkillCallInt(this, &SpecialForce::MakeStageTint, 120), nullptr));
    ShowPowerBurst();
}

void SpecialForce::SpecialStep2Char10()
{
    // Short, medium and long dives, mirrored for the fighter on the right;
    // the walk held at this moment chooses.
    const float centre = gameInfo->m_obWinCenter.x;
    const bool left = fighter->positionFlag;
    // shift moves every target into the left half for the fighter with positionFlag false. On a
    // 960 screen (centre 480) the targets are 580, 720, 910 for one side and 100, 240, 430 for the
    // other.
    const float shift = left ? 0.0f : centre;
    const float targets[3] = {centre + 100.0f - shift, centre * 1.5f - shift,
                              gameInfo->m_obWinSize.width - 50.0f - shift};
    // The body tilt for each choice is mirrored by side and then by direction; trailAngles set the
    // trail rotation the same way.
    const float angles[3] = {left ? 25.0f : 0.0f, 10.0f, left ? 0.0f : 25.0f};
    const float trailAngles[3] = {left ? -15.0f : 43.0f, left ? -30.0f : 30.0f, left ? -43.0f : 15.0f};
    const int choice = fighter->walkType == KZE_MWALK_LEFT ? 0 : (fighter->walkType == KZE_MWALK_RIGHT ? 2 : 1);
    const float angle = angles[choice] * direction;
    // State 5 and sub-state 2 make UpdateSkillChar10 keep the ball at the fighter during the dive.
    fighter->specialState = 5;
    fighter->specialSubState = 2;
    fighter->runAction(gx::GXRotateTo::create(0.05f, angle));
    // Both sounds fire at once, then the dive takes 0.25 s to the target at the fighter's start
    // height. Step 3 is scheduled at 0.32 s, after the dive ends.
    fighter->runAction(gx::GXSequence::create(
        SoundCall(this, "C10_Special.mp3"), SoundCall(this, "CV_10PowerSpike.mp3"),
        gx::GXEaseSineIn::create(gx::GXMoveTo::create(0.25f, gx::GXPoint(targets[choice], fighter->startPosition.y))),
        nullptr));
    runAction(gx::GXSequence::create(SkillDelay(0.32f), SkillCall(this, &SpecialForce::SpecialStep3Char10), nullptr));
    // Only trails 1 and 3 are used here, playing CEA-TrailLong2 and CEA-TrailLong4.
    for (int i : {1, 3}) {
        gx::GXSprite* trail = skillSprites[i];
        trail->setPosition(fighter->getPosition());
        trail->setVisible(true);
        trail->setOpacity(0);
        trail->setRotation(trailAngles[choice]);
        gx::GXFiniteTimeAction* burn =
            SharedAnimate(gx::GXString::createWithFormat("CEA-TrailLong%d", i + 1)->getCString());
        trail->runAction(gx::GXSequence::create(
            SkillDelay(0.1f), gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 255), burn, nullptr),
            gx::GXFadeTo::create(0.1f, 0), SkillCallO(this, &SpecialForce::HideSkillSprite, trail), nullptr));
    }
}

void SpecialForce::SpecialStep3Char10()
{
    playLayer->ShowCustomEffect(fighter->getPosition(), 11, false, nullptr);
    runAction(gx::GXSequence::create(SkillCallInt(this, &SpecialForce::MakeBigEarthQuake, 3), SkillDelay(0.1f),
                                     SkillCallInt(this, &SpecialForce::MakeStageTint, 255), nullptr));
    // The ball returns to play at the landing, and sub-state 0 ends the carrying; specialState 5
    // remains until MakeSpecialDone or SpecialHitChar10 clears it.
    playLayer->ballInPlay = 1;
    ball->stopAllActions();
    ball->setScale(1.0f);
    fighter->specialSubState = 0;
    // After 0.68 s the fighter vanishes, jumps to startPosition and fades back in over 0.2 s,
    // ending at 0.9 s.
    fighter->runAction(gx::GXSequence::create(SkillDelay(0.68f), gx::GXFadeTo::create(0.01f, 0),
                                              gx::GXMoveTo::create(0.01f, fighter->startPosition),
                                              gx::GXFadeTo::create(0.2f, 255), nullptr));
    // landing is read before the delayed move runs, so it is still the dive's end point.
    const gx::GXPoint landing = fighter->getPosition();
    for (int i = 0; i < 10; ++i) {
        // For non-negative gxRandomInt values, offsets run from -50 to 49 on each axis and scale
        // from 1.0 to 1.9.
        const float dx = static_cast<float>(gx::gxRandomInt() % 100) - 50.0f;
        const float dy = static_cast<float>(gx::gxRandomInt() % 100) - 50.0f;
        const float scale = 1.0f + static_cast<float>(gx::gxRandomInt() % 10) / 10.0f;
        // The random values are drawn even when no whirl is free and the whirl is skipped.
        gx::GXSprite* tornado = FreeTornadoChar10();
        if (!tornado) {
            continue;
        }
        // Five whirls where it landed, five where it comes back.
        const gx::GXPoint around = i < 5 ? landing : fighter->startPosition;
        // The five whirls at the landing start at 0.57 s and the five at the start position at 0.7
        // s, just as the fighter reappears there.
        WhirlChar10(tornado, gx::GXPoint(around.x + dx, around.y + dy), i < 5 ? 0.57f : 0.7f, scale);
    }
    // MakeSpecialDone runs at 0.77 s, while the fighter is still fading back in.
    runAction(gx::GXSequence::create(SkillDelay(0.77f), SkillCall(this, &SpecialForce::MakeSpecialDone), nullptr));
    point = fighter->getPosition();
    ball->runAction(gx::GXFadeTo::create(0.1f, 255));
    // The dive tilt is reset at 0.3 s.
    fighter->runAction(gx::GXSequence::create(SkillDelay(0.3f), gx::GXRotateTo::create(0.001f, 0.0f), nullptr));
}

// Restores the fighter after the dive: it clears the move flag and state, runs ResetProcess and
// FinishSpecial, then zeroes body and jump fields, restores z order 5, ball opacity, animations
// and rotation.
void SpecialForce::MakeSpecialDone()
{
    fighter->moveFlags &= ~2u;
    fighter->specialState = 0;
    ResetProcess();
    FinishSpecial();
    fighter->bodyState = 0;
    fighter->jumpPhase = 0;
    fighter->setZOrder(5);
    ball->runAction(gx::GXFadeTo::create(0.1f, 255));
    fighter->animationsEnabled = true;
    fighter->setRotation(0.0f);
}

void SpecialForce::SpecialHitChar10(bool onCourt)
{
    fighter->GenerateSpecialAttackSeed();
    fighter->moveFlags &= ~2u;
    // Hitting the court frees the ball at once. Off the court it vibrates and, with an opponent
    // present, booms the ground. A just guard inside the window also frees the ball and bounces it
    // off the opponent; otherwise the ball waits for SpecialStep3Char10.
    if (onCourt) {
        playLayer->ballInPlay = 1;
        ball->stopAllActions();
        ball->setScale(1.0f);
        vibrate(0);
        fighter->setRotation(0.0f);
    } else {
        vibration();
        KZMonster* opponent = fighter->opponent;
        if (opponent) {
            if (opponent->justGuardWindow) {
                opponent->JustGuard();
                opponent->HealthSet(100.0f);
                fighter->specialSubState = 0;
                playLayer->ballInPlay = 1;
                ball->stopAllActions();
                ball->setScale(1.0f);
                ball->runAction(gx::GXFadeTo::create(0.1f, 255));
                playLayer->BounceBallOffMonster(opponent);
            }
            BoomGround();
        }
    }
    // The special state ends here on every path.
    fighter->specialState = 0;
    ResetProcess();
}

// Stops every whirl's running action, fades it out over 0.1 s and hides it; empty slots are
// skipped.
void SpecialForce::FadeOutEffects()
{
    for (int i = 0; i < kTornadoes; ++i) {
        gx::GXSprite* tornado = effectSprites[i];
        if (!tornado) {
            continue;
        }
        tornado->stopAllActions();
        tornado->runAction(gx::GXSequence::create(gx::GXFadeTo::create(0.1f, 0),
                                                  SkillCallO(this, &SpecialForce::HideSkillSprite, tornado), nullptr));
    }
}

void SpecialForce::ReleaseSkillChar10() {}
