// Character 6, the stone fighter: an unseen runner raises stone spikes along
// the floor, and a special that needs no ball flight: a pillar at the hand,
// then a second one under the opponent that stuns it.
#include <algorithm>
#include <cmath>

#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXString.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/SkillActions.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

namespace {

const int kSpikeCount = 20;

}  // namespace

// The runners are created directly from Dot.png and added with addChild, so a failure sets
// m_bFrameMissing, unlike the SkillSprite loads that follow. The twenty spikes form a reusable
// pool, the two pieces go to effectList (the pillar at index 0), and the two cracks go to
// effectList2.
void SpecialForce::InitSkillChar6()
{
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* runner = gx::GXSprite::create("Dot.png");
        if (!runner) {
            m_bFrameMissing = true;
            return;
        }
        addChild(runner);
        runner->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
        runner->setTag(kSkillTag);
        runner->setFlipX(!fighter->positionFlag);
        skillObjects[i] = runner;
        skillObjectBodies[i] = CreateSkillBody(runner);
        HideSkillObject(runner);
    }
    for (int i = 0; i < kSpikeCount; ++i) {
        gx::GXSprite* spike = SkillSprite("ston_ef_80.png", this, 0);
        if (!spike) {
            return;
        }
        spike->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
        spike->setFlipX(!fighter->positionFlag);
        (i < 10 ? effectSprites[i] : extraSprites[i - 10]) = spike;
        HideNode(spike);
    }
    const char* const pieces[2] = {"ston_ef_1.png", "ston_ef_8.png"};
    for (const char* frame : pieces) {
        gx::GXSprite* piece = SkillSprite(frame, this, 1);
        if (!piece) {
            return;
        }
        piece->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
        piece->setScale(2.0f);
        piece->setFlipX(!fighter->positionFlag);
        effectList->addObject(piece);
        HideNode(piece);
    }
    for (int i = 0; i < 2; ++i) {
        gx::GXSprite* crack = SkillSprite("ston_ef_17.png", this, 2);
        if (!crack) {
            return;
        }
        crack->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
        crack->setScale(2.0f);
        effectList2->addObject(crack);
        HideNode(crack);
    }
    specialOnBall = false;
}

// Each frame, tries to start the special while the pillar is idle, then raises spikes under the
// running skill objects.
void SpecialForce::UpdateSkillChar6(float)
{
    StartSpecialOnTheSpotChar6();
    RaiseGroundStrikes("CF_6PowerSpikeHit.mp3", "CE6-GroundBurst");
}

// For each skill object in state 2, if no visible spike already spans its x, the first hidden
// spike in the pool plays at that x. A 60 px wide spike at x 300 covers 270..330, so the next one
// appears once the runner reaches 331. When all twenty are visible, the runner gets none.
void SpecialForce::RaiseGroundStrikes(const char* sound, const char* animation)
{
    gx::GXSprite* spikes[kSpikeCount];
    std::copy(std::begin(effectSprites), std::end(effectSprites), spikes);
    std::copy(std::begin(extraSprites), std::end(extraSprites), spikes + 10);
    for (int i = 0; i < 3; ++i) {
        if (skillObjectState[i] != 2) {
            continue;
        }
        const float x = skillObjects[i]->getPositionX();
        const bool covered = std::any_of(std::begin(spikes), std::end(spikes), [x](gx::GXSprite* spike) {
            // The bounding box includes the spike's scale, so the 1.5 scale set below widens the
            // covered span.
            const float half = spike->getBoundingBox().size.width / 2.0f;
            return spike->isVisible() && x >= spike->getPositionX() - half && x <= spike->getPositionX() + half;
        });
        const auto hidden =
            std::find_if(std::begin(spikes), std::end(spikes), [](gx::GXSprite* spike) { return !spike->isVisible(); });
        if (covered || hidden == std::end(spikes)) {
            continue;
        }
        gx::GXSprite* spike = *hidden;
        spike->setVisible(true);
        spike->setOpacity(0);
        spike->setScale(1.5f);
        spike->setPosition(gx::GXPoint(x, g_groundHeight));
        // The sound, fade-in and animation run together, then the fade-out and HideNode return the
        // spike to the pool of hidden ones.
        spike->runAction(gx::GXSequence::create(
            gx::GXSpawn::create(SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create(sound)),
                                gx::GXFadeTo::create(0.1f, 255), SkillAnimate(animation), nullptr),
            gx::GXFadeTo::create(0.1f, 0), SkillCallO(this, &SpecialForce::HideNode, spike), nullptr));
    }
}

// The special may only start when the pillar (effectList entry 0) has no running actions, so it
// can't restart while step 1 or step 2 is still animating it.
void SpecialForce::StartSpecialOnTheSpotChar6()
{
    auto* pillar = static_cast<gx::GXSprite*>(effectList->objectAtIndex(0));
    StartSpecialWithoutBall(pillar->numberOfRunningActions() == 0);
}

void SpecialForce::ExecuteSkillChar6(gx::GXNode* guarded)
{
    ThrowSkillObject(guarded);
}

void SpecialForce::SkillCollisionChar6(gx::GXNode* object, bool hitFighter)
{
    CollideSkillObject(object, hitFighter);
}

void SpecialForce::FinishSkillObjectChar6(gx::GXNode* object)
{
    HideSkillObject(object);
}

// Stopping first means a piece reused before its last sequence ended doesn't carry on with the old
// timeline.
void SpecialForce::RevealOnFloor(gx::GXSprite* piece, float x)
{
    // Shown see-through on the floor line: its own sequence fades it in.
    piece->stopAllActions();
    piece->setVisible(true);
    piece->setOpacity(0);
    piece->setPosition(gx::GXPoint(x, g_groundHeight));
}

// Strikes at the hand without a ball flight. The opponent's lockBits are assigned, which replaces
// any other bits it held. After 0.6 s the pillar and its crack burst together with a big quake.
void SpecialForce::SpecialStep1Char6()
{
    playLayer->ballInPlay = 1;
    if (fighter->opponent) {
        fighter->opponent->lockBits = KZMonster::kAllLocks;
    }
    // The hand position is taken into playLayer's space and only its x is kept; the floor gives
    // the y.
    const float x = playLayer->convertToNodeSpace(fighter->GetHandSkinPos()).x;
    auto* pillar = static_cast<gx::GXSprite*>(effectList->objectAtIndex(0));
    RevealOnFloor(pillar, x);
    // MakeDoneProgress(0) only comes after the pillar's burst and fade.
    pillar->runAction(gx::GXSequence::create(
        SkillCall(this, &SpecialForce::PowerSpikeCharacter), SkillDelay(0.6f),
        gx::GXSpawn::create(SkillCall(this, &SpecialForce::vibration),
                            SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CF_6PowerSpikeHit.mp3")),
                            SkillAnimate("CE6-Spiking"), gx::GXFadeTo::create(0.01f, 255),
                            SkillCallInt(this, &SpecialForce::MakeBigEarthQuake, 3), nullptr),
        gx::GXFadeOut::create(0.05f), SkillCallInt(this, &SpecialForce::MakeDoneProgress, 0),
        SkillCallO(this, &SpecialForce::HideNode, pillar), nullptr));
    auto* crack = static_cast<gx::GXSprite*>(effectList2->objectAtIndex(0));
    RevealOnFloor(crack, x);
    crack->runAction(gx::GXSequence::create(
        SkillDelay(0.6f), gx::GXSpawn::create(SkillAnimate("CE6-Ground"), gx::GXFadeTo::create(0.01f, 255), nullptr),
        SkillDelay(0.3f), gx::GXFadeOut::create(0.05f), SkillCallO(this, &SpecialForce::HideNode, crack), nullptr));
    ShowPowerBurst();
}

// Unlocks the fighter and reuses the pillar under the opponent. If step 1's pillar sequence is
// still running, it is cut off along with the calls it hasn't made yet. StunOpponent follows at
// 0.3 s and step 3 at 0.7 s.
void SpecialForce::SpecialStep2Char6()
{
    fighter->SetLockType(KZMonster::kAllLocks, false);
    StandLocalFighter();
    // Without an opponent the pillar rises at three quarters of the window width, 720 for a 960 px
    // window.
    const float x = fighter->opponent ? fighter->opponent->getPositionX() : gameInfo->m_obWinSize.width * 0.75f;
    auto* pillar = static_cast<gx::GXSprite*>(effectList->objectAtIndex(0));
    RevealOnFloor(pillar, x);
    pillar->runAction(gx::GXSequence::create(
        gx::GXSpawn::create(
            gx::GXFadeTo::create(0.01f, 255), SkillAnimate("CE6-Collision"),
            SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CF_6PowerSpikeBurst.mp3")),
            SkillCall(this, &SpecialForce::vibration), SkillCallInt(this, &SpecialForce::MakeBigEarthQuake, 3),
            nullptr),
        gx::GXFadeOut::create(0.05f), SkillCallO(this, &SpecialForce::HideNode, pillar), nullptr));
    runAction(gx::GXSequence::create(SkillDelay(0.3f), SkillCall(this, &SpecialForce::StunOpponent), nullptr));
    // The second crack: the first may still lie under the hand.
    auto* crack = static_cast<gx::GXSprite*>(effectList2->objectAtIndex(1));
    RevealOnFloor(crack, x);
    crack->runAction(gx::GXSequence::create(
        gx::GXSpawn::create(SkillAnimate("CE6-Ground"), gx::GXFadeTo::create(0.01f, 255), nullptr), SkillDelay(0.3f),
        gx::GXFadeOut::create(0.05f), SkillCallO(this, &SpecialForce::HideNode, crack), nullptr));
    runAction(gx::GXSequence::create(SkillDelay(0.7f), SkillCall(this, &SpecialForce::SpecialStep3Char6), nullptr));
}

// Ends the special: state 0 and ResetProcess.
void SpecialForce::SpecialStep3Char6()
{
    fighter->specialState = 0;
    ResetProcess();
}

// The special never reaches the ball, so a hit has nothing to do.
void SpecialForce::SpecialHitChar6(bool) {}

// Nothing is released here for this character.
void SpecialForce::ReleaseSkillChar6() {}
