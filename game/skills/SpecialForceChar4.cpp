// Character 4, the fire fighter: a fireball skimming across the court, and a
// warp above its own half from which ten fireballs rain on the opposing
// half, one of them carrying the ball.
#include <algorithm>

#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/actions/GXTintTo.h"
#include "engine/foundation/GXString.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/SkillActions.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUtils.h"
#include "game/skills/SpecialForce.h"

namespace {

const int kRain = 10;
const float kRainStep = 0.12f;
// The fireballs that may carry the ball: the fourth to the tenth.
const int kFirstCarrier = 3;
const int kLastCarrier = 9;

}  // namespace

// Builds three thrown fireballs with bodies, then ten falling fireballs in effectSprites and ten
// impacts in skillSprites under matching indices, then the two warp flashes. A failed sprite
// returns at once and leaves the later slots, and specialOnBall, unset.
void SpecialForce::InitSkillChar4()
{
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* fireball = SkillSprite("fire_ef_1.png", this, 0);
        if (!fireball) {
            return;
        }
        // One-one blending adds the colour and ignores alpha.
        fireball->setBlendFunc({GL_ONE, GL_ONE});
        // The flame is drawn upright: it flies lying on its side.
        fireball->setRotation(fighter->positionFlag ? -90.0f : 90.0f);
        fireball->setScale(0.7f);
        fireball->setFlipX(!fighter->positionFlag);
        fireball->setTag(kSkillTag);
        skillObjects[i] = fireball;
        skillObjectBodies[i] = CreateSkillBody(fireball);
        HideSkillObject(fireball);
    }
    for (int i = 0; i < kRain; ++i) {
        gx::GXSprite* fireball = SkillSprite("fire_ef_1.png", this, 1);
        if (!fireball) {
            return;
        }
        fireball->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
        fireball->setAnchorPoint(gx::GXPoint(0.5f, 0.2f));
        // Even-numbered falling fireballs are mirrored, so the rain doesn't look uniform.
        fireball->setFlipX(i % 2 == 0);
        effectSprites[i] = fireball;
        HideSkillSprite(fireball);
    }
    for (int i = 0; i < kRain; ++i) {
        gx::GXSprite* impact = SkillSprite("fire_ef_10.png", this, 1);
        if (!impact) {
            return;
        }
        impact->setAnchorPoint(gx::GXPoint(0.5f, 0.2f));
        impact->setFlipX(!fighter->positionFlag);
        skillSprites[i] = impact;
        // The impacts are visual only, so their body slot is cleared.
        skillBodies[i] = nullptr;
        HideSkillSprite(impact);
    }
    gx::GXSprite* outFlash = SharedSkillSprite("ef_common_60.png", 2);
    gx::GXSprite* inFlash = SharedSkillSprite("ef_common_60.png", 2);
    if (!outFlash || !inFlash) {
        return;
    }
    // This blend gives src·(1−dst) + dst·(1−src), which for a white flash inverts the backdrop.
    outFlash->setBlendFunc({GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_COLOR});
    outFlash->setScale(2.0f);
    inFlash->setScale(2.0f);
    // SpecialStep1Char4 hands slots 1 and 2 to WarpFighterUp as the outgoing and incoming flash.
    extraSprites[1] = outFlash;
    extraSprites[2] = inFlash;
    HideSkillSprite(outFlash);
    HideSkillSprite(inFlash);
    specialOnBall = true;
}

// No per-frame work for this character.
void SpecialForce::UpdateSkillChar4(float) {}

void SpecialForce::ExecuteSkillChar4(gx::GXNode* guarded)
{
    ThrowSkillObject(guarded);
}

void SpecialForce::SkillCollisionChar4(gx::GXNode* object, bool hitFighter)
{
    CollideSkillObject(object, hitFighter);
}

void SpecialForce::FinishSkillObjectChar4(gx::GXNode* object)
{
    HideSkillObject(object);
}

// Warps the fighter up with both flashes, playing sound, PowerSpikeCharacter and vibration as the
// warp's sequence. MakeDoneProgress(0) follows 1.25 s after the call.
void SpecialForce::SpecialStep1Char4()
{
    WarpFighterUp(
        extraSprites[1], extraSprites[2],
        gx::GXSequence::create(SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CF_4PowerSpike.mp3")),
                               SkillCall(this, &SpecialForce::PowerSpikeCharacter),
                               SkillCall(this, &SpecialForce::vibration), nullptr));
    runAction(
        gx::GXSequence::create(SkillDelay(1.25f), SkillCallInt(this, &SpecialForce::MakeDoneProgress, 0), nullptr));
}

// Rains ten fireballs from just ahead of the fighter onto random points of the opposing half, each
// 0.12 s after the last. The one with the seeded index carries the ball.
void SpecialForce::SpecialStep2Char4()
{
    const gx::GXSize ballSize = ball->getContentSize();
    const float centre = gameInfo->m_obWinCenter.x;
    // A ball as wide as a half court still lands somewhere on it.
    const int range = std::max(1, static_cast<int>(centre - ballSize.width));
    const int base = static_cast<int>(ballSize.width / 2.0f + centre);
    // The fighter's seed is clamped into kFirstCarrier..kLastCarrier before SpecialSeedWithin
    // picks the carrier from that same range.
    const int carrier = SpecialSeedWithin(kFirstCarrier, kLastCarrier,
                                          std::clamp<int>(fighter->specialAttackSeed, kFirstCarrier, kLastCarrier));
    for (int k = 0; k < kRain; ++k) {
        // Fireball 4, for example, waits 0.48 s.
        const float delay = kRainStep * static_cast<float>(k);
        const gx::GXPoint start(fighter->getPositionX() + direction * 30.0f, fighter->getPositionY());
        gx::GXPoint target(static_cast<float>(static_cast<int>(gx::gxRandomInt() % range) + base),
                           ballSize.height / 2.0f + 65.0f);
        if (!fighter->positionFlag) {
            target.x -= centre;
        }
        gx::GXSprite* fireball = effectSprites[k];
        fireball->setVisible(true);
        fireball->setOpacity(0);
        fireball->setPosition(start);
        // The argument order flips with the side, so the rotation, offset by 90° times direction,
        // points along the flight.
        const float angle =
            fighter->positionFlag ? GetAngleBetweenPoints(start, target) : GetAngleBetweenPoints(target, start);
        fireball->setRotation(angle - 90.0f * direction);
        fireball->runAction(gx::GXRepeat::create(SkillAnimate("CE4-Spiking"), 2));
        // Each fireball stays at opacity 0 until its delay passes, then fades in while flying for
        // 0.2 s, fades out and hides. SpecialHitChar4 relies on that zero opacity to find the
        // fireballs still waiting.
        fireball->runAction(gx::GXSequence::create(
            SkillDelay(delay),
            gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 255), gx::GXMoveTo::create(0.2f, target), nullptr),
            gx::GXFadeTo::create(0.05f, 0), SkillCallO(this, &SpecialForce::HideSkillSprite, fireball), nullptr));
        // The ball starts from the same point, waits the same delay, and calls step 3 as it
        // leaves. It then follows the carrier's path while returning to full size, opacity and
        // white tint.
        if (k == carrier) {
            ball->setPosition(start);
            ball->runAction(gx::GXSequence::create(
                SkillDelay(delay), SkillCall(this, &SpecialForce::SpecialStep3Char4),
                gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 255), gx::GXMoveTo::create(0.2f, target),
                                    gx::GXScaleTo::create(0.15f, 1.0f), gx::GXTintTo::create(0.1f, 255, 255, 255),
                                    nullptr),
                nullptr));
        }
        gx::GXSprite* impact = skillSprites[k];
        impact->setVisible(true);
        impact->setOpacity(0);
        // The impact sits at the target's x and starts 0.2 s after its fireball, just as the
        // fireball lands.
        impact->setPosition(gx::GXPoint(target.x, 65.0f));
        impact->runAction(gx::GXSequence::create(
            SkillDelay(delay + 0.2f),
            SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CS_BoomGround.mp3")),
            gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 255), SkillAnimate("CE4-Collision"), nullptr),
            gx::GXFadeTo::create(0.1f, 0), SkillCallO(this, &SpecialForce::HideSkillSprite, impact), nullptr));
    }
    // FinishSpecial comes at 1.2 s (10 × 0.12). The last fireball leaves at 1.08 s and lands at
    // 1.28 s.
    runAction(
        gx::GXSequence::create(SkillDelay(kRainStep * kRain), SkillCall(this, &SpecialForce::FinishSpecial), nullptr));
}

void SpecialForce::SpecialStep3Char4()
{
    // State 5 marks the ball as in flight with its fireball.
    fighter->specialState = 5;
}

// Handles the ball landing, both on the court and on the opponent. It stops the ball's actions,
// resets scale and state, and clears the pending rain before any effect is shown.
void SpecialForce::SpecialHitChar4(bool onCourt)
{
    fighter->GenerateSpecialAttackSeed();
    playLayer->ballInPlay = 1;
    ball->stopAllActions();
    ball->setScale(1.0f);
    fighter->specialState = 0;
    ResetProcess();
    // The fireballs still waiting for their turn never fall.
    for (int k = 0; k < kRain; ++k) {
        gx::GXSprite* fireball = effectSprites[k];
        // Visible but still transparent means the fireball's delay hasn't passed yet, so it and
        // its impact are hidden together.
        if (fireball->isVisible() && fireball->getOpacity() == 0) {
            HideSkillSprite(fireball);
            HideSkillSprite(skillSprites[k]);
        }
    }
    // FinishSpecial runs here as well as from step 2's timer, so a hit before 1.2 s finishes the
    // special early.
    FinishSpecial();
    fighter->MakeJumpBack();
    runAction(gx::GXSequence::create(SkillCallInt(this, &SpecialForce::MakeEarthQuake, 7), SkillDelay(0.1f),
                                     SkillCallInt(this, &SpecialForce::MakeStageTint, 255), nullptr));
    const gx::GXPoint ballAt = ball->getPosition();
    // A court landing shows effect 11 at the ball and returns without touching the opponent.
    if (onCourt) {
        vibrate(0);
        playLayer->ShowCustomEffect(ballAt, 11, false, nullptr);
        return;
    }
    vibration();
    if (KZMonster* opponent = fighter->opponent) {
        // A just-guard inside its window blocks the stun and sets health to 100. Otherwise the
        // stun is applied and effect 8 is shown midway between the opponent and the ball.
        if (opponent->justGuardWindow) {
            opponent->JustGuard();
            opponent->HealthSet(100.0f);
        } else {
            playLayer->ShowCustomEffect(MidPoint(opponent->getPosition(), ballAt), 8, false, nullptr);
            opponent->HealthStun(2, false);
        }
    }
}

// Nothing is released here for this character.
void SpecialForce::ReleaseSkillChar4() {}
