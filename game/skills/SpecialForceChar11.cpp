// Character 11, the dark-wind fighter: a wind blade thrown low across the
// court, and a power spike that sends the ball up out of sight, bursts three
// seeds over the opposing half and brings the ball down on the landing point
// its walk picks.
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/actions/GXTintTo.h"
#include "engine/foundation/GXString.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/fighters/SkillActions.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

namespace {

// Bit value 2 of the fighter's move flags: cleared while the spike runs.
const uint32_t kSpikeMoveFlag = 2;

}  // namespace

// Builds and runs the dark-wind fighter's blade throw and its three-stage power spike.
// InitSkillChar11 creates three throwable blades with bodies, three streaks in the batch node,
// three seeds and three ground blasts, and hides them. SpecialStep1Char11 sends the streaks up,
// and the last one to finish reports progress 0. SpecialStep2Char11 bursts a seed at each streak's
// end, sets a blast on every landing point, drops the ball onto the walk-picked one and calls
// SpecialStep3Char11 after 0.4 s. While specialState is 2 to 4, UpdateSkillChar11 keeps the ball
// hidden above the centre.
void SpecialForce::InitSkillChar11()
{
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* blade = SkillSprite("ef_winddark_180.png", this, 0);
        if (!blade) {
            return;
        }
        blade->setScale(1.3f);
        blade->setFlipX(!fighter->positionFlag);
        blade->setTag(kSkillTag);
        skillObjects[i] = blade;
        skillObjectBodies[i] = CreateSkillBody(blade);
        HideSkillObject(blade);
    }
    for (int i = 0; i < 3; ++i) {
        // The streaks sit in the fighter's batch node, which ReleaseSkillChar11 clears.
        gx::GXSprite* streak = SkillSprite("ef_winddark_100.png", specificAnimation->m_pBatchNode, 0);
        if (!streak) {
            return;
        }
        streak->setScale(0.5f);
        streak->setFlipX(!fighter->positionFlag);
        effectSprites[i] = streak;
        HideSkillSprite(streak);
    }
    const struct {
        const char* frame;
        float scale;
    } seeds[] = {{"ef_winddark_80.png", 2.35f}, {"ef_winddark_120.png", 2.0f}, {"ef_winddark_160.png", 2.0f}};
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* seed = SkillSprite(seeds[i].frame, this, 1);
        if (!seed) {
            return;
        }
        seed->setScale(seeds[i].scale);
        // Anchored on its left edge when positionFlag is true and its right edge otherwise, so the
        // rotation in SpecialStep2Char11 turns it about that end.
        seed->setAnchorPoint(gx::GXPoint(fighter->positionFlag ? 0.0f : 1.0f, 0.5f));
        seed->setFlipX(!fighter->positionFlag);
        seed->setOpacity(0);
        skillSprites[i] = seed;
        HideSkillSprite(seed);
    }
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* blast = SkillSprite("ef_winddark_40.png", this, 1);
        if (!blast) {
            return;
        }
        blast->setScale(2.0f);
        // Anchored near the bottom so each blast rises from the landing height of 65.
        blast->setAnchorPoint(gx::GXPoint(0.5f, 0.1f));
        blast->setFlipX(!fighter->positionFlag);
        blast->setOpacity(0);
        extraSprites[i] = blast;
        HideSkillSprite(blast);
    }
    specialOnBall = true;
}

void SpecialForce::UpdateSkillChar11(float)
{
    const short state = fighter->specialState;
    // In states 2 to 4, if the ball is back in play it is taken out again, hidden and parked at
    // the centre, 600 high.
    if (state >= 2 && state < 5 && playLayer->ballInPlay != 0) {
        playLayer->ballInPlay = 0;
        if (ball) {
            ball->setOpacity(0);
            ball->setPosition(gx::GXPoint(gameInfo->m_obWinCenter.x, 600.0f));
        }
    }
}

void SpecialForce::ExecuteSkillChar11(gx::GXNode* guarded)
{
    ThrowSkillObject(guarded);
}

void SpecialForce::SkillCollisionChar11(gx::GXNode* object, bool hitFighter)
{
    CollideSkillObject(object, hitFighter);
}

void SpecialForce::FinishSkillObjectChar11(gx::GXNode* object)
{
    HideSkillObject(object);
}

void SpecialForce::SpecialStep1Char11()
{
    const float centre = gameInfo->m_obWinCenter.x;
    fighter->stopAllActions();
    fighter->moveFlags &= ~kSpikeMoveFlag;
    fighter->bodyState = 2;
    fighter->jumpPhase = 1;
    playLayer->ballInPlay = 0;
    runAction(gx::GXSequence::create(
        SkillDelay(0.13f), SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("C11_PowerSpike.mp3")),
        SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CF_4SpikeSkill.mp3")), nullptr));
    runAction(gx::GXSequence::create(SkillCall(this, &SpecialForce::PowerSpikeCharacter),
                                     SkillCall(this, &SpecialForce::vibration), nullptr));
    ball->stopAllActions();
    // The ball fades out and whitens over 0.05 s, then jumps, still invisible, to 100 past the
    // centre along direction at height 550.
    ball->runAction(gx::GXSequence::create(
        SkillDelay(0.05f),
        gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 0), gx::GXTintTo::create(0.05f, 255, 255, 255), nullptr),
        gx::GXMoveTo::create(0.01f, gx::GXPoint(centre + 100.0f * direction, 550.0f)), nullptr));
    point = fighter->getPosition();
    const float offsets[3] = {-200.0f, 0.0f, 200.0f};
    for (int k = 0; k < 3; ++k) {
        gx::GXSprite* streak = effectSprites[k];
        streak->setPosition(fighter->getPosition());
        streak->setVisible(true);
        streak->setOpacity(0);
        streak->setScale(0.5f);
        // Streak k rises to the centre minus 200, at it, or plus 200 along direction, at heights
        // 550, 500 and 450.
        const gx::GXPoint target(centre + offsets[k] * direction, 550.0f - 50.0f * static_cast<float>(k));
        // The streak plays CEB-Start, grows to 2.0 in 0.2 s, fades in within 0.05 s and eases to
        // its target in 0.45 s, all at once.
        gx::GXFiniteTimeAction* rise = gx::GXSpawn::create(
            SkillAnimate("CEB-Start"), gx::GXScaleTo::create(0.2f, 2.0f), gx::GXFadeTo::create(0.05f, 255),
            gx::GXEaseSineIn::create(gx::GXMoveTo::create(0.45f, target)), nullptr);
        // The last streak to rise lets the second step begin.
        gx::GXFiniteTimeAction* done =
            k == 2 ? static_cast<gx::GXFiniteTimeAction*>(SkillCallInt(this, &SpecialForce::MakeDoneProgress, 0))
                   : SkillDelay(0.0f);
        // Each streak waits 0.39 s and plays a sound before rising, then hides. The zero delay
        // gives the first two streaks the same sequence shape.
        streak->runAction(gx::GXSequence::create(
            SkillDelay(0.39f),
            SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("C10_SpecialMove.mp3")), rise, done,
            SkillCallO(this, &SpecialForce::HideSkillSprite, streak), nullptr));
    }
    PlaySound("C11_PowerSpike1.mp3", 0.6f);
    runAction(gx::GXSequence::create(SkillDelay(0.1f), SkillCall(this, &SpecialForce::MakeQuakeEffect),
                                     SkillDelay(0.4f), SkillCallInt(this, &SpecialForce::MakeStageTint, 120), nullptr));
    ShowPowerBurst();
}

void SpecialForce::SpecialStep2Char11()
{
    const float centre = gameInfo->m_obWinCenter.x;
    const float shift = fighter->positionFlag ? 0.0f : centre;
    // On a 960 screen the landings are 580, 720, 910 for positionFlag true and 100, 240, 430
    // otherwise.
    const float landings[3] = {centre + 100.0f - shift, centre * 1.5f - shift,
                               gameInfo->m_obWinSize.width - 50.0f - shift};
    const int picked = fighter->walkType == KZE_MWALK_LEFT ? 0 : fighter->walkType == KZE_MWALK_RIGHT ? 2 : 1;
    fighter->specialState = 5;
    fighter->specialSubState = 2;
    const float turns[3] = {60.0f, 45.0f, 40.0f};
    // Seeds 0, 1 and 2 play CEB-Seed2, CEB-Seed1 and CEB-Seed3, and turn 60, 45 and 40 degrees
    // along direction.
    const int animations[3] = {2, 1, 3};
    for (int k = 0; k < 3; ++k) {
        gx::GXSprite* seed = skillSprites[k];
        // Reads the position streak k rose to in SpecialStep1Char11, so each seed bursts where its
        // streak ended.
        const gx::GXPoint streak = effectSprites[k]->getPosition();
        // Each seed sits 100 back from its streak against direction; the first seed also sits 70
        // higher.
        seed->setPosition(gx::GXPoint(streak.x - 100.0f * direction, streak.y + (k == 0 ? 70.0f : 0.0f)));
        seed->setVisible(true);
        seed->setOpacity(0);
        seed->setRotation(turns[k] * direction);
        seed->runAction(gx::GXSequence::create(
            gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 255),
                                SkillAnimate(gx::GXString::createWithFormat("CEB-Seed%d", animations[k])->getCString()),
                                nullptr),
            gx::GXFadeTo::create(0.1f, 0), SkillCallO(this, &SpecialForce::HideSkillSprite, seed), nullptr));
    }
    PlaySound("C11_PowerSpike2.mp3");
    PlaySound("CF_8Hit.mp3");
    runAction(gx::GXSequence::create(SkillCall(this, &SpecialForce::MakeQuakeEffect), SkillDelay(0.2f),
                                     SkillCallInt(this, &SpecialForce::MakeStageTint, 120), nullptr));
    for (int k = 0; k < 3; ++k) {
        gx::GXSprite* blast = extraSprites[k];
        // A blast stands on each of the three landing points, not only the picked one.
        blast->setPosition(gx::GXPoint(landings[k], 65.0f));
        blast->setVisible(true);
        blast->setOpacity(0);
        // For non-negative gxRandomInt values the jitter is 0.01 to 0.10 s ahead of the shared
        // 0.325 s delay, so the blasts do not burst together.
        const float jitter = static_cast<float>(gx::gxRandomInt() % 10 + 1) / 100.0f;
        blast->runAction(gx::GXSequence::create(
            SkillDelay(jitter), SkillDelay(0.325f),
            gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 255), SkillAnimate("CEB-Collision"), nullptr),
            gx::GXFadeTo::create(0.1f, 0), SkillCallO(this, &SpecialForce::HideSkillSprite, blast), nullptr));
    }
    // The two ground booms sound at 0.455 s and 0.605 s.
    runAction(gx::GXSequence::create(
        SkillDelay(0.455f), SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CS_BoomGroundBig.mp3")),
        SkillDelay(0.15f), SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CS_BoomGround.mp3")),
        nullptr));
    // The ball starts small and invisible. After 0.2 s it grows, fades in and moves to the picked
    // landing over 0.2 s, its bottom ending at y 65.
    ball->setScale(0.2f);
    ball->setOpacity(0);
    const gx::GXPoint landing(landings[picked], ball->getContentSize().height / 2.0f + 65.0f);
    ball->runAction(gx::GXSequence::create(
        SkillDelay(0.2f),
        gx::GXSpawn::create(gx::GXMoveTo::create(0.2f, landing), gx::GXScaleTo::create(0.2f, 1.0f),
                            gx::GXFadeTo::create(0.2f, 255), nullptr),
        nullptr));
    // Step 3 runs at 0.4 s, as the ball arrives.
    runAction(gx::GXSequence::create(SkillDelay(0.4f), SkillCall(this, &SpecialForce::SpecialStep3Char11), nullptr));
}

void SpecialForce::SpecialStep3Char11()
{
    // Unlocks and stands the fighter; if it is still in its jump, it jumps back.
    fighter->SetLockType(KZMonster::kAllLocks, false);
    StandLocalFighter();
    if (fighter->jumpPhase == 1) {
        fighter->MakeJumpBack();
    }
    runAction(gx::GXSequence::create(SkillCallInt(this, &SpecialForce::MakeBigEarthQuake, 3), SkillDelay(0.1f),
                                     SkillCallInt(this, &SpecialForce::MakeStageTint, 255), nullptr));
    // Frees the ball and ends the carrying sub-state. specialState stays 5 here, and
    // SpecialHitChar11 zeroes it through SpecialHitChar10.
    playLayer->ballInPlay = 1;
    ball->stopAllActions();
    ball->setScale(1.0f);
    fighter->specialSubState = 0;
    // After 0.68 s the fighter vanishes, moves to startPosition and fades back in over 0.2 s.
    fighter->runAction(gx::GXSequence::create(SkillDelay(0.68f), gx::GXFadeTo::create(0.01f, 0),
                                              gx::GXMoveTo::create(0.01f, fighter->startPosition),
                                              gx::GXFadeTo::create(0.2f, 255), nullptr));
    point = fighter->getPosition();
    ball->runAction(gx::GXFadeTo::create(0.1f, 255));
}

// The blades' landing ends as the fire dive's does: on the court the ball is
// freed, on the opponent a guard bounces it, and the ground booms.
void SpecialForce::SpecialHitChar11(bool onCourt)
{
    SpecialHitChar10(onCourt);
}

void SpecialForce::ReleaseSkillChar11()
{
    // Clears the batch node's children, the three streaks among them, with cleanup.
    specificAnimation->m_pBatchNode->removeAllChildrenWithCleanup(true);
}
