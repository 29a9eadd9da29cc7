// Character 7, the light fighter: a light shot across the court, and a
// special that lifts the ball on a beam from the fighter's head, lets the
// player steer it and fires it along a swipe with wings and a trail.
#include <cmath>

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXBlink.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXProgressActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXArray.h"
#include "engine/misc_nodes/GXProgressTimer.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/fighters/LightWing.h"
#include "game/fighters/SkillActions.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUtils.h"
#include "game/skills/LightBall.h"
#include "game/skills/SpecialForce.h"

namespace {

// The effect list holds, in order, the aura, the head glow, the beam and the
// beam's pulse; the effect sprites the muzzle flash, the ball glow, the ball
// fire, the trail and then the five burst particles.
enum Light { kAura, kHeadGlow, kBeam, kBeamPulse };
// Indexes into effectSprites. kFirstParticle is also the count of non-particle sprites (4), so it
// sizes the frame and depth tables in InitSkillChar7. The five particles fill effectSprites[4] to
// effectSprites[8].
enum Flash { kMuzzle, kBallGlow, kBallFire, kTrail, kFirstParticle };
const int kParticles = 5;
// The one-time hints of the aim and of the opponent's half.
const int kAimHintFlag = 0;
// Both hint flags are indexes into flags. Once a flag is set, its hint is not shown again by these
// methods.
const int kAreaHintFlag = 1;
// Cap on auxTimer's magnitude. SteerBallChar7 builds auxTimer up by one per update, and
// UpdateSkillChar7 adds it to the ball's x each update, so the ball drifts at most 7 units per
// update.
const float kMaxDrift = 7.0f;

}  // namespace

// True only for a side-0 fighter that is not an arena character. InitSkillChar7 creates the aim
// bar and its back only under this test, so every use of ProgressBarChar7 or extraSprites[0] in
// this file is guarded by it.
bool SpecialForce::OwnOwnerChar7() const
{
    return fighter->side == 0 && !fighter->IsArenaCharacter();
}

// The unsigned cast folds negative indexes into the range check: -1 becomes a huge value and
// yields nullptr rather than a bad read.
gx::GXSprite* SpecialForce::LightChar7(int index) const
{
    // A set-up cut short by a missing frame leaves the list part filled.
    return static_cast<unsigned int>(index) < effectList->count()
               ? static_cast<gx::GXSprite*>(effectList->objectAtIndex(index))
               : nullptr;
}

// auxSlots[0] holds the bar as an integer. InitSkillChar7 stores it only when OwnOwnerChar7 holds,
// so callers test that first.
gx::GXProgressTimer* SpecialForce::ProgressBarChar7() const
{
    return reinterpret_cast<gx::GXProgressTimer*>(auxSlots[0]);
}

// Builds every node the character needs: three shots, the wing and light ball, the ground column,
// the beam group, the flash sprites, the burst particles and, for the own fighter, the aim bar.
// Each early return leaves everything after it unbuilt. Only a missing wing, light ball or bar
// sets m_bFrameMissing.
void SpecialForce::InitSkillChar7()
{
    const bool mirrored = !fighter->positionFlag;
    // The three shots fill skillObjects[0..2] and their bodies. They use additive blending and
    // stay hidden until thrown.
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* shot = SkillSprite("light_ef_200.png", this, 0);
        if (!shot) {
            return;
        }
        shot->setBlendFunc({GL_ONE, GL_ONE});
        shot->setTag(kSkillTag);
        shot->setFlipX(mirrored);
        skillObjects[i] = shot;
        skillObjectBodies[i] = CreateSkillBody(shot);
        HideSkillObject(shot);
    }
    specialOnBall = true;
    // The wing and light ball are kept in auxNode1 and auxNode2; the special steps cast them back
    // from there.
    LightWing* wing = LightWing::create(specificAnimation, fighter);
    LightBall* light = LightBall::create(specificAnimation);
    if (!wing || !light) {
        m_bFrameMissing = true;
        return;
    }
    addChild(wing);
    auxNode1 = wing;
    addChild(light);
    auxNode2 = light;
    gx::GXSprite* column = SkillSprite("light_ef_71.png", this, 3);
    gx::GXSprite* aura = SkillSprite("light_ef_53.png", this, 3);
    gx::GXSprite* headGlow = SkillSprite("light_ef_23.png", this, 3);
    gx::GXSprite* beam = SkillSprite("light_ef_19.png", this, 3);
    if (!column || !aura || !headGlow || !beam) {
        return;
    }
    // A bottom anchor makes the column rise from its base. SpecialStep1Char7 sets it at y 25 and
    // scales it around that point.
    column->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
    column->setScale(3.5f);
    column->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
    // The column lives alone in effectList2 (SpecialStep1Char7 reads index 0). The beam group goes
    // to effectList, so SpecialStep3Char7 can fade both lists together.
    effectList2->addObject(column);
    HideSkillSprite(column);
    aura->setBlendFunc({GL_ONE, GL_ONE});
    aura->setScale(2.0f);
    headGlow->setBlendFunc({GL_ONE, GL_ONE});
    beam->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
    // Anchored at its base, the beam can sit at the fighter's head, and FollowBeamChar7 stretches
    // it toward the ball through scaleY alone.
    beam->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
    beam->setScale(3.0f);
    // The pulse is a child of the beam, so it inherits the beam's stretch. That is why
    // FollowBeamChar7 counter-scales it.
    gx::GXSprite* pulse = SkillSprite("light_ef2_1.png", beam, 3);
    if (!pulse) {
        return;
    }
    pulse->setPosition(gx::GXPoint(beam->getContentSize().width / 2.0f, 0.0f));
    pulse->setScale(0.5f);
    // The insertion order must match the Light enum, because LightChar7 looks each part up by its
    // position in effectList.
    for (gx::GXSprite* part : {aura, headGlow, beam, pulse}) {
        part->setFlipX(mirrored);
        effectList->addObject(part);
        HideSkillSprite(part);
    }
    const char* const frames[kFirstParticle] = {"light_ef2_140.png", "light_ef2_141.png", "light_ef2_150.png",
                                                "light_ef2_160.png"};
    // Draw depths per Flash index. The trail's depth of 1 is relative to its parent, the ball
    // glow, not to this node.
    const int depths[kFirstParticle] = {-1, -1, 2, 1};
    for (int i = 0; i < kFirstParticle; ++i) {
        // The trail hangs off the ball glow so it moves and turns with it. This works because
        // kBallGlow (1) is created before kTrail (3).
        gx::GXNode* parent = i == kTrail ? static_cast<gx::GXNode*>(effectSprites[kBallGlow]) : this;
        effectSprites[i] = SkillSprite(frames[i], parent, depths[i]);
        if (!effectSprites[i]) {
            return;
        }
    }
    effectSprites[kBallGlow]->setPosition(gameInfo->m_obWinCenter);
    effectSprites[kBallFire]->setAnchorPoint(gx::GXPoint(0.5f, 0.9f));
    const gx::GXSize glowSize = effectSprites[kBallGlow]->getContentSize();
    effectSprites[kTrail]->setAnchorPoint(gx::GXPoint(0.5f, 0.2f));
    // The position is in the glow's local space. For a 100×130 glow, the trail sits at (50, 100).
    effectSprites[kTrail]->setPosition(gx::GXPoint(glowSize.width / 2.0f, glowSize.height / 1.3f));
    for (int i = 0; i < kFirstParticle; ++i) {
        HideSkillSprite(effectSprites[i]);
    }
    for (int i = 0; i < kParticles; ++i) {
        gx::GXSprite* particle = SkillSprite("light_ef2_70.png", this, 0);
        if (!particle) {
            return;
        }
        particle->setFlipX(gx::gxRandomInt() % 2 == 0);
        particle->setFlipY(gx::gxRandomInt() % 2 == 0);
        // The five particles start rotated 0, 72, 144, 216 and 288 degrees, with random flips, so
        // the burst looks scattered.
        particle->setRotation(72.0f * static_cast<float>(i));
        particle->setBlendFunc({GL_ONE, GL_ONE});
        effectSprites[kFirstParticle + i] = particle;
        HideSkillSprite(particle);
    }
    if (OwnOwnerChar7()) {
        gx::GXSprite* back = gx::GXSprite::create("ing_prog_back.png");
        gx::GXSprite* body = gx::GXSprite::create("ing_prog_body.png");
        gx::GXProgressTimer* bar = body ? gx::GXProgressTimer::create(body) : nullptr;
        if (!back || !bar) {
            m_bFrameMissing = true;
            return;
        }
        addChild(back, 14);
        // The back waits off-screen. UpdateSkillChar7 moves it onto the ball only while aiming.
        back->setPosition(gx::GXPoint(-1000.0f, -1000.0f));
        bar->setType(1);
        // The midpoint on the left edge and a change rate in x only make the fill shrink and grow
        // horizontally from the left.
        bar->setMidpoint(gx::GXPoint(0.0f, 0.5f));
        bar->setBarChangeRate(gx::GXPoint(1.0f, 0.0f));
        bar->setPercentage(0.0f);
        // The bar starts empty and transparent. SpecialStep1Char7 fills it to 99 and fades it in.
        bar->setOpacity(0);
        back->addChild(bar);
        bar->setPosition(gx::GXPoint(back->getContentSize().width / 2.0f, back->getContentSize().height / 2.0f));
        extraSprites[0] = back;
        auxSlots[0] = reinterpret_cast<intptr_t>(bar);
    }
}

// Runs every frame. specialState 2 and above means the ball drifts, 3 or 4 means aiming, and 5
// means fired.
void SpecialForce::UpdateSkillChar7(float)
{
    // State 4 asks to fire. Switching to 5 before the call means later updates skip this branch,
    // so step 2 starts once from here.
    if (fighter->specialState == 4) {
        fighter->specialState = 5;
        SpecialStep2Char7();
    }
    // Steering updates auxTimer on every frame. The drift only moves the ball once the special
    // reaches state 2.
    SteerBallChar7();
    if (fighter->specialState >= 2) {
        // auxTimer acts as a horizontal speed. Holding pad 1 for seven updates reaches +7, the
        // cap, per update.
        ball->setPositionX(ball->getPositionX() + auxTimer);
    }
    gx::GXSprite* ballGlow = effectSprites[kBallGlow];
    // After firing, the ball glow and its child trail ride along with the ball.
    if (fighter->specialState == 5 && ballGlow && ballGlow->isVisible()) {
        ballGlow->setPosition(ball->getPosition());
    }
    auto* light = static_cast<LightBall*>(auxNode2);
    const bool aiming = fighter->specialState == 3 || fighter->specialState == 4;
    // While aiming, the light ball is drawn where the real ball sits. The bar sits on the ball's
    // top edge at y plus half its height.
    if (light && light->bodySprite->isVisible() && aiming) {
        light->setPosition(ball->getPosition());
        if (OwnOwnerChar7() && extraSprites[0]) {
            extraSprites[0]->setPosition(
                gx::GXPoint(ball->getPositionX(), ball->getPositionY() + ball->getContentSize().height / 2.0f));
        }
    }
    // The hint is shown once, to a side-0 fighter, the first time the drifting ball is over the
    // opponent's area during the special.
    if (!flags[kAreaHintFlag] && fighter->side == 0 && fighter->opponent &&
        fighter->opponent->IsInMyArea(ball->getPositionX()) && fighter->specialState >= 2) {
        flags[kAreaHintFlag] = true;
        playLayer->DragAction(false, true);
    }
    FollowBeamChar7();
}

// Pad 0 steers left and pad 1 right, one unit per update. Any other pad value, or pushing into a
// wall margin, lets the drift decay by 0.3 per update.
void SpecialForce::SteerBallChar7()
{
    const float x = ball->getPositionX();
    const float far = gameInfo->m_obWinSize.width - 150.0f;
    const int pad = fighter->padState;
    // The ball keeps off the walls: it steers no further within 150 of them.
    const bool steers = !((x <= 150.0f && pad == 0) || (x >= far && pad == 1));
    if (steers && pad == 0) {
        auxTimer = std::max(auxTimer - 1.0f, -kMaxDrift);
    } else if (steers && pad == 1) {
        auxTimer = std::min(auxTimer + 1.0f, kMaxDrift);
    } else {
        // Decay trace: 2.0 becomes 1.7, 1.4, 1.1, 0.8, then 0.5, which snaps to 0.
        auxTimer += auxTimer > 0.0f ? -0.3f : (auxTimer < 0.0f ? 0.3f : 0.0f);
        // The snap stops 0.3 steps from overshooting zero and flipping sign forever on float
        // remainders.
        if (std::fabs(auxTimer) <= 0.6f) {
            auxTimer = 0.0f;
        }
    }
}

void SpecialForce::FollowBeamChar7()
{
    gx::GXSprite* beam = LightChar7(kBeam);
    gx::GXSprite* pulse = LightChar7(kBeamPulse);
    // The beam is only visible from SpecialStep1Char7 until SpecialStep3Char7 hides it, so outside
    // that span this does nothing.
    if (!beam->isVisible()) {
        return;
    }
    // The head position is converted into this node's space because the beam is this node's child.
    const gx::GXPoint head = convertToNodeSpace(fighter->GetHeadSkinPos());
    const gx::GXPoint target = ball->getPosition();
    const float distance = std::hypot(target.x - head.x, target.y - head.y);
    beam->setPosition(head);
    // Stretching by distance over content height makes the beam span head to ball. A 100-high
    // frame at distance 300 gets scaleY 3.
    beam->setScaleY(distance / beam->getContentSize().height);
    beam->setRotation(GetAngleBetweenPoints(head, target) + 90.0f);
    // The pulse keeps its height on screen however far the beam stretches.
    const float keep = 3.0f / beam->getScaleY();
    pulse->setScaleY(keep);
    // A new pulse starts only when the last one has finished: a 2-second climb, the 0.01 s snap
    // back and a 0.7 s pause.
    if (pulse->numberOfRunningActions() == 0 && pulse->isVisible()) {
        gx::gxLogDetail("%f", distance);
        // climb = distance/3 × 3·height/distance, which is just the beam's content height. In the
        // beam's local space, that carries the pulse from the head end to the ball end.
        const float climb = distance / 3.0f * keep;
        pulse->runAction(gx::GXSequence::create(
            gx::GXSpawn::create(
                gx::GXRepeat::create(SkillAnimate("CE7-LaserPulse"), 5),
                gx::GXEaseSineInOut::create(gx::GXSequence::create(gx::GXFadeTo::create(0.4f, 255), SkillDelay(1.4f),
                                                                   gx::GXFadeTo::create(0.2f, 0), nullptr)),
                gx::GXSequence::create(gx::GXEaseSineInOut::create(gx::GXMoveBy::create(2.0f, {0.0f, climb})),
                                       gx::GXMoveBy::create(0.01f, {0.0f, -climb}), nullptr),
                nullptr),
            SkillDelay(0.7f), nullptr));
    }
}

// Ordinary shots use the shared throw, collision and finish paths unchanged.
void SpecialForce::ExecuteSkillChar7(gx::GXNode* guarded)
{
    ThrowSkillObject(guarded);
}

void SpecialForce::SkillCollisionChar7(gx::GXNode* object, bool hitFighter)
{
    CollideSkillObject(object, hitFighter);
}

void SpecialForce::FinishSkillObjectChar7(gx::GXNode* object)
{
    HideSkillObject(object);
}

// Starts the special. It freezes the fighter, lifts the ball beside it to y 530 where it bobs and
// spins, then shows the wing, light ball, column, aura, head glow and beam. For the own fighter,
// it runs a 6-second bar whose end calls SpecialStep2Char7. Finally the real ball fades out, and
// UpdateSkillChar7 draws the light ball in its place.
void SpecialForce::SpecialStep1Char7()
{
    fighter->stopAllActions();
    fighter->bodyState = 2;
    fighter->jumpPhase = 1;
    // ballInPlay stays 0 through the special; SpecialStep3Char7 sets it back to 1.
    playLayer->ballInPlay = 0;
    if (fighter->side == 0 && !flags[kAimHintFlag]) {
        flags[kAimHintFlag] = true;
        playLayer->DragAction(true, true);
    }
    fighter->stopAllActions();
    // specialSubState 2 holds for one second, until MakeSpecial3ProgressForce resets it to 0
    // below.
    fighter->specialSubState = 2;
    if (OwnOwnerChar7()) {
        gx::GXProgressTimer* bar = ProgressBarChar7();
        // The bar drains from 99 to 0 over 6 s and then fires step 2 by itself. The blink starts
        // at 4 s and runs for the last 2 s. If the player fires first, SpecialStep2Char7 stops
        // these actions, so the timed call is dropped.
        bar->setPercentage(99.0f);
        bar->setVisible(true);
        bar->setColor({255, 255, 255});
        bar->runAction(gx::GXSequence::create(
            gx::GXSpawn::create(gx::GXProgressTo::create(6.0f, 0.0f), gx::GXFadeTo::create(0.2f, 255), nullptr),
            SkillCall(this, &SpecialForce::SpecialStep2Char7), nullptr));
        bar->runAction(gx::GXSequence::create(SkillDelay(4.0f), gx::GXBlink::create(2.0f, 7), nullptr));
        extraSprites[0]->runAction(gx::GXFadeTo::create(0.2f, 255));
    }
    auto* wing = static_cast<LightWing*>(auxNode1);
    // The wing appears at the fighter's feet and is readied after 0.6 s, as the column and aura
    // begin.
    wing->setPosition(fighter->getPosition());
    wing->runAction(gx::GXSequence::create(SkillDelay(0.6f), SkillCall(wing, &LightWing::MakeReadyWing), nullptr));
    runAction(gx::GXSequence::create(SkillDelay(1.0f), SkillCallInt(this, &SpecialForce::MakeSpecial3ProgressForce, 0),
                                     nullptr));
    runAction(SkillCall(this, &SpecialForce::PowerSpikeCharacter));
    // The stage tint drops to 70 here; SpecialHitChar7 tints back to 255.
    runAction(gx::GXSequence::create(SkillDelay(0.3f), SkillCallInt(this, &SpecialForce::MakeStageTint, 70), nullptr));
    auto* column = static_cast<gx::GXSprite*>(effectList2->objectAtIndex(0));
    column->setVisible(true);
    column->setOpacity(0);
    column->setPosition(gx::GXPoint(fighter->getPositionX(), 25.0f));
    // The column appears after 0.6 s, fades in while scaling to 3.5 (its initial scale), fades out
    // and hides: about 1.25 s in all.
    column->runAction(gx::GXSequence::create(
        SkillDelay(0.6f),
        gx::GXSpawn::create(gx::GXFadeTo::create(0.2f, 250), gx::GXScaleTo::create(0.35f, 3.5f, 3.5f), nullptr),
        gx::GXFadeOut::create(0.3f), SkillCallO(this, &SpecialForce::HideSkillSprite, column), nullptr));
    // Both offsets follow positionFlag: the ball rises 50 to one side of the fighter and spins in
    // the matching direction.
    const float lift = fighter->positionFlag ? 50.0f : -50.0f;
    const float turn = fighter->positionFlag ? 10.0f : -10.0f;
    ball->runAction(
        gx::GXEaseSineInOut::create(gx::GXMoveTo::create(1.0f, gx::GXPoint(fighter->getPositionX() + lift, 530.0f))));
    // The bob runs alongside the lift. MoveBy is relative, so ±15 stacks on whatever position the
    // MoveTo sets.
    ball->runAction(gx::GXRepeatForever::create(
        gx::GXSequence::create(gx::GXEaseSineInOut::create(gx::GXMoveBy::create(0.5f, {0.0f, -15.0f})),
                               gx::GXEaseSineInOut::create(gx::GXMoveBy::create(0.5f, {0.0f, 15.0f})), nullptr)));
    ball->runAction(gx::GXRepeatForever::create(gx::GXRotateBy::create(0.5f, turn)));
    auto* light = static_cast<LightBall*>(auxNode2);
    light->setRotation(0.0f);
    light->setVisible(true);
    light->MakeWings();
    // After 1.5 s the fighter plays animation 10 and bodyState is set to 2 again.
    runAction(gx::GXSequence::create(SkillDelay(1.5f), SkillCallInt(this, &SpecialForce::IdleCharacter, 2), nullptr));
    const gx::GXPoint head = convertToNodeSpace(fighter->GetHeadSkinPos());
    gx::GXSprite* aura = LightChar7(kAura);
    aura->setVisible(true);
    aura->setOpacity(0);
    aura->setPosition(fighter->getPosition());
    aura->runAction(gx::GXSequence::create(SkillDelay(0.6f),
                                           gx::GXSpawn::create(gx::GXRepeat::create(SkillAnimate("CE7-Aura"), 50),
                                                               gx::GXFadeTo::create(0.3f, 255), nullptr),
                                           nullptr));
    gx::GXSprite* headGlow = LightChar7(kHeadGlow);
    headGlow->setVisible(true);
    headGlow->setOpacity(0);
    headGlow->setPosition(head);
    headGlow->runAction(gx::GXSpawn::create(gx::GXRepeat::create(SkillAnimate("CE7-Head"), 50),
                                            gx::GXFadeTo::create(0.3f, 180), nullptr));
    gx::GXSprite* beam = LightChar7(kBeam);
    beam->setVisible(true);
    beam->setOpacity(0);
    beam->setPosition(head);
    beam->runAction(gx::GXSpawn::create(gx::GXRepeat::create(SkillAnimate("CE7-Laser"), 100),
                                        gx::GXFadeTo::create(0.3f, 255), nullptr));
    gx::GXSprite* pulse = LightChar7(kBeamPulse);
    pulse->setVisible(true);
    pulse->setOpacity(0);
    pulse->setPosition(gx::GXPoint(beam->getContentSize().width / 2.0f, 0.0f));
    // The real ball goes transparent; SpecialHitChar7 fades it back in.
    ball->runAction(gx::GXFadeTo::create(0.2f, 0));
    ShowPowerBurst();
    PlaySound("CF_7WingOpen.mp3");
}

// Picks the swipe's two points and turns them into an angle. The check order matters. A fighter
// with side 2 on the side where positionFlag is false takes the AI points reversed. A network
// side-1 fighter or an arena fighter takes the AI points ordered by positionFlag. Anyone else uses
// the play layer's drag, reversed when positionFlag is false. The result is then offset by -90 for
// each unit of direction.
float SpecialForce::AimAngleChar7() const
{
    const auto point = [](const b2Vec2& v) { return gx::GXPoint(v.x, v.y); };
    gx::GXPoint from = point(playLayer->aimStart);
    gx::GXPoint to = point(playLayer->aimEnd);
    const bool left = fighter->positionFlag;
    if (!left && fighter->side == 2) {
        from = point(fighter->aiAimEnd);
        to = point(fighter->aiAimStart);
    } else if ((fighter->side == 1 && gameInfo->m_nNetworkGame != 0) || fighter->IsArenaCharacter()) {
        from = point(left ? fighter->aiAimStart : fighter->aiAimEnd);
        to = point(left ? fighter->aiAimEnd : fighter->aiAimStart);
    } else if (!left) {
        std::swap(from, to);
    }
    return GetAngleBetweenPoints(from, to) + direction * -90.0f;
}

// Fires the special. For the own fighter, it hides the bar and sends AimedSpike. It then readies
// the light ball and wing particles, and turns the light ball to the aim angle. The muzzle flash,
// ball glow, ball fire and trail start at the light ball's position, rotated the same way. After
// 0.15 s, SpecialStep3Char7 and then ApplySpikeForce run.
void SpecialForce::SpecialStep2Char7()
{
    // Only the own fighter sends the packet, so one shot produces one message.
    if (OwnOwnerChar7()) {
        gx::GXProgressTimer* bar = ProgressBarChar7();
        bar->stopAllActions();
        bar->runAction(gx::GXFadeTo::create(0.1f, 0));
        extraSprites[0]->runAction(gx::GXFadeTo::create(0.2f, 0));
        playLayer->SendNetworkData(PacketType::AimedSpike);
    }
    // Reached both from the update at state 4 and from the bar's timer. Setting state 5 again
    // keeps both paths in the same state.
    fighter->specialState = 5;
    PlaySound("CF_7ArrowFire.mp3");
    auto* light = static_cast<LightBall*>(auxNode2);
    light->MakeReady();
    static_cast<LightWing*>(auxNode1)->MakeWingParticle();
    const float angle = AimAngleChar7();
    light->runAction(gx::GXRotateTo::create(0.1f, angle));
    const gx::GXPoint at = light->getPosition();
    gx::GXSprite* muzzle = effectSprites[kMuzzle];
    muzzle->setVisible(true);
    muzzle->setOpacity(0);
    muzzle->setScale(0.0f);
    muzzle->setPosition(at);
    // The muzzle grows in over 0.1 s while fading in over 0.05 s, then fades out and hides: about
    // 0.15 s in all.
    muzzle->runAction(gx::GXSequence::create(
        gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 255), gx::GXScaleTo::create(0.1f, 1.0f), nullptr),
        gx::GXFadeTo::create(0.05f, 0), SkillCallO(this, &SpecialForce::HideSkillSprite, muzzle), nullptr));
    muzzle->runAction(gx::GXRotateTo::create(0.1f, angle));
    gx::GXSprite* ballGlow = effectSprites[kBallGlow];
    ballGlow->setVisible(true);
    ballGlow->setOpacity(0);
    ballGlow->setPosition(at);
    // The glow appears after 0.1 s and stays. UpdateSkillChar7 then keeps it on the ball until
    // SpecialHitChar7 fades it.
    ballGlow->runAction(gx::GXSequence::create(SkillDelay(0.1f), gx::GXFadeTo::create(0.05f, 255), nullptr));
    ballGlow->runAction(gx::GXRotateTo::create(0.1f, angle));
    gx::GXSprite* fire = effectSprites[kBallFire];
    fire->setVisible(true);
    fire->setOpacity(0);
    fire->setScale(0.5f);
    fire->setPosition(at);
    fire->runAction(gx::GXSequence::create(
        SkillDelay(0.1f),
        gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 255), gx::GXScaleTo::create(0.05f, 3.0f),
                            SkillAnimate("CE7-BallFire"), nullptr),
        gx::GXFadeTo::create(0.1f, 0), SkillCallO(this, &SpecialForce::HideSkillSprite, fire), nullptr));
    fire->runAction(gx::GXRotateTo::create(0.1f, angle));
    // The trail needs no position or rotation here: it keeps its place in the glow's space from
    // InitSkillChar7 and turns with the glow.
    gx::GXSprite* trail = effectSprites[kTrail];
    trail->setVisible(true);
    trail->setOpacity(0);
    trail->setScale(0.5f);
    trail->runAction(gx::GXSequence::create(
        SkillDelay(0.1f),
        gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 255), gx::GXScaleTo::create(0.05f, 2.5f),
                            SkillAnimate("CE7-Trail"), nullptr),
        gx::GXFadeTo::create(0.1f, 0), SkillCallO(this, &SpecialForce::HideSkillSprite, trail), nullptr));
    // Step 3 runs first: it unlocks the fighter, sets ballInPlay to 1 and clears the effects, and
    // only then is the spike force applied.
    runAction(gx::GXSequence::create(SkillDelay(0.15f), SkillCall(this, &SpecialForce::SpecialStep3Char7),
                                     SkillCall(this, &SpecialForce::ApplySpikeForce), nullptr));
}

// Ends the firing pose. It unlocks and stands the fighter, clears bit 0 of moveFlags, puts the
// ball back in play and fades out every light effect. A fighter whose jumpPhase is neither 0 nor 3
// jumps back; otherwise it goes idle.
void SpecialForce::SpecialStep3Char7()
{
    fighter->SetLockType(KZMonster::kAllLocks, false);
    StandLocalFighter();
    fighter->moveFlags &= ~1u;
    playLayer->ballInPlay = 1;
    for (gx::GXArray* list : {effectList, effectList2}) {
        for (unsigned int i = 0; i < list->count(); ++i) {
            auto* node = static_cast<gx::GXNode*>(list->objectAtIndex(i));
            // Stopping first keeps the long repeat animations and earlier fades from fighting this
            // 0.1 s fade-out.
            node->stopAllActions();
            node->runAction(gx::GXSequence::create(gx::GXFadeTo::create(0.1f, 0),
                                                   SkillCallO(this, &SpecialForce::HideSkillSprite, node), nullptr));
        }
    }
    if (fighter->jumpPhase != 3 && fighter->jumpPhase != 0) {
        fighter->MakeJumpBack();
    } else {
        fighter->makeIdle();
    }
}

// Ends the special when the ball lands. It stops the drift, restores the ball's scale and opacity,
// tints the stage back, and bursts five particles at the ball. Only when onCourt is false and an
// opponent exists does the opponent either just-guard (which sets health 100) or get stunned in
// its current body state.
void SpecialForce::SpecialHitChar7(bool onCourt)
{
    // Pad state 2 is neither 0 nor 1, so SteerBallChar7 treats it as no input, and auxTimer is
    // zeroed as well.
    fighter->padState = 2;
    fighter->specialState = 0;
    auxTimer = 0.0f;
    vibration();
    PlaySound("CS_BoomAirLight.mp3");
    ResetProcess();
    runAction(gx::GXSequence::create(SkillCall(this, &SpecialForce::MakeQuakeEffect), SkillDelay(0.4f),
                                     SkillCallInt(this, &SpecialForce::MakeStageTint, 255), nullptr));
    gx::GXSprite* ballGlow = effectSprites[kBallGlow];
    ballGlow->runAction(gx::GXSequence::create(gx::GXFadeTo::create(0.5f, 0), SkillDelay(0.2f),
                                               SkillCallO(this, &SpecialForce::HideSkillSprite, ballGlow), nullptr));
    // This undoes the fade from SpecialStep1Char7: the ball pops from half size back to full over
    // 0.1 s.
    ball->setScale(0.5f);
    ball->runAction(gx::GXSpawn::create(gx::GXFadeTo::create(0.1f, 255), gx::GXScaleTo::create(0.1f, 1.0f), nullptr));
    for (int i = 0; i < kParticles; ++i) {
        gx::GXSprite* particle = effectSprites[kFirstParticle + i];
        particle->setVisible(true);
        particle->setOpacity(0);
        particle->setScale(0.5f);
        // Each particle lands near the ball. A random 47 gives an offset of 47 - 30 = 17.
        const float dx = static_cast<float>(gx::gxRandomInt() % 60) - 30.0f;
        const float dy = static_cast<float>(gx::gxRandomInt() % 60) - 30.0f;
        // A random 5 gives a spread of 5/10 + 1 = 1.5 times the base scale.
        const float spread = static_cast<float>(gx::gxRandomInt() % 13) / 10.0f + 1.0f;
        particle->setPosition(gx::GXPoint(ball->getPositionX() + dx, ball->getPositionY() + dy));
        // Each particle fades in, sinks 20 over 1 s and grows to its spread. It starts fading at
        // 0.9 s and is hidden after the longest part ends at 1.1 s.
        particle->runAction(gx::GXSequence::create(
            gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 220), SkillAnimate("CE7-WingParticle"),
                                gx::GXEaseIn::create(gx::GXMoveBy::create(1.0f, {0.0f, -20.0f}), 2.0f),
                                gx::GXEaseOut::create(gx::GXScaleTo::create(0.1f, spread), 3.0f),
                                gx::GXSequence::create(SkillDelay(0.9f), gx::GXFadeTo::create(0.2f, 0), nullptr),
                                nullptr),
            SkillCallO(this, &SpecialForce::HideSkillSprite, particle), nullptr));
    }
    KZMonster* opponent = fighter->opponent;
    if (onCourt || !opponent) {
        return;
    }
    if (opponent->justGuardWindow) {
        opponent->JustGuard();
        opponent->HealthSet(100.0f);
    } else {
        opponent->HealthStun(static_cast<short>(opponent->bodyState), false);
    }
}

// Clears the child nodes this character hung on other sprites: the pulse on the beam, the trail on
// the ball glow and the bar on its back.
void SpecialForce::ReleaseSkillChar7()
{
    if (gx::GXSprite* beam = LightChar7(kBeam)) {
        beam->removeAllChildrenWithCleanup(true);
    }
    if (effectSprites[kBallGlow]) {
        effectSprites[kBallGlow]->removeAllChildrenWithCleanup(true);
    }
    if (extraSprites[0]) {
        extraSprites[0]->removeAllChildrenWithCleanup(true);
    }
}

// Scheduled by SpecialStep1Char7 with 2. It plays animation 10 and writes the boxed value into
// bodyState.
void SpecialForce::IdleCharacter(gx::GXObject* bodyState)
{
    fighter->PlayAnimation(10, 1);
    fighter->bodyState = SkillInteger(bodyState, fighter->bodyState);
}

// Scheduled by SpecialStep1Char7 one second in with 0, clearing the specialSubState of 2 set at
// the start.
void SpecialForce::MakeSpecial3ProgressForce(gx::GXObject* lock)
{
    fighter->specialSubState = SkillInteger(lock, 0);
}
