// Character 8, the dark fighter: a dark shot across the court, and a special
// that raises a giant creature behind the net which strikes four times into
// the opponent's half, on lanes its seed chooses.
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/DevilMan.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/SkillActions.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

namespace {

// Indexes into effectSprites. The fist's flash lives in extraSprites[0], the creature in auxNode1
// and the warning sign in auxNode2.
enum Piece { kFist, kStrike };
const int kStrikes = 4;
// Must match the number of rows in kLanes; LaneSeedChar8 rejects any seed outside it.
const int kSeeds = 8;

// The lane of each strike, 0 near the net and 1 far, by the special's seed.
const int kLanes[kSeeds][kStrikes] = {
    {0, 0, 0, 1}, {0, 0, 1, 0}, {0, 1, 0, 1}, {1, 0, 0, 1}, {1, 1, 1, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}, {0, 1, 1, 0},
};

}  // namespace

// The creature is created by InitSkillChar8 and kept in auxNode1. UnvisibleDevil checks it for
// null; the other callers do not.
DevilMan* SpecialForce::DevilChar8() const
{
    return static_cast<DevilMan*>(auxNode1);
}

// Builds three shots, the creature, the falling fist and strike, the fist's flash and the warning
// sign. A missing creature, flash or sign sets m_bFrameMissing. Any early return leaves the later
// parts unbuilt.
void SpecialForce::InitSkillChar8()
{
    const bool mirrored = !fighter->positionFlag;
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* shot = SkillSprite("dark_ef_200.png", this, 0);
        if (!shot) {
            return;
        }
        shot->setFlipX(mirrored);
        shot->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
        shot->setTag(kSkillTag);
        skillObjects[i] = shot;
        skillObjectBodies[i] = CreateSkillBody(shot);
        HideSkillObject(shot);
    }
    specialOnBall = false;
    DevilMan* devil = DevilMan::create(specificAnimation, playLayer);
    if (!devil) {
        m_bFrameMissing = true;
        return;
    }
    // The creature is a child of the play layer, not of this node, so its coordinates are the
    // layer's.
    playLayer->addChild(devil, 2);
    devil->setScale(1.6f);
    devil->setPosition(gx::GXPoint(gameInfo->m_obWinCenter.x, -100.0f));
    auxNode1 = devil;
    // The creature waits hidden below the screen at y -100 until SpecialStep1Char7.
    UnvisibleDevil();
    gx::GXSprite* fist = SkillSprite("dark_ef_34.png", this, 1);
    gx::GXSprite* strike = SkillSprite("dark_ef_30.png", this, 0);
    if (!fist || !strike) {
        return;
    }
    // Bottom anchors put each piece's base on the ground when SpecialStep2Char7 drops it to
    // g_groundHeight.
    for (gx::GXSprite* piece : {fist, strike}) {
        piece->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
        piece->setFlipX(mirrored);
        piece->setScale(2.0f);
        HideSkillSprite(piece);
    }
    effectSprites[kFist] = fist;
    effectSprites[kStrike] = strike;
    // The flash is a child of the fist, placed at its bottom centre, so it travels with the fist
    // into each strike.
    gx::GXSprite* flash = SkillSprite("dark_ef_36.png", fist, 0);
    gx::GXSprite* sign = gx::GXSprite::create("ui_attention_attack.png");
    if (!flash || !sign) {
        m_bFrameMissing = true;
        return;
    }
    flash->setAnchorPoint(gx::GXPoint(0.5f, 0.15f));
    flash->setPosition(gx::GXPoint(fist->getContentSize().width / 2.0f, 0.0f));
    flash->setFlipX(mirrored);
    flash->setBlendFunc({GL_ONE, GL_ONE});
    extraSprites[0] = flash;
    HideSkillSprite(flash);
    addChild(sign, 0);
    sign->setScale(1.5f);
    // With the window's centre y at 240, the sign sits at y 288.
    sign->setPosition(gx::GXPoint(gameInfo->m_obWinCenter.x, gameInfo->m_obWinCenter.y * 1.2f));
    auxNode2 = sign;
    HideSkillSprite(sign);
}

void SpecialForce::UpdateSkillChar8(float)
{
    StartSpecialWithoutBall(true);
    HoldBallAboveOwner(10.0f);
}

void SpecialForce::ExecuteSkillChar8(gx::GXNode* guarded)
{
    ThrowSkillObject(guarded);
}

void SpecialForce::SkillCollisionChar8(gx::GXNode* object, bool hitFighter)
{
    CollideSkillObject(object, hitFighter);
}

void SpecialForce::FinishSkillObjectChar8(gx::GXNode* object)
{
    HideSkillObject(object);
}

void SpecialForce::SpecialStep1Char8()
{
    playLayer->ballInPlay = 0;
    DevilMan* devil = DevilChar8();
    const float centre = gameInfo->m_obWinCenter.x;
    devil->setVisible(true);
    devil->setPosition(gx::GXPoint(centre, -100.0f));
    devil->runAction(gx::GXSequence::create(SkillCall(devil, &DevilMan::MakeEyeWait), SkillDelay(0.4f),
                                            SkillCall(devil, &DevilMan::MakeBreath), nullptr));
    runAction(gx::GXSequence::create(SkillCall(this, &SpecialForce::PowerSpikeCharacter), SkillDelay(0.5f),
                                     SkillCallInt(this, &SpecialForce::MakeStageTint, 70),
                                     SkillCallInt(this, &SpecialForce::MakeEarthQuake, 40), nullptr));
    // If the window's centre y is 240, the creature ends at y 348.
    devil->runAction(gx::GXSequence::create(
        SkillDelay(0.5f), gx::GXMoveTo::create(3.5f, gx::GXPoint(centre, gameInfo->m_obWinCenter.y * 1.45f)),
        SkillCallInt(this, &SpecialForce::MakeDoneProgress, 0), nullptr));
    devil->runAction(gx::GXSequence::create(
        SkillDelay(0.5f - 0.17f),
        SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CF_8PowerSpike.mp3")), nullptr));
    // Starting above the window keeps the fist and strike out of view until each strike teleports
    // them.
    const gx::GXPoint above(fighter->getPositionX(), gameInfo->m_obWinSize.height + 100.0f);
    for (gx::GXSprite* piece : {effectSprites[kFist], effectSprites[kStrike]}) {
        piece->setVisible(true);
        piece->setOpacity(0);
        piece->setPosition(above);
    }
    HideBallAboveOwner(10.0f);
    auto* sign = static_cast<gx::GXSprite*>(auxNode2);
    sign->setVisible(true);
    sign->setOpacity(0);
    // Each blink lasts 0.9 s, so the sign hides after 2.7 s.
    sign->runAction(gx::GXSequence::create(
        gx::GXRepeat::create(gx::GXSequence::create(gx::GXFadeTo::create(0.3f, 255), SkillDelay(0.5f),
                                                    gx::GXFadeTo::create(0.1f, 0), nullptr),
                             3),
        SkillCallO(this, &SpecialForce::HideSkillSprite, sign), nullptr));
    ShowPowerBurst();
}

int SpecialForce::LaneSeedChar8() const
{
    const int seed = fighter->specialAttackSeed;
    // An out-of-range seed is logged and falls back to row 0 instead of reading past kLanes.
    if (seed < 0 || seed >= kSeeds) {
        gx::gxLog("Lane seed %d of character 8 is outside 0 to 7: lane pattern 0", seed);
        return 0;
    }
    return seed;
}

// Turns a lane into an x in the opponent's half. With a centre x of 480, lane 0 is 600 and lane 1
// is 840 when positionFlag is set; otherwise both shift left by 480, to 120 and 360.
float SpecialForce::LaneXChar8(int lane) const
{
    const float centre = gameInfo->m_obWinCenter.x;
    const float x = (lane == 0 ? 1.25f : 1.75f) * centre;
    return fighter->positionFlag ? x : x - centre;
}

// Schedules four strikes on the seed's lanes, at t = 0.5, 1.75, 3.0 and 4.25 s. At each t the
// creature's eyes burst. The strike drops at t + 0.68 and calls SpecialStep3Char8 on landing. The
// fist and flash follow 0.02 s later. Each strike's sequence ends by t + 1.32, before the next one
// teleports in at t + 1.93, so the four parallel sequences never overlap.
void SpecialForce::SpecialStep2Char8()
{
    fighter->SetLockType(KZMonster::kAllLocks, false);
    StandLocalFighter();
    const int seed = LaneSeedChar8();
    const float top = gameInfo->m_obWinSize.height + 100.0f;
    DevilMan* devil = DevilChar8();
    gx::GXSprite* fist = effectSprites[kFist];
    gx::GXSprite* strike = effectSprites[kStrike];
    gx::GXSprite* flash = extraSprites[0];
    for (int k = 0; k < kStrikes; ++k) {
        const float t = 0.5f + 1.25f * static_cast<float>(k);
        const float x = LaneXChar8(kLanes[seed][k]);
        devil->runAction(gx::GXSequence::create(SkillDelay(t), SkillCall(devil, &DevilMan::MakeEyeBurst), nullptr));
        fist->runAction(gx::GXSequence::create(
            SkillDelay(t + 0.7f),
            gx::GXSpawn::create(gx::GXMoveTo::create(0.01f, gx::GXPoint(x, top)), gx::GXFadeTo::create(0.01f, 255),
                                nullptr),
            gx::GXEaseOut::create(gx::GXMoveTo::create(0.03f, gx::GXPoint(x, g_groundHeight)), 3.0f),
            SkillCallInt(this, &SpecialForce::MakeBigEarthQuake, 5), gx::GXFadeTo::create(0.1f, 0), nullptr));
        flash->setVisible(true);
        flash->setOpacity(0);
        flash->runAction(gx::GXSequence::create(SkillDelay(t + 0.7f), gx::GXFadeTo::create(0.02f, 255),
                                                SkillDelay(0.07f), gx::GXFadeTo::create(0.1f, 0), nullptr));
        // The strike's steps go in an array so that only the last strike appends the closing call.
        gx::GXArray* steps = gx::GXArray::create();
        steps->addObject(SkillDelay(t + 0.68f));
        steps->addObject(gx::GXSpawn::create(gx::GXMoveTo::create(0.01f, gx::GXPoint(x, top)),
                                             gx::GXFadeTo::create(0.01f, 255), nullptr));
        steps->addObject(gx::GXEaseOut::create(gx::GXMoveTo::create(0.03f, gx::GXPoint(x, g_groundHeight)), 3.0f));
        steps->addObject(SkillCall(this, &SpecialForce::SpecialStep3Char8));
        steps->addObject(SkillDelay(0.5f));
        steps->addObject(gx::GXFadeTo::create(0.1f, 0));
        // ExecuteCollision turns the 1 into true for ExecuteSpecialHit. It runs only if no landing
        // stopped the strike's actions first.
        if (k == kStrikes - 1) {
            steps->addObject(SkillCallInt(this, &SpecialForce::ExecuteCollision, 1));
        }
        strike->runAction(gx::GXSequence::create(steps));
    }
}

// Runs at each strike's landing. It always plays the boom, vibration and effect 11 there. It
// counts a hit when the strike and opponent are on the same side of a border midway between the
// lanes, and only when isSingleOrMultiUser accepts the opponent's side.
void SpecialForce::SpecialStep3Char8()
{
    PlaySound("CS_BoomGroundBig.mp3");
    KZMonster* opponent = fighter->opponent;
    gx::GXSprite* strike = effectSprites[kStrike];
    if (opponent) {
        // With a centre x of 480, the border is 720, between lanes 600 and 840, or 240 when
        // positionFlag is clear.
        const float border =
            1.5f * gameInfo->m_obWinCenter.x - (fighter->positionFlag ? 0.0f : gameInfo->m_obWinCenter.x);
        const float x = strike->getPositionX();
        const float at = opponent->getPositionX();
        // The border belongs to both lanes.
        const bool hit = (x < border && at <= border) || (x >= border && at >= border);
        if (hit && gameInfo->isSingleOrMultiUser(opponent->side)) {
            StopStrikesChar8();
            SpecialHitChar8(false);
            playLayer->SendNetworkData(PacketType::SkillHitFighter);
        }
    }
    vibration();
    playLayer->ShowCustomEffect(strike->getPosition(), 11, false, nullptr);
}

void SpecialForce::StopStrikesChar8()
{
    // The creature's eye bursts, the fist's drops and the flash's fades are all queued ahead, so
    // each is stopped.
    DevilChar8()->stopAllActions();
    effectSprites[kFist]->stopAllActions();
    extraSprites[0]->stopAllActions();
    extraSprites[0]->runAction(gx::GXFadeTo::create(0.1f, 0));
    // The strike's own sequence is the one calling: stopping it cancels the
    // strikes still queued behind this one.
    effectSprites[kStrike]->stopAllActions();
}

// Ends the special on a hit or a miss. It rolls a new seed for next time, drops the ball, resets
// state and hides the creature after 0.1 s. The fist fades out and the strike fades after 0.3 s.
// Damage is applied only on a hit, with an opponent present and when isSingleOrMultiUser accepts
// the fighter's side.
void SpecialForce::SpecialHitChar8(bool missed)
{
    fighter->GenerateSpecialAttackSeed();
    DropHeldBall();
    fighter->specialState = 0;
    ResetProcess();
    DevilMan* devil = DevilChar8();
    // For a side-0 fighter, a hit comes through SpecialStep3Char8, which has already stopped the
    // strikes. Other sides stop them here.
    if (fighter->side != 0) {
        StopStrikesChar8();
        extraSprites[0]->stopAllActions();
        extraSprites[0]->runAction(gx::GXSequence::create(
            gx::GXFadeTo::create(0.1f, 0), SkillCallO(this, &SpecialForce::HideSkillSprite, extraSprites[0]), nullptr));
    }
    devil->stopAllActions();
    devil->MakeEyeWait();
    devil->runAction(gx::GXSequence::create(SkillDelay(0.1f), SkillCall(this, &SpecialForce::UnvisibleDevil), nullptr));
    runAction(gx::GXSequence::create(SkillCall(this, &SpecialForce::MakeQuakeEffect), SkillDelay(0.4f),
                                     SkillCallInt(this, &SpecialForce::MakeStageTint, 255), nullptr));
    gx::GXSprite* fist = effectSprites[kFist];
    fist->runAction(gx::GXSequence::create(gx::GXFadeTo::create(0.1f, 0),
                                           SkillCallO(this, &SpecialForce::HideSkillSprite, fist), nullptr));
    extraSprites[0]->runAction(gx::GXFadeTo::create(0.1f, 0));
    gx::GXSprite* strike = effectSprites[kStrike];
    strike->runAction(gx::GXSequence::create(SkillDelay(0.3f), gx::GXFadeTo::create(0.2f, 0),
                                             SkillCallO(this, &SpecialForce::HideSkillSprite, strike), nullptr));
    KZMonster* opponent = fighter->opponent;
    if (missed || !opponent) {
        return;
    }
    if (gameInfo->isSingleOrMultiUser(fighter->side)) {
        opponent->HealthStunToUser(static_cast<short>(opponent->bodyState), false);
    }
    runAction(SkillCallInt(this, &SpecialForce::MakeBigEarthQuake, 7));
}

// The null check lets this run from a delayed call even if the creature was never built.
void SpecialForce::UnvisibleDevil()
{
    if (DevilMan* devil = DevilChar8()) {
        devil->setVisible(false);
    }
}

// Scheduled after the last strike with 1. Any non-zero value means missed.
void SpecialForce::ExecuteCollision(gx::GXObject* missed)
{
    ExecuteSpecialHit(SkillInteger(missed, 0) != 0);
}

// Removes the fist's child, the flash, which InitSkillChar8 attached to it.
void SpecialForce::ReleaseSkillChar8()
{
    if (effectSprites[kFist]) {
        effectSprites[kFist]->removeAllChildrenWithCleanup(true);
    }
}
