// Character 13, the thunder fighter: an unseen carrier raises thunder
// strikes along the floor, and a special that starts without the ball: a
// small thunder takes the ball up, an arrow aims from high over the net and
// a big bolt brings the ball down on one of three landing points.
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXJumpActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/actions/GXTintTo.h"
#include "engine/foundation/GXString.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/fighters/SkillActions.h"
#include "game/fighters/SnowArrow.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

namespace {

// Indices into lightSprites, in the same order as the bolts array in InitSkillChar13.
enum Thunder { kSmallThunder, kBigThunder };
// The auxSlots entry that holds the arrow's pointer, stored as an intptr_t.
const int kArrowSlot = 4;

gx::GXCallFuncO* SoundCall(SpecialForce* force, const char* file)
{
    return SkillCallO(force, &SpecialForce::PlayEfSound, gx::GXString::create(file));
}

}  // namespace

SnowArrow* SpecialForce::ArrowChar13() const
{
    // Reads back the pointer that InitSkillChar13 stored in auxSlots[kArrowSlot].
    return reinterpret_cast<SnowArrow*>(auxSlots[kArrowSlot]);
}

void SpecialForce::InitSkillChar13()
{
    const bool mirrored = !fighter->positionFlag;
    for (int i = 0; i < 3; ++i) {
        // The carriers are plain dot sprites created directly. A failure sets m_bFrameMissing,
        // unlike the SkillSprite failures below.
        gx::GXSprite* carrier = gx::GXSprite::create("Dot.png");
        if (!carrier) {
            m_bFrameMissing = true;
            return;
        }
        addChild(carrier, 0);
        carrier->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
        carrier->setFlipX(mirrored);
        carrier->setTag(kSkillTag);
        skillObjects[i] = carrier;
        skillObjectBodies[i] = CreateSkillBody(carrier);
        HideSkillObject(carrier);
    }
    // Twenty ground strikes: numbers 0 to 9 go to effectSprites and 10 to 19 to
    // extraSprites[0..9].
    for (int i = 0; i < 20; ++i) {
        gx::GXSprite* strike = SkillSprite("ef_etwater_170.png", this, 0);
        if (!strike) {
            return;
        }
        strike->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
        strike->setFlipX(mirrored);
        (i < 10 ? effectSprites[i] : extraSprites[i - 10]) = strike;
        HideNode(strike);
    }
    // Ten shards using images 110 to 119 are placed on playLayer at z 5. Each has its own polygon
    // body, which ReleaseSkillChar13 destroys.
    for (int i = 0; i < 10; ++i) {
        gx::GXSprite* shard =
            SkillSprite(gx::GXString::createWithFormat("ef_etwater_%d.png", 110 + i)->getCString(), playLayer, 5);
        if (!shard) {
            return;
        }
        shard->setScale(1.5f);
        shard->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
        skillSprites[i] = shard;
        skillBodies[i] = playLayer->CreatePolygonBody(shard, 0.0f, false, false, false, false);
        HideSkillSprite(shard);
    }
    // Index 0 is the small thunder and index 1 the big one, to match the Thunder enum.
    const char* const bolts[2] = {"ef_etwater_155.png", "ef_etwater_150.png"};
    for (int i = 0; i < 2; ++i) {
        gx::GXSprite* bolt = SkillSprite(bolts[i], this, 1);
        if (!bolt) {
            return;
        }
        bolt->setScale(3.5f);
        lightSprites[i] = bolt;
    }
    gx::GXSprite* flash = SkillSprite("ef_etwater_140.png", this, 1);
    SnowArrow* arrow = SnowArrow::create(specificAnimation);
    // Both failure cases mark the frame missing and leave the arrow unstored.
    if (!flash || !arrow) {
        m_bFrameMissing = true;
        return;
    }
    flash->setScale(2.0f);
    auxNode1 = flash;
    // Bottom anchor, additive blend and hidden at zero opacity for both bolts and the flash, so
    // each strike can fade in from 0.
    for (gx::GXSprite* piece : {lightSprites[0], lightSprites[1], flash}) {
        piece->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
        piece->setBlendFunc({GL_ONE, GL_ONE});
        piece->setOpacity(0);
        piece->setFlipX(mirrored);
        HideSkillSprite(piece);
    }
    addChild(arrow, 0);
    auxSlots[kArrowSlot] = reinterpret_cast<intptr_t>(arrow);
    specificAnimation->m_pBatchNode->setBlendFunc({GL_ONE, GL_ONE});
    specialOnBall = true;
}

void SpecialForce::UpdateSkillChar13(float)
{
    // The argument is true only while the arrow's burst node is running no actions.
    StartSpecialWithoutBall(ArrowChar13()->burst->numberOfRunningActions() == 0);
    RaiseGroundStrikes("CF_3PowerSpikeAppear.mp3", "CED-Skill");
    // Each frame, every shard that has gone invisible is handed to ParkShard.
    for (int i = 0; i < 10; ++i) {
        if (skillSprites[i] && !skillSprites[i]->isVisible()) {
            ParkShard(i);
        }
    }
}

// The carriers' throw, collision and end go through the shared skill-object helpers.
void SpecialForce::ExecuteSkillChar13(gx::GXNode* guarded)
{
    ThrowSkillObject(guarded);
}

void SpecialForce::SkillCollisionChar13(gx::GXNode* object, bool hitFighter)
{
    CollideSkillObject(object, hitFighter);
}

void SpecialForce::FinishSkillObjectChar13(gx::GXNode* object)
{
    HideSkillObject(object);
}

void SpecialForce::FlashGroundChar13(float scale, int times)
{
    auto* flash = static_cast<gx::GXSprite*>(auxNode1);
    flash->setVisible(true);
    flash->setOpacity(0);
    // The flash is placed on the ground under the ball's current x, so it must be called while the
    // ball is still there.
    flash->setPosition(gx::GXPoint(ball->getPositionX(), g_groundHeight));
    flash->setScale(scale);
    // After 0.13 s the ground animation plays `times` times with a 0.05 s fade-in, then fades out
    // over 0.1 s and hides.
    flash->runAction(gx::GXSequence::create(SkillDelay(0.13f),
                                            gx::GXSpawn::create(gx::GXRepeat::create(SkillAnimate("CED-Ground"), times),
                                                                gx::GXFadeTo::create(0.05f, 255), nullptr),
                                            gx::GXFadeTo::create(0.1f, 0),
                                            SkillCallO(this, &SpecialForce::HideSkillSprite, flash), nullptr));
}

void SpecialForce::StrikeThunderChar13(gx::GXSprite* bolt, const char* sound, const char* animation, float x)
{
    // The bolt starts wherever the caller placed it, and eases down to (x, ground) in 0.1 s while
    // animating.
    bolt->runAction(gx::GXSequence::create(
        SoundCall(this, sound),
        gx::GXSpawn::create(SkillAnimate(animation), gx::GXFadeTo::create(0.05f, 255),
                            gx::GXEaseSineIn::create(gx::GXMoveTo::create(0.1f, gx::GXPoint(x, g_groundHeight))),
                            nullptr),
        SkillCallO(this, &SpecialForce::HideSkillSprite, bolt), nullptr));
}

void SpecialForce::SpecialStep1Char13()
{
    // The fighter is stopped, unlocked, cleared of stun and raised to z 6, and the ball is taken
    // out of play, before the timeline starts.
    fighter->stopAllActions();
    fighter->moveFlags &= ~2u;
    fighter->bodyState = 2;
    fighter->jumpPhase = 1;
    fighter->setZOrder(6);
    fighter->SetLockType(KZMonster::kAllLocks, false);
    fighter->stunTimer = 0.0f;
    playLayer->ballInPlay = 0;
    const gx::GXSize size = gameInfo->m_obWinSize;
    const float centre = gameInfo->m_obWinCenter.x;
    gx::GXSprite* small = lightSprites[kSmallThunder];
    small->setVisible(true);
    small->setOpacity(0);
    small->setPosition(gx::GXPoint(ball->getPositionX(), size.height / 2.0f));
    // The small thunder falls straight down from half the screen height to the ball's x on the
    // ground.
    StrikeThunderChar13(small, "CF_5PowerSpikeUp.mp3", "CED-SmallThunder", ball->getPositionX());
    FlashGroundChar13(1.0f, 2);
    runAction(gx::GXSequence::create(SkillCall(this, &SpecialForce::MakeQuakeEffect), SkillDelay(0.3f),
                                     SkillCallInt(this, &SpecialForce::MakeStageTint, 120), nullptr));
    // At 0.14 s the ball fades out over 0.05 s and then jumps, unseen, to (centre, 600).
    ball->runAction(gx::GXSequence::create(SkillDelay(0.14f), gx::GXFadeTo::create(0.05f, 0),
                                           gx::GXMoveTo::create(0.01f, gx::GXPoint(centre, 600.0f)), nullptr));
    // With a 480 by 320 screen and direction 1, the fighter rises at 0.5 s to (240 - 150, 320 -
    // 200) = (90, 120), taking 0.2 s.
    fighter->runAction(
        gx::GXSequence::create(SkillDelay(0.35f), SkillCallInt(this, &SpecialForce::AnimateOnceCharacter, 4),
                               SkillDelay(0.15f), SoundCall(this, "C10_SpecialMove.mp3"),
                               gx::GXEaseSineIn::create(gx::GXMoveTo::create(
                                   0.2f, gx::GXPoint(centre - 150.0f * direction, size.height - 200.0f))),
                               nullptr));
    runAction(gx::GXSequence::create(SkillDelay(0.78f), SoundCall(this, "C13_SpecialPre.mp3"), SkillDelay(0.25f),
                                     SoundCall(this, "C13_Special.mp3"), nullptr));
    runAction(gx::GXSequence::create(SkillDelay(0.78f), SkillCall(this, &SpecialForce::PowerSpikeCharacter),
                                     SkillCall(this, &SpecialForce::vibration), nullptr));
    runAction(gx::GXSequence::create(SkillDelay(0.78f), SkillCall(this, &SpecialForce::MakeQuakeEffect),
                                     SkillDelay(0.4f), SkillCallInt(this, &SpecialForce::MakeStageTint, 120), nullptr));
    SnowArrow* arrow = ArrowChar13();
    // The arrow starts high over the net at (centre, 500), tilted 45 degrees toward the opponent.
    arrow->setPosition(gx::GXPoint(centre, 500.0f));
    arrow->setRotation(-45.0f * direction);
    arrow->MakeStart();
    // At 1.78 s the first step is reported done.
    runAction(
        gx::GXSequence::create(SkillDelay(1.78f), SkillCallInt(this, &SpecialForce::MakeDoneProgress, 0), nullptr));
    ShowPowerBurst();
}

void SpecialForce::SpecialStep2Char13()
{
    fighter->SetLockType(KZMonster::kAllLocks, false);
    fighter->stunTimer = 0.0f;
    const float centre = gameInfo->m_obWinCenter.x;
    const bool left = fighter->positionFlag;
    const float shift = left ? 0.0f : centre;
    // The landing points are the near, middle and far points of the opponent's half. With a centre
    // of 240 and a width of 480 they are 340, 360 and 430 for a left fighter, and 100, 120 and 190
    // once shifted by 240 for a right one.
    const float landings[3] = {centre + 100.0f - shift, centre * 1.5f - shift,
                               gameInfo->m_obWinSize.width - 50.0f - shift};
    // The angles are mirrored with the landing points, so the near point always gets -15 and the
    // far point -45 before the direction is applied.
    const float angles[3] = {left ? -15.0f : -45.0f, -30.0f, left ? -45.0f : -15.0f};
    // Walking left picks landing 0, walking right picks landing 2, and any other walk picks the
    // middle.
    const int choice = fighter->walkType == KZE_MWALK_LEFT ? 0 : (fighter->walkType == KZE_MWALK_RIGHT ? 2 : 1);
    const float angle = angles[choice] * direction;
    const float x = landings[choice];
    fighter->specialState = 5;
    SnowArrow* arrow = ArrowChar13();
    arrow->runAction(gx::GXRotateTo::create(0.03f, angle));
    // The ball's centre lands 65 units above half its height, and the ball grows back and fades in
    // over the same 0.2 s.
    const gx::GXPoint landing(x, ball->getContentSize().height / 2.0f + 65.0f);
    ball->runAction(gx::GXSpawn::create(gx::GXEaseSineIn::create(gx::GXMoveTo::create(0.2f, landing)),
                                        gx::GXScaleTo::create(0.2f, 1.0f), gx::GXFadeTo::create(0.2f, 255), nullptr));
    arrow->MakeBurst();
    // The arrow follows the ball to the same point in the same 0.2 s.
    arrow->runAction(gx::GXEaseSineIn::create(gx::GXMoveTo::create(0.2f, landing)));
    gx::GXSprite* big = lightSprites[kBigThunder];
    big->setVisible(true);
    big->setOpacity(0);
    // The big bolt starts at the arrow's first spot, tilted to the chosen angle and stretched five
    // times tall.
    big->setPosition(gx::GXPoint(centre, 500.0f));
    big->setRotation(angle);
    big->setScaleY(5.0f);
    StrikeThunderChar13(big, "CF_5PowerSpikeDown.mp3", "CED-Thunder", x);
    // The third step runs from here: this step never marks itself done.
    runAction(gx::GXSequence::create(SkillDelay(0.21f), SkillCall(this, &SpecialForce::SpecialStep3Char13), nullptr));
    runAction(gx::GXSequence::create(SkillDelay(0.19f), SkillCallInt(this, &SpecialForce::AnimateOnceCharacter, 4),
                                     SkillDelay(0.25f), SkillCallInt(this, &SpecialForce::AnimateOnceCharacter, 5),
                                     nullptr));
    runAction(gx::GXSequence::create(SkillCall(this, &SpecialForce::MakeQuakeEffect), SkillDelay(0.4f),
                                     SkillCallInt(this, &SpecialForce::MakeStageTint, 120), nullptr));
    // The fighter jumps home at 0.24 s, taking 0.2 s with a 100-unit arc.
    fighter->runAction(gx::GXSequence::create(SkillDelay(0.24f),
                                              gx::GXJumpTo::create(0.2f, fighter->startPosition, 100.0f, 1), nullptr));
}

void SpecialForce::SpecialStep3Char13()
{
    // Resets the walk so the next special picks the middle landing unless a new walk is given.
    fighter->walkType = KZE_MWALK_STOP;
    runAction(gx::GXSequence::create(SkillCallInt(this, &SpecialForce::MakeBigEarthQuake, 3), SkillDelay(0.1f),
                                     SkillCallInt(this, &SpecialForce::MakeStageTint, 255), nullptr));
    playLayer->ballInPlay = 1;
    // Runs at 0.21 s, after the ball's 0.2 s move has ended. The ball's actions are stopped and
    // its scale is forced to 1 before it is put back in play.
    ball->stopAllActions();
    ball->setScale(1.0f);
    point = fighter->getPosition();
    ball->runAction(gx::GXFadeTo::create(0.1f, 255));
    // After 0.3 s the fighter's rotation is reset to 0.
    fighter->runAction(gx::GXSequence::create(SkillDelay(0.3f), gx::GXRotateTo::create(0.001f, 0.0f), nullptr));
}

void SpecialForce::SpecialHitChar13(bool onCourt)
{
    // On either branch the fighter is unlocked, its special ends, and the ball is restored to full
    // size, opacity and white tint over 0.15 s.
    fighter->GenerateSpecialAttackSeed();
    fighter->moveFlags &= ~2u;
    fighter->SetLockType(KZMonster::kAllLocks, false);
    fighter->specialState = 0;
    ResetProcess();
    playLayer->ballInPlay = 1;
    ball->stopAllActions();
    ball->runAction(gx::GXSpawn::create(gx::GXScaleTo::create(0.15f, 1.0f), gx::GXFadeTo::create(0.15f, 255),
                                        gx::GXTintTo::create(0.15f, 255, 255, 255), nullptr));
    if (onCourt) {
        // When onCourt is true: a size-7 quake, vibrate(0), and a larger single ground flash under
        // the ball.
        runAction(gx::GXSequence::create(SkillCallInt(this, &SpecialForce::MakeEarthQuake, 7), SkillDelay(0.1f),
                                         SkillCallInt(this, &SpecialForce::MakeStageTint, 255), nullptr));
        vibrate(0);
        FlashGroundChar13(1.5f, 1);
    } else {
        runAction(gx::GXSequence::create(SkillCallInt(this, &SpecialForce::MakeEarthQuake, 2), SkillDelay(0.7f),
                                         SkillCallInt(this, &SpecialForce::MakeStageTint, 255), nullptr));
        vibration();
        if (KZMonster* opponent = fighter->opponent) {
            playLayer->BounceBallOffMonster(opponent);
            // Inside the opponent's just-guard window the hit becomes a JustGuard with health set
            // to 100. Otherwise the ground booms and effect 8 shows midway between the opponent
            // and the ball.
            if (opponent->justGuardWindow) {
                opponent->JustGuard();
                opponent->HealthSet(100.0f);
            } else {
                BoomGround();
                playLayer->ShowCustomEffect(MidPoint(opponent->getPosition(), ball->getPosition()), 8, false, nullptr);
            }
        }
    }
    // On both branches the shards fly out from wherever the arrow ended.
    ThrowShards(ArrowChar13()->getPosition());
}

void SpecialForce::ReleaseSkillChar13()
{
    // Each body is nulled after it is destroyed, so a second release skips it.
    for (b2Body*& body : skillBodies) {
        if (body) {
            world->DestroyBody(body);
            body = nullptr;
        }
    }
    specificAnimation->m_pBatchNode->removeAllChildrenWithCleanup(true);
}
