// Character 2, the wood fighter: a leaf thrown across the court, and a power
// spike that runs along the ground behind a swarm of butterflies; the leading
// butterfly catches an opponent on the ground in a tree.
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/actions/GXTintTo.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXString.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/SkillActions.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketTypes.h"
#include "game/shell/HC.h"
#include "game/skills/SpecialForce.h"

namespace {

// Seconds from the power spike to the first ground spike, by special seed.
const float kSpikeDelays[5] = {1.0f, 1.8f, 2.8f, 4.0f, 5.0f};
// Each ground spike and the leading butterfly advance kSpikeStride five times, covering 5 × 240 =
// 1200 units.
const int kSpikeJumps = 5;
const float kSpikeStride = 240.0f;
// Fills skillSprites slots 0 to 9. Slot 0 is the leading butterfly that does the catching; the
// others only drift for show.
const int kButterflies = 10;
// How near the leading butterfly must pass, and how low the opponent must be.
const float kCatchReach = 80.0f;
const float kCatchHeight = 70.0f;
// The catch is released once the opponent's stunTimer has fallen to 0.5 or below.
const float kReleaseStun = 0.5f;

gx::GXSprite* SpriteAt(gx::GXArray* list, unsigned int index)
{
    // Every object InitSkillChar2 adds to effectList and effectList2 is a sprite, so this
    // unchecked cast holds for those lists.
    return static_cast<gx::GXSprite*>(list->objectAtIndex(index));
}

}  // namespace

void SpecialForce::InitSkillChar2()
{
    // Three leaves are drawn with additive blending, each with its own body, using the shared
    // throw handling.
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* leaf = SkillSprite("wood_ef_200.png", this, 0);
        if (!leaf) {
            return;
        }
        leaf->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
        leaf->setTag(kSkillTag);
        leaf->setFlipX(!fighter->positionFlag);
        skillObjects[i] = leaf;
        skillObjectBodies[i] = CreateSkillBody(leaf);
        HideSkillObject(leaf);
    }
    // Ground spikes go into effectList, anchored at the bottom so they stand on g_groundHeight.
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* spike = SkillSprite("wood_ef_1.png", this, 1);
        if (!spike) {
            return;
        }
        spike->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
        spike->setScale(2.0f);
        spike->setFlipX(!fighter->positionFlag);
        effectList->addObject(spike);
        HideSkillSprite(spike);
    }
    // The order fixes the indexes used elsewhere: 0 is the hold at the opponent's feet, 1 is the
    // tree over its head, and 2 is the additive ring.
    const struct {
        const char* frame;
        int z;
        gx::GXPoint anchor;
        bool additive;
    } pieces[] = {{"wood_ef_14.png", 2, {0.5f, 0.0f}, false},
                  {"wood_ef_25.png", 2, {0.5f, 0.0f}, false},
                  {"wood_ef_45.png", 3, {0.5f, 0.5f}, true}};
    for (const auto& piece : pieces) {
        gx::GXSprite* sprite = SkillSprite(piece.frame, this, piece.z);
        if (!sprite) {
            return;
        }
        sprite->setAnchorPoint(piece.anchor);
        if (piece.additive) {
            sprite->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
        }
        effectList2->addObject(sprite);
        HideSkillSprite(sprite);
    }
    // Butterflies flip the opposite way from the other sprites and get no physics body, so they
    // never collide.
    for (int i = 0; i < kButterflies; ++i) {
        gx::GXSprite* butterfly = SkillSprite("wood_ef_39.png", this, 4);
        if (!butterfly) {
            return;
        }
        butterfly->setBlendFunc({GL_ONE, GL_ONE});
        butterfly->setScale(1.5f);
        butterfly->setFlipX(fighter->positionFlag);
        skillSprites[i] = butterfly;
        skillBodies[i] = nullptr;
        HideSkillSprite(butterfly);
    }
    // The unit ends its special itself: no landing of the ball is reported.
    specialOnBall = false;
}

void SpecialForce::UpdateSkillChar2(float)
{
    StartSpecialWithoutBall(true);
    CheckCatchChar2();
    ReleaseCatchChar2();
    // While the tree is shown it is moved every frame to the opponent's head, so it follows the
    // opponent through the shake.
    gx::GXSprite* tree = SpriteAt(effectList2, 1);
    if (tree->isVisible() && fighter->opponent) {
        tree->setPosition(convertToNodeSpace(fighter->opponent->GetHeadSkinPos()));
    }
}

void SpecialForce::CheckCatchChar2()
{
    KZMonster* opponent = fighter->opponent;
    // Catching is checked only while the spike run is in state 4 or 5; the hit sets state 6 and
    // ending the special sets 0.
    if ((fighter->specialState != 4 && fighter->specialState != 5) || !opponent) {
        return;
    }
    const bool here = OpponentControlledHere();
    // The run counts as ongoing while any of the three spikes still has actions.
    bool spiking = false;
    for (unsigned int i = 0; i < 3; ++i) {
        spiking |= SpriteAt(effectList, i)->numberOfRunningActions() > 0;
    }
    // Once every spike has finished, the side that controls the opponent reports it and ends the
    // special.
    if (here && !spiking) {
        playLayer->SendNetworkData(PacketType::SkillHitFighter);
        SpecialStep3Char2();
    }
    gx::GXSprite* leader = skillSprites[0];
    const gx::GXPoint at = opponent->getPosition();
    const float bx = leader->getPositionX();
    // For example, with the leader at x 500, an opponent at x 560 standing 40 above its floor is
    // caught, but one at x 590 or 75 above its floor is not. The leader also has to be moving.
    const bool passing = leader->numberOfRunningActions() > 0 && at.x > bx - kCatchReach && at.x < bx + kCatchReach &&
                         at.y < opponent->startPosition.y + kCatchHeight;
    if (passing && here) {
        playLayer->SendNetworkData(PacketType::SpecialHitReceiver);
        SpecialHitChar2(true);
    }
}

void SpecialForce::ReleaseCatchChar2()
{
    gx::GXSprite* hold = SpriteAt(effectList2, 0);
    KZMonster* opponent = fighter->opponent;
    // This runs only while the hold is shown in catch state 6 and the opponent's stun has run down
    // to kReleaseStun or lower.
    if (!hold->isVisible() || fighter->specialState != 6 || !opponent || opponent->stunTimer > kReleaseStun) {
        return;
    }
    // Resetting the state first makes sure this runs once. Stopping the opponent's actions ends
    // the endless shake started by SpecialHitChar2.
    fighter->specialState = 0;
    ResetProcess();
    opponent->stopAllActions();
    PlaySound("CF_2PowerSpikeUnlock.mp3");
    gx::GXSprite* tree = SpriteAt(effectList2, 1);
    const struct {
        gx::GXSprite* sprite;
        const char* animation;
    } endings[] = {{hold, "CE2-CollisionBack"}, {tree, "CE2-TreeFade"}};
    // The hold and the tree each play a closing animation, fade out over 0.1 s and hide.
    for (const auto& ending : endings) {
        ending.sprite->stopAllActions();
        ending.sprite->runAction(gx::GXSequence::create(SkillAnimate(ending.animation), gx::GXFadeOut::create(0.1f),
                                                        SkillCallO(this, &SpecialForce::HideSkillSprite, ending.sprite),
                                                        nullptr));
    }
    fighter->SetEffectVisible(fighter->specialBurstEffect, false);
}

void SpecialForce::ExecuteSkillChar2(gx::GXNode* guarded)
{
    // Leaves use the shared throw, collision and hide handling.
    ThrowSkillObject(guarded);
}

void SpecialForce::SkillCollisionChar2(gx::GXNode* object, bool hitFighter)
{
    CollideSkillObject(object, hitFighter);
}

void SpecialForce::FinishSkillObjectChar2(gx::GXNode* object)
{
    HideSkillObject(object);
}

void SpecialForce::SpecialStep1Char2()
{
    // The seed picks the extra wait, from 1.0 s to 5.0 s. The same wait delays both spikes and the
    // leading butterfly, so they stay in step.
    const float wait = kSpikeDelays[SpecialSeedWithin(0, 4, 0)];
    const float side = fighter->positionFlag ? 1.0f : -1.0f;
    playLayer->ballInPlay = 1;
    const gx::GXPoint head = playLayer->convertToNodeSpace(fighter->GetHeadSkinPos());
    // Spikes start 70 units ahead of the fighter's head, on the ground.
    const gx::GXPoint start(head.x + direction * 70.0f, g_groundHeight);
    // Only spike 0 carries the quake, vibration, power pose and progress report, so each of these
    // happens once per special.
    for (unsigned int i = 0; i < 2; ++i) {
        gx::GXSprite* spike = SpriteAt(effectList, i);
        spike->setVisible(true);
        spike->setOpacity(0);
        spike->setScale(2.0f);
        spike->setPosition(start);
        gx::GXArray* jump = gx::GXArray::create();
        if (i == 0) {
            jump->addObject(SkillCallInt(this, &SpecialForce::MakeEarthQuake, 2));
            jump->addObject(SkillCall(this, &SpecialForce::vibration));
        }
        jump->addObject(SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CF_2PowerSpikeGo.mp3")));
        jump->addObject(SkillAnimate("CE2-Spiking"));
        // The 0.01 s move comes after the animation, so each spike plays in place and then hops
        // one stride.
        jump->addObject(gx::GXMoveBy::create(0.01f, gx::GXPoint(side * kSpikeStride, 0.0f)));
        gx::GXArray* run = gx::GXArray::create();
        if (i == 0) {
            run->addObject(SkillCall(this, &SpecialForce::PowerSpikeCharacter));
        }
        // Spike 1 trails spike 0 by 0.15 s. For seed 0 they start at 1.5 s and 1.65 s.
        run->addObject(SkillDelay((i == 0 ? 0.5f : 0.65f) + wait));
        run->addObject(gx::GXSpawn::create(gx::GXFadeTo::create(0.01f, 255),
                                           gx::GXRepeat::create(gx::GXSequence::create(jump), kSpikeJumps), nullptr));
        run->addObject(gx::GXFadeOut::create(0.05f));
        if (i == 0) {
            run->addObject(SkillCallInt(this, &SpecialForce::MakeDoneProgress, 0));
        }
        run->addObject(SkillCallO(this, &SpecialForce::HideSkillSprite, spike));
        spike->runAction(gx::GXSequence::create(run));
    }
    // At 0.65 s the fighter is freed to move again while the spikes are still running.
    runAction(gx::GXSequence::create(SkillDelay(0.65f), SkillCall(this, &SpecialForce::SpecialStep2Char2), nullptr));

    gx::GXSprite* ring = SpriteAt(effectList2, 2);
    ring->setVisible(true);
    ring->setOpacity(0);
    // The ring appears 20 units in front of the fighter, then at 0.3 s grows from 1 to 3 over 1.0
    // s and hides.
    ring->setPosition(gx::GXPoint(fighter->getPositionX() + direction * 20.0f, 65.0f));
    ring->setScale(1.0f);
    ring->runAction(gx::GXSequence::create(
        SkillDelay(0.3f), SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CF_2PowerSpike.mp3")),
        gx::GXSpawn::create(gx::GXScaleTo::create(1.0f, 3.0f), gx::GXFadeIn::create(0.05f), SkillAnimate("CE2-Ring"),
                            nullptr),
        SkillCallO(this, &SpecialForce::HideSkillSprite, ring), nullptr));

    gx::GXSprite* leader = skillSprites[0];
    leader->stopAllActions();
    leader->setVisible(true);
    leader->setOpacity(0);
    const float opponentFloor = fighter->opponent ? fighter->opponent->startPosition.y : g_groundHeight;
    // The leader starts 30 units behind the fighter and 15 above the opponent's floor, or above
    // g_groundHeight when there is no opponent.
    leader->setPosition(gx::GXPoint(fighter->getPositionX() - side * 30.0f, opponentFloor + 15.0f));
    // The leader starts 0.2 s after spike 0 and advances 240 every 0.3 s for 1.5 s, which puts it
    // level with the spikes' path.
    leader->runAction(gx::GXSequence::create(
        SkillDelay(0.7f + wait),
        gx::GXSpawn::create(
            gx::GXFadeIn::create(0.1f),
            gx::GXRepeat::create(gx::GXMoveBy::create(0.3f, gx::GXPoint(side * kSpikeStride, 0.0f)), kSpikeJumps),
            gx::GXRepeat::create(SkillAnimate("CE2-Butterfly"), 50), nullptr),
        SkillCallO(this, &SpecialForce::HideSkillSprite, leader), nullptr));
    BobButterflyChar2();

    for (int k = 1; k < kButterflies; ++k) {
        gx::GXSprite* butterfly = skillSprites[k];
        butterfly->stopAllActions();
        butterfly->setVisible(true);
        butterfly->setOpacity(0);
        butterfly->setPosition(gx::GXPoint(fighter->getPositionX(), 80.0f));
        // The random scale runs from 0.6 to 1.8 and the opacity from 150 to 219. Each butterfly
        // starts 0.03 s after the one before it and begins fading out 1.0 s in.
        butterfly->setScale(0.6f + static_cast<float>(gx::gxRandomInt() % 13) / 10.0f);
        const auto shade = static_cast<GLubyte>(150 + gx::gxRandomInt() % 70);
        butterfly->runAction(gx::GXSequence::create(
            SkillDelay(0.3f + 0.03f * static_cast<float>(k)),
            gx::GXSpawn::create(
                gx::GXFadeTo::create(0.5f, shade), gx::GXRepeat::create(SkillAnimate("CE2-Butterfly"), 10),
                gx::GXSequence::create(SkillDelay(1.0f), gx::GXFadeTo::create(0.5f, 0), nullptr), nullptr),
            SkillCallO(this, &SpecialForce::HideSkillSprite, butterfly), nullptr));
        // The drift runs from −50 to +49 across and from 0 to 99 upward.
        const float driftX = static_cast<float>(gx::gxRandomInt() % 100) - 50.0f;
        const float driftY = static_cast<float>(gx::gxRandomInt() % 100);
        butterfly->runAction(
            gx::GXSequence::create(SkillDelay(0.3f), gx::GXMoveBy::create(1.0f, gx::GXPoint(driftX, driftY)), nullptr));
    }

    // State 4 makes CheckCatchChar2 start testing. At 0.75 s MakeSpecialStatueForce raises the
    // state to 5, but only if the special is still running.
    fighter->specialState = 4;
    runAction(gx::GXSequence::create(SkillDelay(0.75f), SkillCallInt(this, &SpecialForce::MakeSpecialStatueForce, 5),
                                     nullptr));
    fighter->SetEffectVisible(fighter->powerGatherEffect, false);
    fighter->SetEffectVisible(fighter->powerFullEffect, false);
    fighter->SetEffectVisible(fighter->powerBurstEffect, true);
    if (fighter->specialBurstEffect) {
        // The burst effect is tinted green only when it exists; its visibility is set above in
        // either case.
        fighter->specialBurstEffect->setColor(gx::_gxColor3B{0, 255, 0});
    }
}

void SpecialForce::BobButterflyChar2()
{
    gx::GXSprite* leader = skillSprites[0];
    // Each bob moves +5, −10, +5, so the net change is zero per 0.3 s and the path is unchanged.
    // It runs until stopAllActions, which is why SpecialHitChar2 starts it again after stopping
    // the leader.
    leader->runAction(gx::GXRepeatForever::create(gx::GXSequence::create(
        gx::GXMoveBy::create(0.1f, gx::GXPoint(0.0f, 5.0f)), gx::GXMoveBy::create(0.1f, gx::GXPoint(0.0f, -10.0f)),
        gx::GXMoveBy::create(0.1f, gx::GXPoint(0.0f, 5.0f)), nullptr)));
    leader->runAction(gx::GXSequence::create(
        SkillDelay(0.33f),
        SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CF_2PowerSpikeButterfly.mp3")), nullptr));
}

void SpecialForce::SpecialStep2Char2()
{
    // Clears every lock on the boss's own fighter and stands it up. SpecialStep3Char2 reuses this
    // when the special ends.
    fighter->SetLockType(KZMonster::kAllLocks, false);
    StandLocalFighter();
}

void SpecialForce::SpecialStep3Char2()
{
    SpecialStep2Char2();
    fighter->specialState = 0;
    ResetProcess();
    // Spikes still shown shrink and fade over 0.3 s; hidden ones are left alone.
    for (unsigned int i = 0; i < 3; ++i) {
        gx::GXSprite* spike = SpriteAt(effectList, i);
        if (spike->isVisible()) {
            spike->stopAllActions();
            spike->runAction(gx::GXSequence::create(
                gx::GXSpawn::create(gx::GXFadeOut::create(0.3f), gx::GXScaleTo::create(0.3f, 0.0f), nullptr),
                SkillCallO(this, &SpecialForce::HideSkillSprite, spike), nullptr));
        }
    }
    gx::GXSprite* leader = skillSprites[0];
    if (leader->isVisible()) {
        leader->stopAllActions();
        // The leader flutters three more times while fading, then hides.
        leader->runAction(
            gx::GXSequence::create(gx::GXSpawn::create(gx::GXRepeat::create(SkillAnimate("CE2-Butterfly"), 3),
                                                       gx::GXFadeTo::create(0.3f, 0), nullptr),
                                   SkillCallO(this, &SpecialForce::HideSkillSprite, leader), nullptr));
    }
    if (fighter->opponent && fighter->opponent->armature) {
        // Any tint on the opponent's armature is faded back to white.
        fighter->opponent->armature->runAction(gx::GXTintTo::create(0.1f, 255, 255, 255));
    }
    fighter->SetEffectVisible(fighter->specialBurstEffect, false);
}

void SpecialForce::SpecialHitChar2(bool onCourt)
{
    // A hit off the court simply ends the special.
    if (!onCourt) {
        SpecialStep3Char2();
        return;
    }
    KZMonster* opponent = fighter->opponent;
    if (!opponent) {
        return;
    }
    // State 6 marks a catch: CheckCatchChar2 stops testing and ReleaseCatchChar2 waits for the
    // stun to run down.
    fighter->specialState = 6;
    ResetProcess();
    PlaySound("CF_2PowerSpikeLock.mp3");
    for (unsigned int i = 0; i < 3; ++i) {
        gx::GXSprite* spike = SpriteAt(effectList, i);
        spike->stopAllActions();
        spike->runAction(gx::GXSequence::create(
            gx::GXSpawn::create(gx::GXFadeOut::create(0.3f), gx::GXScaleTo::create(0.3f, 0.0f), nullptr),
            SkillCallO(this, &SpecialForce::HideSkillSprite, spike), nullptr));
    }
    gx::GXSprite* hold = SpriteAt(effectList2, 0);
    hold->stopAllActions();
    hold->setVisible(true);
    hold->setOpacity(0);
    hold->setPosition(gx::GXPoint(opponent->getPositionX(), g_groundHeight));
    hold->runAction(gx::GXSpawn::create(gx::GXFadeIn::create(0.05f), SkillAnimate("CE2-Collision"), nullptr));
    const gx::GXPoint head = convertToNodeSpace(opponent->GetHeadSkinPos());
    gx::GXSprite* leader = skillSprites[0];
    leader->stopAllActions();
    // The leader flies to the opponent's head in 0.5 s, and the tree starts growing there at 0.5
    // s, just as the leader arrives.
    leader->runAction(gx::GXSequence::create(
        gx::GXSpawn::create(gx::GXMoveTo::create(0.5f, head), gx::GXRepeat::create(SkillAnimate("CE2-Butterfly"), 10),
                            gx::GXSequence::create(SkillDelay(1.5f), gx::GXFadeTo::create(0.3f, 0), nullptr), nullptr),
        SkillDelay(1.5f), gx::GXFadeTo::create(0.3f, 0), SkillCallO(this, &SpecialForce::HideSkillSprite, leader),
        nullptr));
    BobButterflyChar2();
    gx::GXSprite* tree = SpriteAt(effectList2, 1);
    tree->stopAllActions();
    tree->setVisible(true);
    tree->setOpacity(0);
    tree->setPosition(head);
    tree->runAction(gx::GXSequence::create(
        SkillDelay(0.5f), gx::GXSpawn::create(gx::GXFadeIn::create(0.05f), SkillAnimate("CE2-TreeGrow"), nullptr),
        nullptr));
    // Each shake moves the opponent +2, −4, +2 over 0.06 s, so the position is unchanged. It runs
    // twice after every 1.0 s pause, until ReleaseCatchChar2 stops the opponent's actions.
    gx::GXFiniteTimeAction* shake = gx::GXSequence::create(
        gx::GXMoveBy::create(0.02f, gx::GXPoint(2.0f, 0.0f)), gx::GXMoveBy::create(0.02f, gx::GXPoint(-4.0f, 0.0f)),
        gx::GXMoveBy::create(0.02f, gx::GXPoint(2.0f, 0.0f)), nullptr);
    opponent->runAction(
        gx::GXRepeatForever::create(gx::GXSequence::create(SkillDelay(1.0f), gx::GXRepeat::create(shake, 2), nullptr)));
    opponent->HealthSpecial(false, true);
}

void SpecialForce::ReleaseSkillChar2() {}

void SpecialForce::MakeSpecialStatueForce(gx::GXObject* state)
{
    // A non-integer argument is ignored.
    auto* value = dynamic_cast<gx::GXInteger*>(state);
    if (!value) {
        return;
    }
    const short raised = static_cast<short>(value->getValue());
    const short now = fighter->specialState;
    // The state only ever moves forward and never leaves 0 (ended) or 6 (caught). A raise to 5
    // turns 4 into 5 but leaves 0, 5 and 6 as they are.
    if (now < raised && now != 0 && now != 6) {
        fighter->specialState = raised;
    }
}
