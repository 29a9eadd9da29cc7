// Character 12, the light-stone fighter: a stone shot low across the court,
// and a special that hurls a glowing stone into the opponent's half, where
// it grows into a statue that shatters and knocks the opponent down the
// first time it stands on the ground beside it.
#include <cmath>

#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXJumpActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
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
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

namespace {

// Index into flags: set only when the second step of the special ends with the statue standing,
// and cleared on a new throw or 0.5 s after a hit.
const int kStatueArmed = 0;
// Index into flags: set at the moment of the knock-down so later frames skip the test, and cleared
// with kStatueArmed 0.5 s later.
const int kStatueHit = 1;
// How near the statue the opponent must stand, and how high it may be.
const float kStatueReach = 70.0f;
const float kStatueHeight = 15.0f;

}  // namespace

// Shared by the throw's landing and the hit test, so the stone lands where the statue is tested.
// With a centre x of 240, x is 1.5 * 240 + 5 = 365 when positionFlag is set, and 365 - 240 = 125
// when it is not. Both points sit at g_groundHeight.
gx::GXPoint SpecialForce::StatuePointChar12() const
{
    const float x = 1.5f * gameInfo->m_obWinCenter.x + 5.0f;
    return gx::GXPoint(fighter->positionFlag ? x : x - gameInfo->m_obWinCenter.x, g_groundHeight);
}

void SpecialForce::InitSkillChar12()
{
    const bool mirrored = !fighter->positionFlag;
    // Three pooled stones, each given its own body. A missing sprite returns at once, which leaves
    // the later slots and everything after the loop unset.
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* stone = SkillSprite("ef_lightston_90.png", this, 0);
        if (!stone) {
            return;
        }
        stone->setScale(1.3f);
        stone->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
        stone->setFlipX(mirrored);
        stone->setTag(kSkillTag);
        skillObjects[i] = stone;
        skillObjectBodies[i] = CreateSkillBody(stone);
        HideSkillObject(stone);
    }
    // Additive blending on the batch node is set before the thrown stones are created inside it.
    specificAnimation->m_pBatchNode->setBlendFunc({GL_ONE, GL_ONE});
    specialOnBall = false;
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* thrown = SkillSprite("ef_lightston_40.png", specificAnimation->m_pBatchNode, 0);
        if (!thrown) {
            return;
        }
        thrown->setBlendFunc({GL_ONE, GL_ONE});
        // Every thrown stone except the middle one is flipped. Only effectSprites[0] is used by
        // the special, and its random rotation is reset to 0 there.
        thrown->setFlipX(i != 1);
        thrown->setRotation(static_cast<float>(gx::gxRandomInt() % 360));
        effectSprites[i] = thrown;
        HideSkillSprite(thrown);
    }
    gx::GXSprite* burst = SkillSprite("ef_lightston_50.png", this, 3);
    gx::GXSprite* statue = SkillSprite("ef_lightston_60.png", playLayer, 4);
    gx::GXSprite* shatter = SkillSprite("ef_lightston_70.png", this, 1);
    // If any of the three fails, the function returns before any of them is configured or stored.
    if (!burst || !statue || !shatter) {
        return;
    }
    burst->setAnchorPoint(gx::GXPoint(0.5f, 0.1f));
    burst->setOpacity(0);
    burst->setScale(2.0f);
    burst->setFlipX(mirrored);
    skillSprites[0] = burst;
    HideSkillSprite(burst);
    statue->setBlendFunc({GL_ONE, GL_ONE});
    statue->setOpacity(0);
    statue->setScale(1.3f);
    statue->setFlipX(mirrored);
    // The statue is a child of playLayer at z 4, not of this node. SpecialStep1Char12 and
    // SpecialHitChar12 reach it through extraSprites[0].
    extraSprites[0] = statue;
    HideSkillSprite(statue);
    shatter->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
    shatter->setOpacity(0);
    shatter->setScale(3.0f);
    shatter->setFlipX(mirrored);
    // Stored as a plain node. SpecialHitChar12 casts it back to a sprite.
    auxNode1 = shatter;
    HideSkillSprite(shatter);
}

void SpecialForce::UpdateSkillChar12(float)
{
    // The argument is true only while no statue stands.
    StartSpecialWithoutBall(!flags[kStatueArmed]);
    KZMonster* opponent = fighter->opponent;
    if (!opponent) {
        return;
    }
    // flags[0] is the entry that character 14's code raises while its floor guard stands. A
    // standing guard on a character-14 opponent blocks the statue.
    const bool guardedByFloor = opponent->character == 14 && opponentForce && opponentForce->flags[0];
    // In a network game the test runs only when the opponent's side is 0. The peer that finds the
    // hit tells the other with SpecialHitReceiver.
    const bool testedHere = gameInfo->m_nNetworkGame == 0 || opponent->side == 0;
    if (flags[kStatueArmed] && !flags[kStatueHit] && !gameInfo->m_bRallyOver && !guardedByFloor && testedHere) {
        const gx::GXPoint statue = StatuePointChar12();
        // The opponent's own standing height: fighters stand at different heights.
        if (std::fabs(opponent->getPositionX() - statue.x) <= kStatueReach &&
            opponent->getPositionY() <= opponent->startPosition.y + kStatueHeight) {
            // Set before the packet and the hit, so no later frame can fire a second hit while the
            // 0.5 s clear is pending.
            flags[kStatueHit] = true;
            playLayer->SendNetworkData(PacketType::SpecialHitReceiver);
            SpecialHitChar12(true);
        }
    }
    // Pinned 10 units ahead of the fighter while a special state of 2 to 5 is running.
    HoldBallAboveOwner(10.0f);
}

void SpecialForce::HoldBallAboveOwner(float ahead)
{
    // Acts only in special states 2 to 5, and only while the ball counts as in play. Otherwise the
    // ball is left alone.
    if (fighter->specialState < 2 || fighter->specialState > 5 || playLayer->ballInPlay == 0) {
        return;
    }
    // A peer's ball report let the ball fall: the special keeps it held.
    playLayer->ballInPlay = 0;
    if (ball) {
        ball->setOpacity(0);
        // For example, a fighter at x 100 with direction -1 puts the ball at (90, 550), kept
        // invisible.
        ball->setPosition(gx::GXPoint(fighter->getPositionX() + ahead * direction, 550.0f));
    }
}

// The thrown stone, its collision and its end all go through the shared skill-object helpers.
void SpecialForce::ExecuteSkillChar12(gx::GXNode* guarded)
{
    ThrowSkillObject(guarded);
}

void SpecialForce::SkillCollisionChar12(gx::GXNode* object, bool hitFighter)
{
    CollideSkillObject(object, hitFighter);
}

void SpecialForce::FinishSkillObjectChar12(gx::GXNode* object)
{
    HideSkillObject(object);
}

void SpecialForce::SpecialStep1Char12()
{
    // Disarms any earlier statue so that it cannot fire while a new one is being thrown.
    flags[kStatueArmed] = false;
    flags[kStatueHit] = false;
    const auto sound = [this](const char* file) {
        return SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create(file));
    };
    // Sound timeline: the follow sound plays at 0.13 s, the pre and special sounds at 0.18 s, and
    // the end sound at 0.55 s.
    runAction(gx::GXSequence::create(SkillDelay(0.13f), sound("CF_6SkillFollow.mp3"), SkillDelay(0.05f),
                                     sound("C12_SpecialPre.mp3"), sound("C12_Special.mp3"), SkillDelay(0.37f),
                                     sound("C12_SpecialEnd.mp3"), nullptr));
    runAction(gx::GXSequence::create(SkillCall(this, &SpecialForce::PowerSpikeCharacter),
                                     SkillCall(this, &SpecialForce::vibration), nullptr));
    runAction(gx::GXSequence::create(SkillDelay(0.1f), SkillCall(this, &SpecialForce::MakeQuakeEffect),
                                     SkillDelay(0.4f), SkillCallInt(this, &SpecialForce::MakeStageTint, 120), nullptr));
    const gx::GXPoint landing = StatuePointChar12();
    gx::GXSprite* thrown = effectSprites[0];
    thrown->setVisible(true);
    thrown->setOpacity(0);
    // The stone starts 135 units ahead and 30 up at scale 0, then pops to full size and opacity in
    // 0.05 s once its 0.9 s wait ends.
    thrown->setPosition(gx::GXPoint(fighter->getPositionX() + 135.0f * direction, fighter->getPositionY() + 30.0f));
    thrown->setScale(0.0f);
    thrown->setRotation(0.0f);
    // It launches at 0.9 s and arcs 250 high, landing 0.7 s later at 1.6 s, which matches the
    // statue's start. Ten 90-degree turns of 0.1 s each spin it 900 degrees over 1 s.
    thrown->runAction(gx::GXSequence::create(
        SkillDelay(0.9f), sound("C12_SpecialFire.mp3"),
        gx::GXSpawn::create(gx::GXRepeat::create(SkillAnimate("CEC-Start"), 10),
                            gx::GXRepeat::create(gx::GXRotateBy::create(0.1f, 90.0f * direction), 10),
                            gx::GXFadeTo::create(0.05f, 255), gx::GXScaleTo::create(0.05f, 1.0f),
                            gx::GXJumpTo::create(0.7f, landing, 250.0f, 1), nullptr),
        nullptr));
    // A separate fade hides the stone at 1.6 s, even while its spin is still running.
    thrown->runAction(gx::GXSequence::create(SkillDelay(1.6f), gx::GXFadeTo::create(0.1f, 0),
                                             SkillCallO(this, &SpecialForce::HideSkillSprite, thrown), nullptr));
    gx::GXSprite* burst = skillSprites[0];
    burst->setVisible(true);
    burst->setOpacity(0);
    burst->setPosition(landing);
    // The ground burst plays at the landing point from 1.5 s, just before the stone arrives.
    burst->runAction(gx::GXSequence::create(
        SkillDelay(1.5f), sound("CS_BoomGround.mp3"),
        gx::GXSpawn::create(SkillAnimate("CEC-MakePre"), gx::GXFadeTo::create(0.05f, 255), nullptr),
        SkillCallO(this, &SpecialForce::HideSkillSprite, burst), nullptr));
    gx::GXSprite* statue = extraSprites[0];
    statue->setVisible(true);
    statue->setOpacity(0);
    statue->setPosition(gx::GXPoint(landing.x, landing.y + 9.0f));
    // The statue rises 9 units above the ground from 1.6 s. MakeDoneProgress(0) runs only after
    // its rise animation ends.
    statue->runAction(gx::GXSequence::create(
        SkillDelay(1.6f), gx::GXSpawn::create(SkillAnimate("CEC-Make"), gx::GXFadeTo::create(0.05f, 255), nullptr),
        SkillCallInt(this, &SpecialForce::MakeDoneProgress, 0), nullptr));
    // Sets ballInPlay to 0, so HoldBallAboveOwner acts only if a later ball report sets it back
    // during states 2 to 5.
    HideBallAboveOwner(10.0f);
    ShowPowerBurst();
}

void SpecialForce::HideBallAboveOwner(float ahead)
{
    playLayer->ballInPlay = 0;
    // The fade takes 0.2 s first, so the 0.01 s jump to the hold point happens while the ball is
    // invisible.
    ball->runAction(gx::GXSequence::create(
        gx::GXFadeTo::create(0.2f, 0),
        gx::GXMoveTo::create(0.01f, gx::GXPoint(fighter->getPositionX() + ahead * direction, 550.0f)), nullptr));
}

void SpecialForce::SpecialStep2Char12()
{
    gx::GXSprite* statue = extraSprites[0];
    // The statue pulses between 255 and 200 every second until SpecialHitChar12 stops it.
    statue->runAction(gx::GXRepeatForever::create(
        gx::GXSequence::create(gx::GXFadeTo::create(0.5f, 255), gx::GXFadeTo::create(0.5f, 200), nullptr)));
    FinishSpecial();
    fighter->specialState = 0;
    ResetProcess();
    // Armed only here, after the statue has risen and the special has finished, so
    // UpdateSkillChar12 starts testing from the next frame.
    flags[kStatueArmed] = true;
    flags[kStatueHit] = false;
    DropHeldBall();
}

void SpecialForce::DropHeldBall()
{
    // The ball is put back into play, stopped and its bodies reset before it fades back in over
    // 0.1 s, dropping from the hold point.
    playLayer->ballInPlay = 1;
    playLayer->StopBall();
    playLayer->ResetWorldBodies();
    fighter->specialSubState = 2;
    auxTimer = 0.0f;
    ball->runAction(gx::GXFadeTo::create(0.1f, 255));
}

void SpecialForce::SpecialStep3Char12() {}

void SpecialForce::SpecialHitChar12(bool)
{
    // Clears bit value 2 of the fighter's move flags.
    fighter->moveFlags &= ~2u;
    runAction(gx::GXSequence::create(SkillCall(this, &SpecialForce::MakeQuakeEffect),
                                     SkillCallInt(this, &SpecialForce::MakeBigEarthQuake, 5), SkillDelay(0.4f),
                                     SkillCallInt(this, &SpecialForce::MakeStageTint, 255), nullptr));
    vibration();
    if (fighter->opponent) {
        fighter->opponent->SetLockType(KZMonster::kAllLocks, true);
        KnockDownOpponent();
        auto* shatter = static_cast<gx::GXSprite*>(auxNode1);
        shatter->setVisible(true);
        shatter->setOpacity(0);
        // The burst was placed at the landing point, so the shatter appears 40 to the left of the
        // statue and 25 below the ground.
        shatter->setPosition(gx::GXPoint(skillSprites[0]->getPositionX() - 40.0f, g_groundHeight - 25.0f));
        shatter->runAction(gx::GXSequence::create(
            SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CS_BoomGroundBig.mp3")),
            gx::GXSpawn::create(SkillAnimate("CEC-Collision"), gx::GXFadeTo::create(0.2f, 255), nullptr),
            SkillCallO(this, &SpecialForce::HideSkillSprite, shatter), nullptr));
        gx::GXSprite* statue = extraSprites[0];
        // Stops the endless pulse first, otherwise the pulse would keep raising the opacity
        // against the fade-out.
        statue->stopAllActions();
        statue->runAction(gx::GXSequence::create(gx::GXFadeTo::create(0.2f, 0),
                                                 SkillCallO(this, &SpecialForce::HideSkillSprite, statue), nullptr));
    }
    // Both flags stay up for 0.5 s and then drop, so each statue knocks down at most once.
    runAction(gx::GXSequence::create(SkillDelay(0.5f), SkillCall(this, &SpecialForce::ClearStoneFlags), nullptr));
}

void SpecialForce::ClearStoneFlags()
{
    flags[kStatueArmed] = false;
    flags[kStatueHit] = false;
}

void SpecialForce::ReleaseSkillChar12()
{
    // Removes the thrown stones created inside the batch node.
    specificAnimation->m_pBatchNode->removeAllChildrenWithCleanup(true);
}
