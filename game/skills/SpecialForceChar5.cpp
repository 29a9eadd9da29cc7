// Character 5, the earth fighter: a stone skimming along the court, and a
// charge that throws the ball out of sight before three earth columns strike
// the opposing half, one of them bringing the ball down.
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/SkillActions.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

namespace {

// Seconds after the first second of step 2 at which columns 0, 1, 2 strike,
// by special seed; the seed's own column carries the ball.
const float kStrikeDelays[3][3] = {{0.3f, 0.0f, 0.6f}, {0.0f, 0.6f, 0.3f}, {0.3f, 0.6f, 0.0f}};

// Casts the array entry to GXSprite without checking its type.
gx::GXSprite* SpriteAt(gx::GXArray* list, unsigned int index)
{
    return static_cast<gx::GXSprite*>(list->objectAtIndex(index));
}

}  // namespace

// Fills effectList with the charge at index 0 and the three columns at 1..3, and effectList2 with
// four ground bursts: 0 at scale 2 for the charge, 1..3 at scale 3 under the columns. A failed
// sprite returns at once, leaving the later entries unadded.
void SpecialForce::InitSkillChar5()
{
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* stone = SkillSprite("et_ef_60.png", this, 0);
        if (!stone) {
            return;
        }
        stone->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
        stone->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
        stone->setFlipX(!fighter->positionFlag);
        stone->setTag(kSkillTag);
        skillObjects[i] = stone;
        skillObjectBodies[i] = CreateSkillBody(stone);
        HideSkillObject(stone);
    }
    for (int i = 0; i < 4; ++i) {
        // The charge first, then the three columns hanging from their top edge.
        gx::GXSprite* sprite = SkillSprite(i == 0 ? "et_ef_1.png" : "et_ef_6.png", this, 1);
        if (!sprite) {
            return;
        }
        sprite->setBlendFunc({GL_ONE, GL_ONE});
        // The columns are anchored at their top edge and flipped vertically, so when placed above
        // the window they hang down from there.
        sprite->setAnchorPoint(gx::GXPoint(0.5f, i == 0 ? 0.0f : 1.0f));
        sprite->setFlipY(i != 0);
        sprite->setScale(3.0f);
        sprite->setFlipX(!fighter->positionFlag);
        effectList->addObject(sprite);
        HideSkillSprite(sprite);
    }
    for (int i = 0; i < 4; ++i) {
        gx::GXSprite* ground = SkillSprite("et_ef_12.png", this, 2);
        if (!ground) {
            return;
        }
        ground->setBlendFunc({GL_ONE, GL_ONE});
        ground->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
        ground->setScale(i == 0 ? 2.0f : 3.0f);
        effectList2->addObject(ground);
        HideSkillSprite(ground);
    }
    specialOnBall = true;
}

void SpecialForce::UpdateSkillChar5(float) {}

void SpecialForce::ExecuteSkillChar5(gx::GXNode* guarded)
{
    ThrowSkillObject(guarded);
}

void SpecialForce::SkillCollisionChar5(gx::GXNode* object, bool hitFighter)
{
    CollideSkillObject(object, hitFighter);
}

void SpecialForce::FinishSkillObjectChar5(gx::GXNode* object)
{
    HideSkillObject(object);
}

void SpecialForce::SpecialStep1Char5()
{
    // The charge and the ball's column sit 20 px ahead of the fighter, on whichever side it faces.
    const float x = fighter->getPositionX() + (fighter->positionFlag ? 20.0f : -20.0f);
    fighter->stopAllActions();
    fighter->bodyState = 2;
    // SpecialStep2Char5 checks for jumpPhase 1 to decide on a second MakeJumpBack.
    fighter->jumpPhase = 1;
    playLayer->ballInPlay = 0;
    gx::GXSprite* charge = SpriteAt(effectList, 0);
    charge->setVisible(true);
    charge->setOpacity(0);
    charge->setPosition(gx::GXPoint(x, g_groundHeight));
    // Power spike, vibration and sound play at once. At 0.7 s the second sound plays with the
    // Ready animation and an instant fade-in, followed by a fade-out, MakeDoneProgress(0) and the
    // hide.
    charge->runAction(gx::GXSequence::create(
        SkillCall(this, &SpecialForce::PowerSpikeCharacter), SkillCall(this, &SpecialForce::vibration),
        SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CF_5PowerSpike.mp3")), SkillDelay(0.7f),
        SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CF_5PowerSpikeUp.mp3")),
        gx::GXSpawn::create(SkillAnimate("CE5-Ready"), gx::GXFadeTo::create(0.01f, 255), nullptr),
        gx::GXFadeOut::create(0.05f), SkillCallInt(this, &SpecialForce::MakeDoneProgress, 0),
        SkillCallO(this, &SpecialForce::HideSkillSprite, charge), nullptr));
    playLayer->MakeQuakeEffect(0.5f, 4);
    gx::GXSprite* ground = SpriteAt(effectList2, 0);
    ground->setVisible(true);
    ground->setOpacity(0);
    ground->setPosition(gx::GXPoint(x, g_groundHeight));
    // The ground burst under the charge plays from 0.35 s.
    ground->runAction(gx::GXSequence::create(
        SkillDelay(0.35f), gx::GXSpawn::create(SkillAnimate("CE5-Ground"), gx::GXFadeTo::create(0.01f, 255), nullptr),
        gx::GXFadeOut::create(0.05f), SkillCallO(this, &SpecialForce::HideSkillSprite, ground), nullptr));
    // The ball blinks out and reappears at height 470 above the charge, fully visible after about
    // 0.41 s.
    ball->runAction(gx::GXSequence::create(gx::GXFadeOut::create(0.1f),
                                           gx::GXMoveTo::create(0.01f, gx::GXPoint(x, 470.0f)),
                                           gx::GXFadeIn::create(0.3f), nullptr));
    // This runs alongside the fade: at 1.05 s the ball eases up to 1.2 times the window height,
    // leaving the screen by 1.35 s.
    ball->runAction(gx::GXSequence::create(
        SkillDelay(1.05f),
        gx::GXEaseSineInOut::create(gx::GXMoveTo::create(0.3f, gx::GXPoint(x, 1.2f * gameInfo->m_obWinSize.height))),
        nullptr));
    ShowPowerBurst();
}

// Lets the fighter land and stand, then drops three columns on the opposing half. The seed picks
// which column brings the ball down and the order in which the columns strike.
void SpecialForce::SpecialStep2Char5()
{
    fighter->specialState = 4;
    fighter->MakeJumpBack();
    fighter->SetLockType(KZMonster::kAllLocks, false);
    StandLocalFighter();
    if (fighter->jumpPhase == 1) {
        fighter->MakeJumpBack();
    }
    // The seed is limited to 0..2 so it can index both columns and kStrikeDelays.
    const int seed = SpecialSeedWithin(0, 2, 0);
    const float centre = gameInfo->m_obWinCenter.x;
    const float width = gameInfo->m_obWinSize.width;
    // With centre 480 and width 960, the columns stand at 580, 720 and 860 when positionFlag is
    // true, and at 380, 240 and 100 otherwise.
    const float columns[3] = {fighter->positionFlag ? centre + 100.0f : centre - 100.0f,
                              fighter->positionFlag ? centre * 1.5f : centre - centre * 0.5f,
                              fighter->positionFlag ? width - 100.0f : 100.0f};
    // The first step's rise may still be under way when the columns come: it
    // would carry the ball on above the ceiling, out of play for good.
    ball->stopAllActions();
    // The ball waits invisibly above the seed's column and fades in over 0.05 s when that column
    // strikes.
    ball->setPosition(gx::GXPoint(columns[seed], 550.0f));
    ball->setOpacity(0);
    for (int j = 0; j < 3; ++j) {
        // For seed 1, columns 0, 1 and 2 strike at 1.0, 1.6 and 1.3 s, so the ball comes with the
        // last one. Seed 0 puts it on the middle strike (1.3 s) and seed 2 on the first (1.0 s).
        const float delay = 1.0f + kStrikeDelays[seed][j];
        gx::GXSprite* column = SpriteAt(effectList, j + 1);
        column->setVisible(true);
        column->setOpacity(0);
        column->setPosition(gx::GXPoint(columns[j], gameInfo->m_obWinSize.height + 100.0f));
        // The strike's quake, sound, animation and instant fade-in are collected and then run
        // together as one spawn; only the carrier column adds ReleaseSpikeForceState.
        gx::GXArray* strike = gx::GXArray::create();
        strike->addObject(SkillCall(this, &SpecialForce::MakeQuakeEffect));
        strike->addObject(SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CF_5PowerSpikeDown.mp3")));
        strike->addObject(SkillAnimate("CE5-Spiking"));
        strike->addObject(gx::GXFadeTo::create(0.01f, 255));
        if (j == seed) {
            strike->addObject(SkillCall(this, &SpecialForce::ReleaseSpikeForceState));
            ball->runAction(gx::GXSequence::create(SkillDelay(delay), gx::GXFadeTo::create(0.05f, 255), nullptr));
        }
        // Each column waits its delay, strikes, fades out over 0.05 s and hides.
        column->runAction(gx::GXSequence::create(SkillDelay(delay), gx::GXSpawn::create(strike),
                                                 gx::GXFadeOut::create(0.05f),
                                                 SkillCallO(this, &SpecialForce::HideSkillSprite, column), nullptr));
        gx::GXSprite* ground = SpriteAt(effectList2, j + 1);
        ground->setVisible(true);
        ground->setOpacity(0);
        ground->setPosition(gx::GXPoint(columns[j], g_groundHeight));
        // The ground burst under each column fires at the same delay as its column.
        ground->runAction(gx::GXSequence::create(
            SkillDelay(delay),
            gx::GXSpawn::create(SkillAnimate("CE5-Ground"), gx::GXFadeTo::create(0.01f, 255), nullptr),
            gx::GXFadeOut::create(0.05f), SkillCallO(this, &SpecialForce::HideSkillSprite, ground), nullptr));
    }
}

// This character has no third step.
void SpecialForce::SpecialStep3Char5() {}

// Ends the special when the ball lands: on the opponent it stuns or is just-guarded, and on the
// court it raises a burst at the ball.
void SpecialForce::SpecialHitChar5(bool onCourt)
{
    vibration();
    fighter->GenerateSpecialAttackSeed();
    fighter->specialState = 0;
    ResetProcess();
    // The charge plays its impact out of sight, as it always has.
    gx::GXSprite* charge = SpriteAt(effectList, 0);
    // The charge's impact animation plays wherever the charge sprite is; if that sprite is already
    // hidden, the animation runs unseen.
    charge->runAction(gx::GXSequence::create(SkillAnimate("CE5-Collision"), gx::GXFadeOut::create(0.1f),
                                             SkillCallO(this, &SpecialForce::HideSkillSprite, charge), nullptr));
    const gx::GXPoint ballAt = ball->getPosition();
    if (!onCourt) {
        if (KZMonster* opponent = fighter->opponent) {
            // As with the other specials, a just-guard in its window sets health to 100 instead of
            // stunning. Effect 8 and the air sound follow either way.
            if (opponent->justGuardWindow) {
                opponent->JustGuard();
                opponent->HealthSet(100.0f);
            } else {
                opponent->HealthStun(2, false);
            }
            playLayer->ShowCustomEffect(MidPoint(opponent->getPosition(), ballAt), 8, false, nullptr);
        }
        PlaySound("CS_BoomAir.mp3");
        return;
    }
    gx::GXSprite* ground = SpriteAt(effectList2, 0);
    // Stopping first cuts off any of step 1's sequence still running on this burst before it is
    // reused at the ball's x.
    ground->stopAllActions();
    ground->setVisible(true);
    ground->setPosition(gx::GXPoint(ballAt.x, g_groundHeight));
    ground->runAction(gx::GXSequence::create(gx::GXFadeIn::create(0.05f), SkillAnimate("CE5-GroundCollision"),
                                             gx::GXFadeOut::create(0.2f),
                                             SkillCallO(this, &SpecialForce::HideSkillSprite, ground), nullptr));
    PlaySound("CS_BoomGround.mp3");
}

// Nothing is released here for this character.
void SpecialForce::ReleaseSkillChar5() {}
