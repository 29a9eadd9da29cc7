// Character 3, the water fighter: a water shot across the court, and a
// freeze that raises an ice spike under the opponent and turns it into a
// snowman for the length of its stun.
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/GXString.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/SkillActions.h"
#include "game/fighters/SnowMan.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/Frozener.h"
#include "game/skills/SpecialForce.h"

namespace {

// The freeze ends a little before the stun would.
const float kThawAt = 0.5f;

}  // namespace

// Builds three water shots, each with a collision body and hidden until thrown, then the Frozener
// spike. If a sprite fails to load, the method returns at once, so the later shot slots,
// specialOnBall and the spike are left as they were.
void SpecialForce::InitSkillChar3()
{
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* shot = SkillSprite("water_ef_200.png", this, 0);
        if (!shot) {
            return;
        }
        // The shots are flipped whenever positionFlag is false, so they mirror with the fighter's
        // side.
        shot->setFlipX(!fighter->positionFlag);
        // Source-alpha-over-one blending is additive, so the shot brightens whatever lies behind
        // it.
        shot->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
        shot->setAnchorPoint(gx::GXPoint(0.5f, 0.5f));
        shot->setTag(kSkillTag);
        skillObjects[i] = shot;
        skillObjectBodies[i] = CreateSkillBody(shot);
        HideSkillObject(shot);
    }
    // This special doesn't ride the ball; UpdateSkillChar3 starts it through
    // StartSpecialWithoutBall.
    specialOnBall = false;
    // The spike is kept in auxNode1, and SpecialStep1Char3 casts it back to Frozener. If creation
    // fails, m_bFrameMissing is raised and auxNode1 is left untouched.
    Frozener* spike = Frozener::create(specificAnimation, playLayer);
    if (!spike) {
        m_bFrameMissing = true;
        return;
    }
    spike->setScale(1.5f);
    addChild(spike);
    auxNode1 = spike;
}

// Runs every frame. It first tries to start the special, then watches the freeze, which only
// counts once SpecialStep3Char3 has set specialState to 6.
void SpecialForce::UpdateSkillChar3(float)
{
    StartSpecialWithoutBall(true);
    KZMonster* opponent = fighter->opponent;
    if (!opponent || !opponent->isVisible() || fighter->specialState != 6) {
        return;
    }
    // With kThawAt at 0.5, a stunTimer of 0.4 thaws at once, while 0.6 keeps waiting unless the
    // rally is already over.
    const bool thaws = opponent->stunTimer <= kThawAt || gameInfo->m_bRallyOver;
    // Only the side that isSingleOrMultiUser reports for the opponent's side ends the freeze.
    // Clearing specialState stops this branch from firing again on the next frame, and the packet
    // tells the peer before the local SpecialHitChar3(true) resets the state.
    if (thaws && gameInfo->isSingleOrMultiUser(opponent->side)) {
        fighter->padState = 2;
        fighter->specialState = 0;
        playLayer->SendNetworkData(PacketType::SpecialHitReceiver);
        SpecialHitChar3(true);
    }
}

void SpecialForce::ExecuteSkillChar3(gx::GXNode* guarded)
{
    ThrowSkillObject(guarded);
}

void SpecialForce::SkillCollisionChar3(gx::GXNode* object, bool hitFighter)
{
    CollideSkillObject(object, hitFighter);
}

void SpecialForce::FinishSkillObjectChar3(gx::GXNode* object)
{
    HideSkillObject(object);
}

// Opens the freeze. The timeline measured from this call is: sound at 0.33 s; MakeReady, vibration
// and the snowman (step 2) at 0.5 s and 1.5 s; MakeBling at 1.5 s; MakeBroken and then step 3 at
// 2.5 s.
void SpecialForce::SpecialStep1Char3()
{
    KZMonster* opponent = fighter->opponent;
    if (!opponent) {
        return;
    }
    // The ball is out of play while it is parked; SpecialStep3Char3 puts it back to 1.
    playLayer->ballInPlay = 0;
    opponent->SetLockType(KZMonster::kAllLocks, true);
    // Lock 16 is set on top of kAllLocks. SpecialStep3Char3 releases only lock type 1, so both of
    // these stay on.
    opponent->SetLockType(16, true);
    // An opponent in bodyState 3 has its actions stopped and is dropped back to startPosition.y
    // before the spike rises under it.
    if (opponent->bodyState == 3) {
        opponent->stopAllActions();
        opponent->setPositionY(opponent->startPosition.y);
    }
    // The ball fades out over 0.2 s, then jumps to 10 px ahead of the fighter (by the sign of
    // direction) at height 550. It stays invisible until step 3 fades it back in.
    ball->runAction(gx::GXSequence::create(
        gx::GXFadeTo::create(0.2f, 0),
        gx::GXMoveTo::create(0.01f, gx::GXPoint(fighter->getPositionX() + 10.0f * direction, 550.0f)), nullptr));
    // The stage is tinted to 70 at 0.5 s; SpecialStep3Char3 restores it to 255.
    runAction(gx::GXSequence::create(SkillCall(this, &SpecialForce::PowerSpikeCharacter), SkillDelay(0.5f),
                                     SkillCallInt(this, &SpecialForce::MakeStageTint, 70),
                                     SkillCallInt(this, &SpecialForce::MakeEarthQuake, 10), nullptr));
    runAction(gx::GXSequence::create(
        SkillDelay(0.33f), SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CF_3PowerSpike.mp3")),
        nullptr));
    auto* spike = static_cast<Frozener*>(auxNode1);
    spike->setVisible(true);
    // The spike is placed 25 px below the ground line at the opponent's x as it is now, and it
    // doesn't follow any later movement.
    spike->setPosition(gx::GXPoint(opponent->getPositionX(), g_groundHeight - 25.0f));
    runAction(gx::GXSequence::create(
        SkillDelay(0.5f), SkillCall(spike, &Frozener::MakeReady), SkillCall(this, &SpecialForce::vibration),
        SkillDelay(1.0f), SkillCall(spike, &Frozener::MakeBling), SkillDelay(1.0f),
        SkillCall(spike, &Frozener::MakeBroken), SkillCall(this, &SpecialForce::SpecialStep3Char3), nullptr));
    // At 1.5 s this coincides with MakeBling on the spike's own timeline (0.5 + 1.0), so the
    // snowman appears as the spike flashes.
    runAction(gx::GXSequence::create(SkillDelay(1.5f), SkillCall(this, &SpecialForce::SpecialStep2Char3), nullptr));
}

// Swaps the opponent's look for the snowman: the armature goes fully transparent and shrinks to
// 0.2, and the scale field matches it. Snowman and armature are each null-checked.
void SpecialForce::SpecialStep2Char3()
{
    KZMonster* opponent = fighter->opponent;
    if (!opponent) {
        return;
    }
    opponent->VisibleSnowMan();
    if (opponent->snowman) {
        opponent->snowman->setScale(1.0f);
    }
    if (opponent->armature) {
        opponent->armature->setOpacity(0);
        opponent->armature->setScale(0.2f);
    }
    opponent->scale = 0.2f;
}

void SpecialForce::SpecialStep3Char3()
{
    KZMonster* opponent = fighter->opponent;
    if (!opponent) {
        return;
    }
    // Runs once the spike breaks. It frees the fighter, applies HealthSpecial, then returns the
    // ball to play, stopped, with the world bodies reset.
    fighter->SetLockType(KZMonster::kAllLocks, false);
    StandLocalFighter();
    fighter->GenerateSpecialAttackSeed();
    opponent->HealthSpecial(false, true);
    playLayer->ballInPlay = 1;
    playLayer->StopBall();
    playLayer->ResetWorldBodies();
    fighter->ballTouchArmed = true;
    fighter->padState = 2;
    // 6 is the state UpdateSkillChar3 waits for before it watches the opponent's stun timer.
    fighter->specialState = 6;
    auxTimer = 0.0f;
    ResetProcess();
    ball->runAction(gx::GXFadeTo::create(0.1f, 255));
    runAction(gx::GXSequence::create(SkillCall(this, &SpecialForce::MakeQuakeEffect), SkillDelay(0.4f),
                                     SkillCallInt(this, &SpecialForce::MakeStageTint, 255), nullptr));
    opponent->SetLockType(1, false);
}

// Ends the freeze. A call with onCourt false does nothing, so the opponent stays a snowman.
void SpecialForce::SpecialHitChar3(bool onCourt)
{
    if (!onCourt) {
        return;
    }
    fighter->padState = 2;
    fighter->specialState = 0;
    auxTimer = 0.0f;
    ResetProcess();
    if (fighter->opponent) {
        // StuneDone is only called when an opponent exists; the fighter's own state is reset
        // either way.
        fighter->opponent->StuneDone(false);
    }
}

// Nothing is released here for this character.
void SpecialForce::ReleaseSkillChar3() {}
