/*
 * Runs one frame of a fighter's update. It fills the special gauges, moves the physics bodies to
 * match their sprites and puts the effects in place. It then turns held input bits into power
 * charging, a jump, animation 6 and a slide, counts down the stun, eases the fighter back to its
 * ground height and turns the head toward the forecast ball. `moveFlags` and `lockBits` are shared
 * by several of these steps, so order matters. For example, a small fighter's power bit is cleared
 * before the animation and `powerSpike` checks read it.
 */
#include <cmath>

#include "game/fighters/KZMonster.h"
#include "game/fighters/SnowMan.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUtils.h"

namespace {

// Fixed step of one sixtieth of a second for the gauges and the stun, used whatever `dt` is.
constexpr float kFrame = 1.0f / 60.0f;
// Box2D works in metres, so 64 pixels become 2 metres.
constexpr float kPixelsPerMetre = 32.0f;
// Pi over 180, to turn degrees into radians.
constexpr float kDegreesToRadians = 0.017453292f;
// Bits of `moveFlags`: jump held, power held and slide requested.
constexpr uint32_t kJumpHeld = 1u;
constexpr uint32_t kPowerHeld = 2u;
constexpr uint32_t kSlideRequested = 4u;
// Bits of `lockBits`; while one is set, the matching jump or slide is not started.
constexpr uint32_t kJumpLock = 2u;
constexpr uint32_t kSlideLock = 4u;

// Head bones whose name reads h, d at its second and third letters and 1 at
// its sixth: the back of a long head of hair, which turns only half as far.
bool isHairBone(gx::extension::GXBone* bone)
{
    const std::string& name = bone->getName();
    // Checking the size first keeps `name[5]` in range, so shorter names never count as hair.
    return name.size() >= 6 && name[1] == 'h' && name[2] == 'd' && name[5] == '1';
}

}  // namespace

void KZMonster::update(float dt)
{
    // Gauges fill only while the rally runs. Because the test is `<= 1.3`, a gauge can finish just
    // above 1.3, for example 1.29 becomes about 1.3067.
    if (!gameInfo->m_bRallyOver) {
        for (float& timer : specialGauges) {
            if (timer <= 1.3f) {
                timer += kFrame;
            }
        }
    }
    if (snowmanBody) {
        B2BodyFollowSprite(snowman, snowmanBody, gx::GXPoint(0.5f, 0.5f));
    }
    UpdateDotBody();
    UpdateEffectPositions();

    const bool playedHere = gameInfo->isSingleOrMultiUser(side);
    // Charging needs the spike held and power not yet full. It also needs either the power bit or
    // a side that is the multiplayer guest.
    if (spikeHeld && !powerFull && ((moveFlags & kPowerHeld) || gameInfo->isMultiGuest(side))) {
        chargeTime += dt;
        chargeSoundTimer += dt;
        // The gather sound repeats every 0.1 s of charging.
        if (chargeSoundTimer >= 0.1f) {
            PlaySound("CS_PowerGather.mp3");
            chargeSoundTimer = 0.0f;
        }
        // After 0.35 s of charging the power is full. Once `powerFull` is set, this branch is no
        // longer taken, so the else branch clears `chargeTime`.
        if (chargeTime > 0.35f && specialState < 2) {
            SetEffectVisible(powerGatherEffect, false);
            SetEffectVisible(powerBurstEffect, true);
            SetEffectVisible(powerFullEffect, true);
            powerFull = true;
            PlaySound("CS_PowerFull.mp3");
            chargeSoundTimer = 1.0f;
        }
    } else {
        // Letting go, or being full, restarts the charge from zero.
        chargeTime = 0.0f;
    }

    // Only a side played on this device starts a jump.
    if ((moveFlags & kJumpHeld) && !(lockBits & kJumpLock) && playedHere) {
        MakeJump();
    }
    // Clearing the power bit here, before the checks below, means a small fighter never plays
    // animation 6 from it and always has `powerSpike` cleared.
    if (small) {
        moveFlags &= ~kPowerHeld;
    }
    if ((side == 2 || IsArenaCharacter()) && bodyState == 2 && (moveFlags & kPowerHeld) && !spikeHeld && !spiking &&
        playedHere) {
        PlayAnimation(6, 0);
    }
    if ((moveFlags & kSlideRequested) && bodyState != 2 && !(lockBits & kSlideLock) && walkType != KZE_MWALK_STOP &&
        playedHere) {
        MakeSlide(false);
    }

    // The stun counts in frames, whatever the frame time; the peer ends the
    // stun of its own fighter.
    if ((side == 0 || side == 2) && stunTimer > 0.0f) {
        // During skill time the stun counts down only while the opponent's `specialState` is above
        // 1.
        const bool counts = !gameInfo->m_bSkillTime || (opponent && opponent->specialState > 1);
        if (counts) {
            stunTimer -= kFrame;
            // Half a frame of rounding left over is no stun.
            if (stunTimer <= kFrame / 2.0f) {
                // Example: 0.02 minus 1/60 leaves about 0.0033, which is within half a frame
                // (about 0.0083), so the stun ends.
                StuneDone(true);
            }
        }
    }

    // Ground height is the fighter's starting y.
    const float ground = startPosition.y;
    const float y = getPositionY();
    // Outside body states 2 and 3 and special states 3 to 5, y steps 10 toward the ground each
    // frame and snaps to it when close. Example: ground+25 becomes +15, then +5, then the ground
    // itself. From ground-8 it goes to +2, then snaps.
    if (bodyState != 2 && bodyState != 3 && y != ground && (specialState < 3 || specialState > 5)) {
        if (y - ground > 10.0f) {
            setPositionY(y - 10.0f);
        } else if (ground - y > 5.0f) {
            setPositionY(y + 10.0f);
        } else {
            setPositionY(ground);
        }
    }

    // Head tracking needs the bones, a ball forecast and live play.
    if (headBones && ballForecast && gameInfo->m_bPlaying) {
        RotateHeadAngle();
    }
    followDecisionTimer += dt;
    if (!(moveFlags & kPowerHeld)) {
        powerSpike = false;
    }
    // Called with 0 every frame.
    UpdateBoost(0.0f);
    // Character 9 plays action sound 11 every 0.27 s while in body state 2. The timer restarts in
    // every body state.
    if (character == 9) {
        transformSoundTimer += dt;
        if (transformSoundTimer >= 0.27f) {
            if (bodyState == 2) {
                PlayActionSound(11, false);
            }
            transformSoundTimer = 0.0f;
        }
    }
    walkSoundTimer += dt;

    // A small fighter's armature is held at 70% of `scale` and keeps the sign of its x scale,
    // which is its facing. With scale 1 and a flipped armature, the result is x -0.7 and y 0.7.
    if (small && armature) {
        const float smallScale = scale * 0.7f;
        if (armature->getScaleY() != smallScale || std::fabs(armature->getScaleX()) != smallScale) {
            armature->setScaleX(armature->getScaleX() < 0.0f ? -smallScale : smallScale);
            armature->setScaleY(smallScale);
        }
    }
}

// Puts the body on the node's world origin, divided by the game's scale factors and raised by a
// quarter of the armature height. It then shifts back by the anchor's share of the node size, in
// metres. The node's rotation in degrees is negated and turned into radians. Example: origin
// (320,160), size 64x64, anchor (0.5,0.5) gives (10-1, 5-1) = (9,4).
void KZMonster::B2BodyFollowSprite(gx::GXNode* node, b2Body* followingBody, const gx::GXPoint& anchor)
{
    if (!node || !followingBody) {
        return;
    }
    gx::GXPoint p = node->convertToWorldSpace(gx::GXPoint(0.0f, 0.0f));
    p.x /= gameInfo->m_fScaleX;
    p.y /= gameInfo->m_fScaleY;
    if (armature) {
        p.y += armature->getContentSize().height / 4.0f;
    }
    const gx::GXSize size = node->getContentSize();
    followingBody->SetTransform(b2Vec2(p.x / kPixelsPerMetre - size.width * anchor.x / kPixelsPerMetre,
                                       p.y / kPixelsPerMetre - size.height * anchor.y / kPixelsPerMetre),
                                -(node->getRotation() * kDegreesToRadians));
}

void KZMonster::UpdateDotBody()
{
    // The dot body is placed in court space, so without a plugged match and its court nothing
    // moves.
    KZFighterMatch* match = KZFighterMatch::Plugged();
    gx::GXNode* play = match ? match->Court() : nullptr;
    if (!dotBody || !dotSprite || !play) {
        return;
    }
    gx::GXPoint place = dotOffset;
    // In body state 3, characters 5, 8 and 15 put the dot at one third of the armature box width
    // and half its height. Character 7 puts it at the box centre. All others keep `dotOffset`.
    if (bodyState == 3 && armature) {
        const gx::GXRect box = armature->getBoundingBox();
        if (character == 5 || character == 8 || character == 15) {
            place = gx::GXPoint(box.size.width / 3.0f, box.size.height / 2.0f);
        } else if (character == 7) {
            place = gx::GXPoint(box.size.width / 2.0f, box.size.height / 2.0f);
        }
    }
    dotSprite->setPosition(place);
    // The sprite's anchor point goes to world space, then into court space, then into metres, with
    // no rotation.
    const gx::GXPoint inMatch =
        play->convertToNodeSpace(dotSprite->convertToWorldSpace(dotSprite->getAnchorPointInPoints()));
    dotBody->SetTransform(b2Vec2(inMatch.x / kPixelsPerMetre, inMatch.y / kPixelsPerMetre), 0.0f);
}

void KZMonster::UpdateEffectPositions()
{
    const gx::GXPoint bodyCentre = SkinCentreInside(bodySkin);
    // The five power and burst effects sit on the body skin's centre. Effects that are null are
    // skipped.
    for (gx::GXSprite* effect :
         {powerGatherEffect, powerFullEffect, powerBurstEffect, specialBurstEffect, guardBurstEffect}) {
        if (effect) {
            effect->setPosition(bodyCentre);
        }
    }
    if (headSkin && stunEffect) {
        const gx::GXPoint headCentre = SkinCentreInside(headSkin);
        // The stun effect sits above the head skin's centre by 1/2.5 of the head height.
        stunEffect->setPosition(gx::GXPoint(headCentre.x, headCentre.y + headSkin->getContentSize().height / 2.5f));
    }
}

// Character 15 never turns its head.
void KZMonster::RotateHeadAngle()
{
    if (character == 15 || !ballForecast) {
        return;
    }
    const float x = getPositionX();
    const float halfWidth = getContentSize().width / 2.0f;
    // The eye point is at x and height/2.2 above y. Elements 2 and 3 of `ballMotion` are used as
    // the ball point.
    const gx::GXPoint eye(x, getPositionY() + getContentSize().height / 2.2f);
    const gx::GXPoint ball(ballForecast->ballMotion[2], ballForecast->ballMotion[3]);
    float angle = GetAngleBetweenPoints(eye, ball);
    // When `positionFlag` is false the angle is taken 180 degrees round, so the sign test below
    // works for both facings.
    if (!positionFlag) {
        angle -= 180.0f;
    }
    // `headAngle` moves 3.5 degrees a frame toward the ball's side and is held within ±35.
    headAngle += angle <= 0.0f ? -3.5f : 3.5f;
    if (std::fabs(headAngle) > 35.0f) {
        headAngle = headAngle < 0.0f ? -35.0f : 35.0f;
    }

    float applied = 0.0f;
    // The angle applies only when the ball lies fully past the fighter's half width on the side it
    // faces, and is capped at 20. Example: 33.5 + 3.5 = 37 is clamped to 35, then with the ball
    // ahead it is capped to 20.
    if (positionFlag) {
        if (x + halfWidth <= ball.x) {
            applied = headAngle;
            if (applied > 20.0f) {
                headAngle = 20.0f;
                applied = 20.0f;
            }
        }
    } else if (ball.x <= x - halfWidth) {
        applied = -headAngle;
        if (applied < -20.0f) {
            headAngle = 20.0f;
            applied = -20.0f;
        }
    }
    // A positive angle is kept only in body state 2.
    if (applied > 0.0f && bodyState != 2) {
        applied = 0.0f;
    }
    applied *= kDegreesToRadians;

    // Bones follow the angle in body states 0 to 2. Character 5 never follows, nor does character
    // 9 once its special state reaches 2.
    const bool follows = bodyState >= 0 && bodyState <= 2 && character != 5 && !(character == 9 && specialState >= 2);
    for (unsigned int i = 0; i < headBones->count(); ++i) {
        auto* bone = static_cast<gx::extension::GXBone*>(headBones->objectAtIndex(i));
        if (follows) {
            // For long-hair characters, the hair bones get half the angle.
            bone->setRotation(IsLongHairChar() && isHairBone(bone) ? applied / 2.0f : applied);
            continue;
        }
        if (headAngle == 0.0f) {
            continue;
        }
        // When not following, `headAngle` decays 3.5 toward zero once for each bone, not once per
        // frame, and snaps to zero below 3.5.
        headAngle += headAngle > 0.0f ? -3.5f : 3.5f;
        if (std::fabs(headAngle) < 3.5f) {
            headAngle = 0.0f;
        }
        bone->setRotation((character == 7 || character == 8) && isHairBone(bone) ? applied / 2.0f : applied);
    }
}
