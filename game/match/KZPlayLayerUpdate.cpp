/*
 * Runs one frame of a match. The physics world steps with the raw frame time, then skills,
 * computer fighters, the ball trail, the sprite and body sync with fighter walking, contacts, the
 * ball's motion record and the shadows run with a time capped at kStepClamp. ballForecast is the
 * state they share. Each frame writes the ball's speed and heading into it, which the trail reads
 * on the next frame, and walking writes the own fighter's place into it for the AI. The frame also
 * runs the network host's rally restart, the early guard window, and music ducking while a special
 * plays.
 */
#include <algorithm>
#include <cmath>

#include "audio/AudioEngine.h"
#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/AttackDummy.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketRouter.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

namespace {

// The cap on every per-frame time except the world step, so a 0.2 s frame counts as 0.05 s.
const float kStepClamp = 0.05f;
// Shadows sit on this y, and their opacity falls linearly from 255 at this line to 0 at
// kDesignHeight above it.
const float kShadowLine = 65.0f;
const float kDesignHeight = 640.0f;

// Index 0 is the copy nearest the ball: white and most opaque, fading through blue to a black
// tail.
const GLubyte kTrailOpacity[3] = {230, 150, 100};
const gx::_gxColor3B kTrailColour[3] = {{255, 255, 255}, {0, 0, 255}, {0, 0, 0}};

// Special states 2 through 4 inclusive, during which a fighter takes no walk step and the ball
// shadow is hidden.
bool inSpecialSteps(const KZMonster* fighter)
{
    return fighter->specialState >= 2 && fighter->specialState <= 4;
}

}  // namespace

void KZPlayLayer::update(float dt)
{
    const float t = std::min(dt, kStepClamp);
    UpdateStage();
    UpdateClock(dt);
    // The world alone steps with the raw frame time; everything else with a
    // capped one, so a long frame cannot throw fighters or effects far.
    world->Step(dt, 8, 5);
    // A side whose skill pieces failed to load has no controller; the other
    // side's skills go on.
    for (SpecialForce* force : specialForces) {
        if (force) {
            force->update(t);
        }
    }
    ProcessComputerFighters(t);
    // This is read before UpdateBodies copies the stepped ball body into the sprite, so
    // UpdateBallSpeedEffect measures this frame's displacement against it.
    ballPosition = ballSprite->getPosition();
    AfterStep();
    // Both countdowns stop at zero rather than going negative.
    ballForecast.landingCountdown = std::max(ballForecast.landingCountdown - t, 0.0f);
    ballForecast.apexCountdown = std::max(ballForecast.apexCountdown - t, 0.0f);
    // The trail runs before UpdateBallSpeedEffect, so it scales the ball by the speed recorded on
    // the previous frame.
    UpdateBallTrail();
    UpdateBodies(t);
    ProcessContacts();
    UpdateBallSpeedEffect();
    UpdateShadows();
    // The counter stops at 60, and the guard window is open on counts 6 through 15, which is ten
    // frames.
    if (frameCounter < 60) {
        ++frameCounter;
        if (KZMonster* own = GetMonster(0)) {
            own->justGuardWindow = frameCounter >= 6 && frameCounter <= 15;
        }
    }
    predictionTimer += t;
    // Once predictionTimer passes 1 s, this resets the bodies on every frame whose predicted
    // landing is still at least 0.5 s away.
    if (predictionTimer >= 1.0f && ballForecast.landingCountdown >= 0.5f) {
        ResetWorldBodies();
    }
    UpdateControlIndicators();
    // Each tap timer grows until it reaches 1 and then freezes; for example, 0.98 plus 0.05 stops
    // at 1.03.
    if (leftTapTimer < 1.0f) {
        leftTapTimer += t;
    }
    if (rightTapTimer < 1.0f) {
        rightTapTimer += t;
    }
    if (gameInfo->m_nPosition == 1 && gameInfo->m_nNetworkGame && networkStartCounter > 9 && !finished) {
        // The peer's score packet went missing: the host restarts the rally.
        networkStartCounter = -1000;
        gameInfo->m_bRallyOver = true;
        ballLandedRight = false;
        ScheduleMatchOnce(static_cast<gx::GXScheduleSelector>(&KZPlayLayer::StartMatch), 0.5f);
        SendGameStatus(15, 0);
    }
    // Outside body state 2, the pressed-attack highlight and the fighter's marker are hidden.
    if (KZMonster* own = GetMonster(0); own && own->bodyState != 2) {
        if (attackPressedSprite && attackPressedSprite->getOpacity() != 0) {
            attackPressedSprite->stopAllActions();
            attackPressedSprite->setOpacity(0);
        }
        if (own->marker && own->marker->getOpacity() != 0) {
            own->HideMyMark(false);
        }
    }
    UpdateMusicVolume();
    playTime += t;
}

void KZPlayLayer::UpdateMusicVolume()
{
    // Only with music on and outside solo practice and a finished match.
    if (!g_musicOn || soloPractice || finished) {
        return;
    }
    gxaudio::AudioEngine* audio = gxaudio::AudioEngine::sharedEngine();
    const float volume = audio->getBackgroundMusicVolume();
    // While any fighter's special state is above 1, the music drops straight to half volume.
    // Otherwise it climbs back in steps of 0.008333334 per call, which takes 60 calls from 0.5 to
    // 1.0.
    const bool special = std::any_of(std::begin(monsters), std::end(monsters),
                                     [](const KZMonster* fighter) { return fighter && fighter->specialState > 1; });
    if (special) {
        if (volume != 0.5f) {
            audio->setBackgroundMusicVolume(0.5f);
        }
    } else if (volume != 1.0f) {
        audio->setBackgroundMusicVolume(std::min(volume + 0.008333334f, 1.0f));
    }
}

void KZPlayLayer::ProcessComputerFighters(float)
{
    // No fighter's AI runs once the rally is over.
    if (gameInfo->m_bRallyOver) {
        return;
    }
    const int mode = gameInfo->m_nGameMode;
    // Mode 5 and autoplay let the AI drive the player's own fighter as well.
    if (mode == 5 || gameInfo->m_bAutoplay) {
        if (KZMonster* own = GetMonster(0)) {
            own->ProcessAI(&ballForecast);
        }
    }
    // Mode 3 counts as a computer mode only with sub-mode 0.
    const bool computerMode =
        mode == 0 || mode == 1 || mode == 4 || mode == 5 || (mode == 3 && gameInfo->m_nSubMode == 0);
    if (!computerMode) {
        return;
    }
    KZMonster* driven = GetMonster(2);
    // With no monster for side 2, a network game falls back to monsters[1] when it is on side 0
    // without positionFlag.
    if (!driven && monsters[1] && monsters[1]->side == 0 && !monsters[1]->positionFlag && gameInfo->m_nNetworkGame) {
        driven = monsters[1];
    }
    if (driven && !IsTutorialPlay()) {
        driven->ProcessAI(&ballForecast);
    }
}

void KZPlayLayer::UpdateBallTrail()
{
    // Outside a live rally the ball keeps its plain scale, and the trail copies are hidden on the
    // ball so they start from it when shown again.
    if (gameInfo->m_bRallyOver || ballInPlay != 1) {
        ballSprite->setScale(1.0f);
        for (gx::GXSprite* trail : trailSprites) {
            trail->setVisible(false);
            trail->setPosition(ballSprite->getPosition());
        }
        return;
    }
    // Speed 39.2 gives 1.12 wide and 0.88 tall, so the ball squashes while keeping its area
    // roughly. Speed 35 or less gives 1.0, and the trail shows only from 1.07, which is speed
    // 37.45.
    const float s = std::clamp(ballForecast.ballMotion[0] / 35.0f, 1.0f, 1.17f);
    ballSprite->setScaleX(s);
    ballSprite->setScaleY(1.0f - (s - 1.0f));
    if (s < 1.07f) {
        for (gx::GXSprite* trail : trailSprites) {
            trail->setVisible(false);
            trail->setPosition(ballSprite->getPosition());
        }
        return;
    }
    // From the tail forward, so each copy takes its predecessor's place of the previous frame.
    for (int i = 2; i >= 0; --i) {
        gx::GXSprite* trail = trailSprites[i];
        gx::GXSprite* ahead = i == 0 ? ballSprite : trailSprites[i - 1];
        trail->setVisible(true);
        trail->setPosition(ahead->getPosition());
        trail->setScaleX(ahead->getScaleX());
        trail->setScaleY(ahead->getScaleY());
        trail->setRotation(ahead->getRotation());
        trail->setOpacity(kTrailOpacity[i]);
        trail->setColor(kTrailColour[i]);
    }
}

void KZPlayLayer::UpdateBodies(float dt)
{
    const bool practiceShots = gameInfo->m_nGameMode == 3 && gameInfo->m_nSubMode == 1;
    // For each body, either its sprite copies the body or the body is set from the sprite, chosen
    // by the node's tag.
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        gx::GXNode* node = reinterpret_cast<gx::GXNode*>(body->GetUserData().pointer);
        if (node) {
            const int tag = node->getTag();
            bool spriteFollows = true;
            if (tag == kBallTag) {
                // In practice shots (mode 3, sub-mode 1) the ball follows followFlag instead of
                // ballInPlay.
                spriteFollows = (practiceShots ? followFlag : ballInPlay) != 0;
            } else if (tag == kPracticeTag) {
                spriteFollows = followFlag != 0;
                if (practiceObjectB) {
                    node = practiceObjectB;
                }
            } else if (tag == kSkillTag) {
                // Skill bodies never drive their sprites; they are always placed where the sprite
                // is.
                spriteFollows = false;
            }
            if (tag != kLeftAloneTag) {
                if (spriteFollows && tag == kPracticeTag) {
                    B2BodyMovesSprite(node, body, gx::GXPoint(0.0f, 0.0f));
                } else if (spriteFollows) {
                    const b2Vec2 at = body->GetPosition();
                    node->setPosition(gx::GXPoint(at.x * kPixelsPerMetre, at.y * kPixelsPerMetre));
                    // Box2D angles are counter-clockwise radians and node rotations clockwise
                    // degrees, hence the negation and conversion; the body position is scaled from
                    // metres to pixels.
                    node->setRotation(-body->GetAngle() * kRadiansToDegrees);
                } else if (tag == kPracticeTag) {
                    B2BodyFollowSprite(node, body, gx::GXPoint(0.0f, 0.0f));
                } else {
                    body->SetTransform(
                        b2Vec2(node->getPositionX() / kPixelsPerMetre, node->getPositionY() / kPixelsPerMetre),
                        -node->getRotation() * kDegreesToRadians);
                }
            }
        }
        // Fighters are matched against every body, including bodies with no node, and the scan
        // stops at the first empty monster slot.
        for (KZMonster* fighter : monsters) {
            if (!fighter) {
                break;
            }
            if (fighter->body == body) {
                WalkMonster(fighter, dt);
            }
        }
    }
}

void KZPlayLayer::WalkMonster(KZMonster* fighter, float dt)
{
    // The walk step is cut in turn: halved by lock bit 4, zeroed in special steps, and divided by
    // 3.2 in body state 3.
    float step = fighter->walkSpeed * std::min(dt, kStepClamp);
    if (fighter->lockBits & (1u << 4)) {
        step /= 2.0f;
    }
    if (inSpecialSteps(fighter)) {
        step = 0.0f;
    }
    if (fighter->bodyState == 3) {
        step /= 3.2f;
    }
    KZMonster* opponent = fighter->opponent;
    // The pull uses the strength before its 0.2 rise and is capped at 7, with 5 added in body
    // state 2. For example, strength 6.9 pulls 6.9 and becomes 7.1, and the next call pulls 7.
    if (!soloPractice && opponent && opponent->attractActive && !fightersTouching && opponent->attractStrength > 0.0f) {
        float pull = opponent->attractStrength;
        opponent->attractStrength += 0.2f;
        pull = std::min(pull, 7.0f);
        if (fighter->bodyState == 2) {
            pull += 5.0f;
        }
        step += fighter->getPositionX() < opponent->getPositionX() ? pull : -pull;
    }
    gx::GXPoint next(fighter->getPositionX() + step, fighter->getPositionY());
    // The move is tested against the walls before it is applied. When it fails, the sprite stays
    // put, but the body is still placed from it below.
    fighter->movedThisFrame = CanMonsterMove(fighter->side, step);
    const bool walksToTarget =
        fighter->side == 2 || fighter->IsArenaCharacter() || (fighter == monsters[1] && fighter->side == 0);
    if (fighter->movedThisFrame) {
        if (walksToTarget) {
            float offset = (fighter->lockBits & (1u << 1)) ? 200.0f : 0.0f;
            if (fighter->positionFlag) {
                offset = -offset;
            }
            const float target = ballForecast.predictedLanding.x + offset;
            const float x = fighter->getPositionX();
            // A step that would cross the predicted landing stops on it: at x 395 with target 400
            // and step 10, next.x becomes 400 rather than 405.
            if ((step > 0.0f && x <= target && next.x > target) || (step < 0.0f && x >= target && next.x < target)) {
                next.x = target;
            }
        }
        if (fighter->bodyState == 0) {
            fighter->MakeWalk(fighter->walkType);
        }
        fighter->setPosition(next);
        if (fighter->side == 0) {
            ballForecast.ownFighterPos = next;
            ballForecast.ownWalkState = fighter->walkType;
        }
    }
    if (walksToTarget) {
        // With lock bit 1 the target sits 200 px to the right of the landing, or 200 to the left
        // with positionFlag. Arrival compares whole pixels, so 399.7 against 399 counts.
        const float offset = (fighter->lockBits & (1u << 1)) ? (fighter->positionFlag ? -200.0f : 200.0f) : 0.0f;
        if (static_cast<int>(fighter->getPositionX()) ==
            static_cast<int>(ballForecast.predictedLanding.x) + static_cast<int>(offset)) {
            fighter->aiArrived = true;
        }
    }
    const gx::GXSize size = fighter->getContentSize();
    // The body is placed half the sprite's content size below and to the left of the sprite's
    // position, converted to metres.
    fighter->body->SetTransform(b2Vec2((fighter->getPositionX() - size.width / 2.0f) / kPixelsPerMetre,
                                       (fighter->getPositionY() - size.height / 2.0f) / kPixelsPerMetre),
                                -fighter->getRotation() * kDegreesToRadians);
}

bool KZPlayLayer::CanMonsterMove(short side, float step)
{
    // The fighter is looked up by side, and a missing fighter, lock bit 0 or body state 3 or 4 all
    // refuse the move.
    KZMonster* fighter = GetMonster(side);
    if (!fighter) {
        return false;
    }
    if ((fighter->lockBits & 1u) || fighter->bodyState == 3 || fighter->bodyState == 4) {
        return false;
    }
    // w is a third of the sprite width, or half for big characters. The walls' positions are read
    // in metres and scaled to pixels.
    const float w = fighter->getContentSize().width / (fighter->IsBigChar() ? 2.0f : 3.0f);
    const float d = -step;
    const float x = fighter->getPositionX();
    const float divider = wallBodies[4]->GetPosition().x * kPixelsPerMetre;
    // With positionFlag the fighter lives between wall 0 and the divider (wall 4). Without it, it
    // lives between the divider and wall 1.
    if (fighter->positionFlag) {
        if (step > 0.0f && x + w + d >= divider) {
            return false;
        }
        if (step < 0.0f && x - w / 3.0f - d <= wallBodies[0]->GetPosition().x * kPixelsPerMetre) {
            return false;
        }
        return true;
    }
    if (step > 0.0f && x + w / 3.0f + d >= wallBodies[1]->GetPosition().x * kPixelsPerMetre) {
        return false;
    }
    if (step < 0.0f && x - w / 1.26f - d <= divider) {
        return false;
    }
    return true;
}

void KZPlayLayer::UpdateBallSpeedEffect()
{
    const b2Vec2 velocity = ballBody->GetLinearVelocity();
    const gx::GXPoint at = ballSprite->getPosition();
    // The heading is measured clockwise from straight up, in (-180, 180]: moving up gives 0, right
    // 90, left -90 and down 180.
    float heading = 90.0f - std::atan2(at.y - ballPosition.y, at.x - ballPosition.x) * kRadiansToDegrees;
    if (heading < 0.0f) {
        heading += 360.0f;
    }
    if (heading > 180.0f) {
        heading -= 360.0f;
    }
    float* motion = ballForecast.ballMotion;
    // Slot 0 is the body's speed in Box2D units, which the next frame's trail reads. Slots 2 and 3
    // hold the sprite's pixel position, and slots 4 and 5 the velocity.
    motion[0] = velocity.Length();
    motion[1] = heading;
    motion[2] = at.x;
    motion[3] = at.y;
    motion[4] = velocity.x;
    motion[5] = velocity.y;
}

void KZPlayLayer::UpdateShadows()
{
    for (int i = 0; i < 2; ++i) {
        KZMonster* fighter = monsters[i];
        gx::GXSprite* shadow = shadowSprites[i];
        if (!fighter) {
            // A solo course's target has no shadow of its own until its course gives it one.
            shadow->setOpacity(0);
            continue;
        }
        const float scale = shadow->getScale();
        // The shadow shrinks by 0.1 per frame while the fighter is airborne and its scale is above
        // 0.7, and grows back by 0.1 up to 1.0 on landing.
        if (fighter->airborne && scale > 0.7f) {
            shadow->setScale(scale - 0.1f);
        } else if (!fighter->airborne && scale < 1.0f) {
            shadow->setScale(scale + 0.1f);
        }
        shadow->setPosition(gx::GXPoint(fighter->getPositionX(), kShadowLine));
        // A fighter at y 385 gives (640 - 385 + 65) * 255 / 640, which is 127.
        const int opacity =
            static_cast<int>((kDesignHeight - fighter->getPositionY() + kShadowLine) * 255.0f / kDesignHeight);
        shadow->setOpacity(static_cast<GLubyte>(opacity & 0xFF));
    }
    gx::GXSprite* ballShadow = shadowSprites[2];
    ballShadow->setPosition(gx::GXPoint(ballSprite->getPositionX(), kShadowLine));
    float target = 0.0f;
    if (ballSprite->getOpacity() != 0 && ballSprite->isVisible()) {
        const float wanted = 255.0f * (kDesignHeight - ballSprite->getPositionY() + kShadowLine) / kDesignHeight;
        const float current = ballShadow->getOpacity();
        // The ball shadow's opacity moves at most 10 per frame toward the height-based value. A
        // hidden or transparent ball sends it straight to 0.
        target = std::clamp(wanted, current - 10.0f, current + 10.0f);
    }
    const bool special = std::any_of(std::begin(monsters), std::end(monsters),
                                     [](const KZMonster* fighter) { return fighter && inSpecialSteps(fighter); });
    // A special in its steps hides the ball shadow outright.
    ballShadow->setOpacity(special ? 0 : static_cast<GLubyte>(std::clamp(target, 0.0f, 255.0f)));
}

SpecialForce* KZPlayLayer::IsSpecialExecuted()
{
    // This returns the first skill whose fighter is in special state 5 and acts on the ball, and
    // stops at the first empty slot.
    for (SpecialForce* force : specialForces) {
        if (!force) {
            break;
        }
        if (force->fighter->specialState == 5 && force->specialOnBall) {
            return force;
        }
    }
    return nullptr;
}
