// Character 0, the metal fighter: a blade thrown across the court, and a
// giant sword that smashes the ball down and bursts into falling shards.
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/actions/GXTintTo.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXString.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZAnimation.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/fighters/SkillActions.h"
#include "game/match/KZPlayLayer.h"
#include "game/skills/SpecialForce.h"

// Builds character 0's pieces once: three blades that fly as skill objects, the sword kept in
// effectList, ten shards with their own bodies on the play layer, and three effect sprites. Each
// early return follows a frame SkillSprite could not load, which already fails set-up, so the rest
// is left unbuilt.
void SpecialForce::InitSkillChar0()
{
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* blade = SkillSprite("metal_ef_200.png", this, 0);
        if (!blade) {
            return;
        }
        blade->setTag(kSkillTag);
        // Anchored at the bottom middle, drawn additively, and flipped when positionFlag is false
        // so it faces the same way as direction.
        blade->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
        blade->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
        blade->setFlipX(!fighter->positionFlag);
        skillObjects[i] = blade;
        skillObjectBodies[i] = CreateSkillBody(blade);
        HideSkillObject(blade);
    }
    gx::GXSprite* sword = SkillSprite("metal_ef_10.png", this, 1);
    if (!sword) {
        return;
    }
    sword->setScale(2.0f);
    // The sword is index 0 of effectList; the update, step and hit routines fetch it from there.
    effectList->addObject(sword);
    HideSkillSprite(sword);
    for (int i = 0; i < 10; ++i) {
        // Shards use frames 40 to 49 and belong to the play layer, not to this controller, at z 5.
        gx::GXSprite* shard =
            SkillSprite(gx::GXString::createWithFormat("metal_ef_%d.png", 40 + i)->getCString(), playLayer, 5);
        if (!shard) {
            return;
        }
        shard->setScale(1.5f);
        skillSprites[i] = shard;
        skillBodies[i] = playLayer->CreatePolygonBody(shard, 0.0f, false, false, false, false);
        HideSkillSprite(shard);
    }
    gx::GXSprite* trail = SkillSprite("metal_ef_60.png", this, 2);
    gx::GXSprite* flash = SharedSkillSprite("ef_common_60.png", 2);
    gx::GXSprite* flash2 = SharedSkillSprite("ef_common_60.png", 2);
    if (!trail || !flash || !flash2) {
        return;
    }
    trail->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
    trail->setRotation(-50.0f * direction);
    trail->setScale(2.0f);
    trail->setBlendFunc({GL_ONE, GL_ONE});
    flash->setScale(2.0f);
    flash->setBlendFunc({GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_COLOR});
    flash2->setScale(2.0f);
    effectSprites[0] = trail;
    effectSprites[1] = flash;
    effectSprites[2] = flash2;
    for (int i = 0; i < 3; ++i) {
        HideSkillSprite(effectSprites[i]);
    }
    specialOnBall = true;
}

void SpecialForce::UpdateSkillChar0(float)
{
    // While specialState is 5 the sword rides the ball, whose body position is scaled by 32: a
    // body at (5, 2) puts the sword at (160, 64).
    auto* sword = static_cast<gx::GXSprite*>(effectList->objectAtIndex(0));
    if (fighter->specialState == 5 && playLayer->ballBody) {
        const b2Vec2 at = playLayer->ballBody->GetPosition();
        sword->setPosition(gx::GXPoint(at.x * 32.0f, at.y * 32.0f));
        sword->setRotation(-45.0f * direction);
    }
    // The trail follows the sword only while both are shown.
    if (effectSprites[0]->isVisible() && sword->isVisible()) {
        effectSprites[0]->setPosition(sword->getPosition());
    }
    // Hidden shards are parked on their sprites every frame, so their bodies hold still until the
    // next throw.
    for (int i = 0; i < 10; ++i) {
        if (!skillSprites[i]->isVisible()) {
            ParkShard(i);
        }
    }
}

void SpecialForce::ParkShard(int index)
{
    // A parked shard rests where it is parked: it gathers no speed to carry
    // into its next throw.
    b2Body* body = skillBodies[index];
    playLayer->B2BodyFollowSprite(skillSprites[index], body, skillSprites[index]->getAnchorPoint());
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    body->SetAngularVelocity(0.0f);
}

// Every shard restarts at the point, parked first so its impulse acts from rest. For a
// non-negative random number the push is x from -0.02 to 0.016 and y from 0 to 0.076; each lingers
// 0.5 to 2.4 s, then fades for 0.5 s and hides.
void SpecialForce::ThrowShards(gx::GXPoint from)
{
    for (int i = 0; i < 10; ++i) {
        gx::GXSprite* shard = skillSprites[i];
        shard->stopAllActions();
        shard->setVisible(true);
        shard->setPosition(from);
        shard->setAnchorPoint(gx::GXPoint(0.0f, 0.0f));
        shard->setOpacity(255);
        ParkShard(i);
        b2Body* body = skillBodies[i];
        const float pushX = static_cast<float>(gx::gxRandomInt() % 10 - 5) / 250.0f;
        const float pushY = static_cast<float>(gx::gxRandomInt() % 20) / 250.0f;
        body->ApplyLinearImpulse(b2Vec2(pushX, pushY), body->GetPosition(), true);
        const float linger = 0.5f + static_cast<float>(gx::gxRandomInt() % 20) / 10.0f;
        shard->runAction(gx::GXSequence::create(SkillDelay(linger), gx::GXFadeOut::create(0.5f),
                                                SkillCallO(this, &SpecialForce::HideSkillSprite, shard), nullptr));
    }
}

// The blade uses the shared thrown-object flight; collision and finish go to the shared routines
// as well.
void SpecialForce::ExecuteSkillChar0(gx::GXNode* guarded)
{
    ThrowSkillObject(guarded);
}

void SpecialForce::SkillCollisionChar0(gx::GXNode* object, bool hitFighter)
{
    CollideSkillObject(object, hitFighter);
}

void SpecialForce::FinishSkillObjectChar0(gx::GXNode* object)
{
    HideSkillObject(object);
}

// Step 1 places the invisible sword at the point WarpFighterUp returns. After 0.75 s it pulses
// three times between scale 3.5 and 3 (0.3 s in all) while it animates and fades in, and only then
// marks step 0 done; scaleX times direction mirrors it.
void SpecialForce::SpecialStep1Char0()
{
    const gx::GXPoint beside =
        WarpFighterUp(effectSprites[1], effectSprites[2], SkillCall(this, &SpecialForce::SpikeCharacter));
    auto* sword = static_cast<gx::GXSprite*>(effectList->objectAtIndex(0));
    sword->setVisible(true);
    sword->setRotation(-50.0f * direction);
    sword->setScaleX(3.0f * direction);
    sword->setScaleY(3.0f);
    sword->setOpacity(0);
    sword->setPosition(beside);
    gx::GXFiniteTimeAction* pulse =
        gx::GXSequence::create(gx::GXScaleTo::create(0.05f, 3.5f * direction, 3.5f),
                               gx::GXScaleTo::create(0.05f, 3.0f * direction, 3.0f), nullptr);
    sword->runAction(gx::GXSequence::create(
        SkillDelay(0.75f),
        gx::GXSpawn::create(gx::GXRepeat::create(pulse, 3), SkillAnimate("CE0-Ready"), gx::GXFadeTo::create(0.05f, 255),
                            SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CF_0SpikeReady.mp3")),
                            nullptr),
        SkillCallInt(this, &SpecialForce::MakeDoneProgress, 0), nullptr));
}

// Step 2 fires sound, power spike and vibration at once and marks step 1 done 0.3 s later.
// Meanwhile the ball fades, spins and darkens over 0.2 s, waits 0.3 s, then fades back in at scale
// 1.
void SpecialForce::SpecialStep2Char0()
{
    runAction(gx::GXSequence::create(
        SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CF_0PowerSpike.mp3")),
        SkillCall(this, &SpecialForce::PowerSpikeCharacter), SkillCall(this, &SpecialForce::vibration),
        SkillDelay(0.3f), SkillCallInt(this, &SpecialForce::MakeDoneProgress, 1), nullptr));
    ball->runAction(gx::GXSequence::create(
        gx::GXSpawn::create(gx::GXFadeOut::create(0.2f), gx::GXRotateTo::create(0.2f, 1080.0f),
                            gx::GXTintTo::create(0.2f, 0, 0, 0), nullptr),
        SkillDelay(0.3f),
        gx::GXSpawn::create(gx::GXFadeIn::create(0.2f), gx::GXTintTo::create(0.2f, 250, 250, 250),
                            gx::GXScaleTo::create(0.2f, 1.0f), nullptr),
        nullptr));
}

void SpecialForce::SpecialStep3Char0()
{
    fighter->SetLockType(KZMonster::kAllLocks, false);
    StandLocalFighter();
    auto* sword = static_cast<gx::GXSprite*>(effectList->objectAtIndex(0));
    sword->setVisible(true);
    sword->runAction(SkillAnimate("CE0-Spiking2"));
    // The remote fighter's smash reaches us as the peer's ball.
    if (fighter->side == 0 || fighter->side == 2) {
        playLayer->ballInPlay = 1;
        playLayer->ApplySpikeForce(fighter);
    }
    ResetProcess();
    if (fighter->jumpPhase == 1) {
        fighter->MakeJumpBack();
    }
    gx::GXSprite* trail = effectSprites[0];
    trail->setVisible(true);
    trail->setOpacity(0);
    // The trail fades in over 0.05 s beside its animation, then fades out over 0.2 s and hides.
    trail->runAction(gx::GXSequence::create(
        gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 255), SkillAnimate("CE0-Trail"), nullptr),
        gx::GXFadeTo::create(0.2f, 0), SkillCallO(this, &SpecialForce::HideSkillSprite, trail), nullptr));
    PlaySound("CF_0SwordFire.mp3");
}

void SpecialForce::SpecialHitChar0(bool onCourt)
{
    vibrate(0);
    PlaySound("CF_0Crash.mp3");
    // specialState 0 ends the special, so RunSpecialSteps stops and the sword no longer follows
    // the ball.
    fighter->specialState = 0;
    ResetProcess();
    auto* sword = static_cast<gx::GXSprite*>(effectList->objectAtIndex(0));
    const gx::GXPoint swordAt = sword->getPosition();
    sword->stopAllActions();
    sword->runAction(gx::GXSequence::create(SkillAnimate("CE0-Collision"), gx::GXFadeTo::create(0.1f, 0),
                                            SkillCallO(this, &SpecialForce::HideSkillSprite, sword), nullptr));
    runAction(gx::GXSequence::create(SkillCallInt(this, &SpecialForce::MakeEarthQuake, 7), SkillDelay(0.1f),
                                     SkillCallInt(this, &SpecialForce::MakeStageTint, 255), nullptr));
    const gx::GXPoint ballAt = ball->getPosition();
    if (onCourt) {
        // The line is 65 plus the ball's height over 1.2: a ball 60 high gives 115, so a ball at y
        // 100 counts as low and takes the big boom and effect 11.
        const bool high = ballAt.y >= 65.0f + ball->getContentSize().height / 1.2f;
        PlaySound(high ? "CS_BoomGround.mp3" : "CS_BoomGroundBig.mp3");
        playLayer->ShowCustomEffect(ballAt, high ? 8 : 11, false, nullptr);
    } else {
        PlaySound("CS_BoomGround.mp3");
        if (KZMonster* opponent = fighter->opponent) {
            // Off the court the blow lands on the opponent unless their just-guard window is open,
            // which guards and sets health to 100 instead.
            if (opponent->justGuardWindow) {
                opponent->JustGuard();
                opponent->HealthSet(100.0f);
            } else {
                BoomGround();
                playLayer->ShowCustomEffect(MidPoint(opponent->getPosition(), ballAt), 8, false, nullptr);
            }
        }
    }
    // The shards burst from where the sword stood before its actions were stopped.
    ThrowShards(swordAt);
}

// Only the shard bodies go here; ReleaseSkill has already destroyed the blade bodies before it
// calls this row.
void SpecialForce::ReleaseSkillChar0()
{
    for (b2Body*& body : skillBodies) {
        if (body) {
            world->DestroyBody(body);
            body = nullptr;
        }
    }
}
