// Character 15, the dark boss: a bone shot that booms on every contact, and
// a special in three kinds by its seed: a bone that bursts from the ground
// under the opponent, a red guard, or a long guard that pulls the opponent
// in while the stage flashes.
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXString.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/SkillActions.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

namespace {

// Single-bit flags for KZMonster::SetLockType. HoldShrunkOpponent turns on kHalfSpeedLock and
// turns off the other two after it has set every lock.
const uint32_t kWalkLock = 1u;
const uint32_t kJumpLock = 2u;
const uint32_t kHalfSpeedLock = 16u;

// Wraps PlayEfSound in a callback action that carries the file name as a GXString, so a sound can
// be placed inside sequences and spawns like any other step.
gx::GXCallFuncO* SoundCall(SpecialForce* force, const char* file)
{
    return SkillCallO(force, &SpecialForce::PlayEfSound, gx::GXString::create(file));
}

}  // namespace

// Returns the node that InitSkillChar15 stored in auxNode1. The guard specials schedule their
// steps and sounds on it, so one stopAllActions on it cancels everything still pending.
// UpdateSkillChar15 treats a nonzero action count on it as a guard special in progress.
gx::GXNode* SpecialForce::TimerNodeChar15() const
{
    return auxNode1;
}

void SpecialForce::InitSkillChar15()
{
    // Creates three bone shots, each with its own physics body. The anchor sits a quarter of the
    // way up the sprite, and the flip follows the side the fighter stands on.
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* shot = SkillSprite("ef_darkboss_20.png", this, 0);
        if (!shot) {
            return;
        }
        shot->setAnchorPoint(gx::GXPoint(0.5f, 0.25f));
        shot->setFlipX(!fighter->positionFlag);
        shot->setTag(kSkillTag);
        skillObjects[i] = shot;
        skillObjectBodies[i] = CreateSkillBody(shot);
        HideSkillObject(shot);
    }
    // No ball landing ends this unit's special; SpecialStep3Char15, FinishNewSkill1 and
    // FinishNewSkill2 call FinishSpecial themselves.
    specialOnBall = false;
    // UpdateSkillChar15 and the guard specials reach the timer through auxNode1, so it has to
    // exist before either of them runs.
    gx::GXNode* timer = gx::GXNode::create();
    addChild(timer);
    auxNode1 = timer;
    // The ground bone sits at z 2 and is anchored at bottom centre, so placing it at
    // g_groundHeight makes it grow up out of the floor. SpecialStep2Char15 resets its scale on
    // every use.
    gx::GXSprite* bone = SkillSprite("ef_darkboss_0.png", this, 2);
    if (!bone) {
        return;
    }
    bone->setScale(2.0f);
    bone->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
    bone->setFlipX(!fighter->positionFlag);
    effectSprites[0] = bone;
    HideSkillSprite(bone);
}

void SpecialForce::UpdateSkillChar15(float)
{
    gx::GXSprite* bone = effectSprites[0];
    // The special may start without the ball only while the ground bone has no running actions, so
    // a strike cannot begin while the previous bone animation is still playing.
    StartSpecialWithoutBall(bone->numberOfRunningActions() == 0);
    // States 2 to 5 with seed 0 cover the bone strike. The ball is placed again every frame, 35
    // units ahead of the boss and 550 high, so nothing else can move it back into view.
    if (fighter->specialState >= 2 && fighter->specialState <= 5 && fighter->specialAttackSeed == 0) {
        // The bone strike keeps the ball out of play above the boss.
        playLayer->ballInPlay = 0;
        ball->setOpacity(0);
        ball->setPosition(gx::GXPoint(fighter->getPositionX() + 35.0f * direction, 550.0f));
    }
    // skillFlagB is set only for seed 2, so this cuts short only the pull guard, and only when a
    // rally ends while its timer still has steps pending.
    if (fighter->skillFlagB && gameInfo->m_bRallyOver && TimerNodeChar15()->numberOfRunningActions() > 0) {
        FinishNewSkill2();
    }
    KZMonster* opponent = fighter->opponent;
    // A shrunk opponent has its locks reapplied every frame, so any lock changed elsewhere is
    // restored on the next update.
    if (opponent && opponent->small) {
        HoldShrunkOpponent();
    }
}

void SpecialForce::HoldShrunkOpponent()
{
    KZMonster* opponent = fighter->opponent;
    // Order matters. Setting every lock first and then clearing bits 1 and 2 leaves kAllLocks with
    // walk and jump off and bit 16 on, whatever state the opponent was in.
    opponent->SetLockType(KZMonster::kAllLocks, true);
    opponent->SetLockType(kHalfSpeedLock, true);
    opponent->SetLockType(kJumpLock, false);
    opponent->SetLockType(kWalkLock, false);
}

void SpecialForce::ExecuteSkillChar15(gx::GXNode* guarded)
{
    // Bone shots use the shared throw, collision and hide handling without any change for this
    // character.
    ThrowSkillObject(guarded);
}

void SpecialForce::SkillCollisionChar15(gx::GXNode* object, bool hitFighter)
{
    CollideSkillObject(object, hitFighter);
}

void SpecialForce::FinishSkillObjectChar15(gx::GXNode* object)
{
    HideSkillObject(object);
}

void SpecialForce::SpecialStep1Char15()
{
    if (!fighter->opponent) {
        return;
    }
    // The seed selects the special: 1 is the red guard, 2 is the pull guard, and any other value
    // is the bone strike below.
    if (fighter->specialAttackSeed == 1) {
        MakeNewSkill1();
        return;
    }
    if (fighter->specialAttackSeed == 2) {
        // The flag must be raised before MakeNewSkill2 schedules its steps, so that
        // UpdateSkillChar15 can end the pull early once the rally is over.
        fighter->skillFlagB = true;
        MakeNewSkill2();
        return;
    }
    // The second and third sounds are delayed by 0.07 s and 0.17 s after the hit sound.
    PlaySound("CF_8Hit.mp3");
    PlaySound("CF_15BoneMove.mp3", 0.07f);
    PlaySound("CS_BoomGround.mp3", 0.17f);
    playLayer->ballInPlay = 0;
    // The ball fades out over 0.2 s and then jumps to 10 units ahead of the boss's start position
    // at height 550, where UpdateSkillChar15 keeps it.
    ball->runAction(gx::GXSequence::create(
        gx::GXFadeTo::create(0.2f, 0),
        gx::GXMoveTo::create(0.01f, gx::GXPoint(fighter->startPosition.x + 10.0f * direction, 550.0f)), nullptr));
    // This direct assignment replaces the opponent's whole lock mask rather than adding bits to
    // it.
    fighter->opponent->lockBits = KZMonster::kAllLocks;
    // This sequence and the next run side by side on this node. The quake fires at 0.1 s and the
    // stage dims to 120 at 0.5 s.
    runAction(gx::GXSequence::create(SkillDelay(0.1f), SkillCall(this, &SpecialForce::MakeQuakeEffect),
                                     SkillDelay(0.4f), SkillCallInt(this, &SpecialForce::MakeStageTint, 120), nullptr));
    // The spike pose starts at once. At 1.0 s the vibration, the hit sound and a size-3 big quake
    // fire together, followed by MakeDoneProgress(0).
    runAction(gx::GXSequence::create(
        SkillCall(this, &SpecialForce::PowerSpikeCharacter), SkillDelay(1.0f),
        gx::GXSpawn::create(SkillCall(this, &SpecialForce::vibration), SoundCall(this, "CF_6PowerSpikeHit.mp3"),
                            SkillCallInt(this, &SpecialForce::MakeBigEarthQuake, 3), nullptr),
        SkillCallInt(this, &SpecialForce::MakeDoneProgress, 0), nullptr));
    ShowPowerBurst();
}

void SpecialForce::MakeNewSkill1()
{
    fighter->PlayAnimation(22, 0);
    // The red guard begins at 0.25 s. The finish runs on the timer at 0.63 s, so the guard lasts
    // about 0.38 s.
    runAction(gx::GXSequence::create(SkillDelay(0.25f), SkillCall(this, &SpecialForce::BeginNewSkill1Guard), nullptr));
    TimerNodeChar15()->runAction(
        gx::GXSequence::create(SkillDelay(0.63f), SkillCall(this, &SpecialForce::FinishNewSkill1), nullptr));
    PlaySound("CF_15BoneMove.mp3", 0.15f);
    PlaySound("CF_15NewSkill1.mp3");
}

void SpecialForce::MakeNewSkill2()
{
    // specialState and the process are reset at once; from here on the timer node alone drives
    // this special.
    fighter->specialState = 0;
    ResetProcess();
    fighter->PlayAnimation(23, 0);
    // The boss is raised to z 6 for the pull, and FinishNewSkill2 puts it back to 5. The pull
    // strength stays at 0 until StartNewSkill2Pull runs at 0.4 s.
    fighter->setZOrder(6);
    fighter->attractStrength = 0.0f;
    gx::GXNode* timer = TimerNodeChar15();
    timer->runAction(
        gx::GXSequence::create(SkillDelay(4.5f), SkillCall(this, &SpecialForce::FinishNewSkill2), nullptr));
    timer->runAction(
        gx::GXSequence::create(SkillDelay(0.4f), SkillCall(this, &SpecialForce::StartNewSkill2Pull), nullptr));
    // Each flash cycle lasts 0.62 s, so ten cycles would take 6.2 s. The finish at 4.5 s stops
    // them partway, which is why FinishNewSkill2 restores the tint to 255 itself.
    timer->runAction(gx::GXRepeat::create(
        gx::GXSequence::create(SkillCallInt(this, &SpecialForce::MakeEarthQuake, 3),
                               SkillCallInt(this, &SpecialForce::MakeStageTint, 120), SkillDelay(0.31f),
                               SkillCallInt(this, &SpecialForce::MakeStageTint, 255), SkillDelay(0.31f), nullptr),
        10));
    // Every sound rides the timer node, once each, so a point that ends the
    // pull early silences whatever has not played yet.
    PlaySound("CF_15NewSkill2Voice.mp3");
    const struct {
        float delay;
        const char* file;
    } sounds[] = {{0.15f, "CF_15BoneMove.mp3"},
                  {0.5f, "CF_15NewSkill2Start.mp3"},
                  {0.6f, "CF_15NewSkill2Loop.mp3"},
                  {3.9f, "CF_15NewSkill2End.mp3"}};
    for (const auto& sound : sounds) {
        timer->runAction(gx::GXSequence::create(SkillDelay(sound.delay), SoundCall(this, sound.file), nullptr));
    }
    // The loop sound starts at 0.7 s and plays six times, 0.5 s apart, with the last at 3.2 s. The
    // table above adds one more loop at 0.6 s and the end sound at 3.9 s.
    timer->runAction(gx::GXSequence::create(
        SkillDelay(0.7f),
        gx::GXRepeat::create(
            gx::GXSequence::create(SoundCall(this, "CF_15NewSkill2Loop.mp3"), SkillDelay(0.5f), nullptr), 6),
        nullptr));
}

void SpecialForce::BeginNewSkill1Guard()
{
    // Without an armature only the tint is skipped; the guard flag is still raised.
    if (fighter->armature) {
        fighter->armature->setColor({255, 0, 0});
    }
    fighter->skillFlagA = true;
}

void SpecialForce::FinishNewSkill1()
{
    if (fighter->armature) {
        fighter->armature->setColor({255, 255, 255});
    }
    fighter->specialState = 0;
    ResetProcess();
    fighter->skillFlagA = false;
    // Stopping the timer drops any steps still pending on it before the special is reported
    // finished.
    TimerNodeChar15()->stopAllActions();
    FinishSpecial();
}

void SpecialForce::StartNewSkill2Pull()
{
    fighter->attractActive = true;
    fighter->attractStrength = 1.0f;
}

// This runs either from the timer at 4.5 s or early from UpdateSkillChar15. The closing quake is
// scheduled on this node rather than the timer, so the stopAllActions above does not cancel it.
void SpecialForce::FinishNewSkill2()
{
    fighter->attractActive = false;
    fighter->attractStrength = 0.0f;
    fighter->skillFlagB = false;
    fighter->setZOrder(5);
    TimerNodeChar15()->stopAllActions();
    MakeStageTint(gx::GXInteger::create(255));
    FinishSpecial();
    runAction(gx::GXSequence::create(SkillDelay(0.31f), SkillCall(this, &SpecialForce::MakeQuakeEffect), nullptr));
}

void SpecialForce::SpecialStep2Char15()
{
    KZMonster* opponent = fighter->opponent;
    if (!opponent) {
        return;
    }
    // The opponent is fully locked by direct assignment before the bone appears.
    fighter->stunTimer = 0.0f;
    opponent->lockBits = KZMonster::kAllLocks;
    // A walking boss throws the opponent down; a standing one seizes it.
    const bool release = fighter->walkType == KZE_MWALK_LEFT || fighter->walkType == KZE_MWALK_RIGHT;
    gx::GXSprite* bone = effectSprites[0];
    // The release bone is drawn at 2.0 and the attack bone at 2.5.
    bone->setScale(release ? 2.0f : 2.5f);
    bone->setVisible(true);
    bone->setOpacity(0);
    bone->setPosition(gx::GXPoint(opponent->getPositionX(), g_groundHeight));
    // The spawn lasts as long as its longest part, the bone animation. After that the bone fades
    // out over 0.05 s, hides, and SpecialStep3Char15 closes the special.
    bone->runAction(gx::GXSequence::create(
        gx::GXSpawn::create(SoundCall(this, "CF_6PowerSpikeBurst.mp3"), SkillCall(this, &SpecialForce::vibration),
                            SkillAnimate(release ? "CEF-Release" : "CEF-Attack"), gx::GXFadeTo::create(0.1f, 255),
                            SkillCallInt(this, &SpecialForce::MakeBigEarthQuake, 7), nullptr),
        gx::GXFadeOut::create(0.05f), SkillCallO(this, &SpecialForce::HideSkillSprite, bone),
        SkillCall(this, &SpecialForce::SpecialStep3Char15), nullptr));
    // The hit runs on this node, separate from the bone's own sequence: the release hit lands at
    // 0.2 s and the attack hit at 0.78 s.
    if (release) {
        runAction(
            gx::GXSequence::create(SkillDelay(0.2f), SkillCall(this, &SpecialForce::MakeBoneReleaseHit), nullptr));
    } else {
        runAction(
            gx::GXSequence::create(SkillDelay(0.78f), SkillCall(this, &SpecialForce::MakeBoneAttackHit), nullptr));
    }
}

void SpecialForce::MakeBoneAttackHit()
{
    KZMonster* opponent = fighter->opponent;
    if (!opponent) {
        return;
    }
    MakeQuakeEffect();
    // The opponent is damaged, shrunk and then held. From now on UpdateSkillChar15 repeats
    // HoldShrunkOpponent for as long as the opponent stays small.
    opponent->SetLockType(KZMonster::kAllLocks, true);
    opponent->HealthSpecial(false, true);
    opponent->makeSmall();
    HoldShrunkOpponent();
    opponent->setWalkType(KZE_MWALK_STOP);
    opponent->bodyState = 0;
    // The burst is shown where the ground bone stands, which is the opponent's x at ground height.
    playLayer->ShowCustomEffect(effectSprites[0]->getPosition(), 11, false, nullptr);
}

void SpecialForce::MakeBoneReleaseHit()
{
    if (KZMonster* opponent = fighter->opponent) {
        opponent->SetLockType(KZMonster::kAllLocks, true);
        KnockDownOpponent();
    }
}

void SpecialForce::SpecialStep3Char15()
{
    // Stage colour goes back to full; the state is reset and any held ball is dropped after the
    // special is reported finished.
    runAction(SkillCallInt(this, &SpecialForce::MakeStageTint, 255));
    FinishSpecial();
    fighter->specialState = 0;
    ResetProcess();
    DropHeldBall();
}

// This character has no handling for a special hit or a release.
void SpecialForce::SpecialHitChar15(bool) {}

void SpecialForce::ReleaseSkillChar15() {}
