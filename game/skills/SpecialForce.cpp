/*
 * Builds one fighter's skill controller and sends every skill event to its character's routine
 * through the constant table. create runs init, which loads the character's animation set, adds
 * its batch node as a child, makes the two retained effect arrays and runs the character's init
 * row; a missing set or frame fails set-up. Each frame, update runs the effects, the aura, the
 * special's three steps in order, any queued skill start and the character's update row. Bodies
 * and per-character pieces are given back once through ReleaseSkill, from cleanup or from the
 * destructor, whichever comes first.
 */
#include "game/skills/SpecialForce.h"

#include "engine/actions/GXSequence.h"
#include "engine/foundation/GXArray.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "game/fighters/KZAnimation.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/fighters/SkillActions.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMonsterInfo.h"
#include "game/shell/KZUserInfo.h"

namespace {

// Row indices of kSkillTable, in the order its rows are declared; each dispatcher below picks its
// row by one of these.
enum Row { kInit, kUpdate, kExecute, kCollision, kFinishObject, kStep1, kStep2, kStep3, kHit, kRelease };

}  // namespace

// Two-phase creation: a failed init deletes the object at once, and a good one is handed out
// autoreleased.
SpecialForce* SpecialForce::create(KZMonster* fighter, KZPlayLayer* playLayer, b2World* world)
{
    auto* force = new SpecialForce(fighter, playLayer, world);
    if (force->init()) {
        force->autorelease();
        return force;
    }
    delete force;
    return nullptr;
}

// character is copied so that Cell can check it; a null fighter leaves -1, and init then fails
// before any row runs.
SpecialForce::SpecialForce(KZMonster* fighter, KZPlayLayer* playLayer, b2World* world)
    : fighter(fighter), world(world), playLayer(playLayer), character(fighter ? fighter->character : -1)
{
}

bool SpecialForce::init()
{
    if (!fighter || !playLayer || !world || !gx::GXLayer::init()) {
        return false;
    }
    gameInfo = KZGameInfo::sharedInstance();
    userInfo = KZUserInfo::sharedInstance();
    animation = KZAnimation::sharedInstance();
    // The set's letter comes from the fighter's stat record, or else from the character number, so
    // character 3 gives '3'.
    const char letter = fighter->statRecord ? fighter->statRecord->m_cCharLetter : static_cast<char>('0' + character);
    specificAnimation = KZSpecificAnimation::create(letter, false);
    if (!specificAnimation || !specificAnimation->m_pBatchNode) {
        gx::gxLog("The animation set of character %d does not load: no skills", character);
        specificAnimation = nullptr;
        return false;
    }
    // The set comes autoreleased: this one reference is the controller's.
    specificAnimation->retain();
    addChild(specificAnimation->m_pBatchNode, 0);
    effectList = gx::GXArray::create();
    effectList->retain();
    auxInt3 = 0;
    auxNode2 = nullptr;
    // direction is +1 or -1 and mirrors offsets and rotations; a sword rotation of -50 * direction
    // is -50 on one side and 50 on the other.
    direction = fighter->positionFlag ? 1.0f : -1.0f;
    effectList2 = gx::GXArray::create();
    effectList2->retain();
    auxNode1 = nullptr;
    if (character == 7 || character == 8) {
        CreateLightSprites();
    }
    InitSkill();
    // The init row builds its sprites through SkillSprite, which sets m_bFrameMissing for a frame
    // the bundle lacks; set-up then fails here.
    if (m_bFrameMissing) {
        gx::gxLog("The skill pieces of character %d do not load: no skills", character);
        return false;
    }
    ResetProcess();
    lastBodyState = 0;
    auxInt1 = 0;
    auxInt2 = 0;
    return true;
}

SpecialForce::~SpecialForce()
{
    // ReleaseSkill runs here only if set-up got as far as the animation set, and it returns at
    // once if cleanup already ran it; the batch node's children go before the set's last
    // reference.
    if (specificAnimation) {
        ReleaseSkill();
        specificAnimation->m_pBatchNode->removeAllChildrenWithCleanup(true);
        specificAnimation->release();
        specificAnimation = nullptr;
    }
    removeAllChildrenWithCleanup(true);
    if (effectList) {
        effectList->release();
    }
    if (effectList2) {
        effectList2->release();
    }
}

void SpecialForce::cleanup()
{
    if (specificAnimation) {
        ReleaseSkill();
    }
    gx::GXLayer::cleanup();
}

// A step finished here can raise specialState before the queued skill check and the character's
// update see it in the same frame.
void SpecialForce::update(float dt)
{
    UpdateSlideEffect();
    UpdateSpecialAura();
    RunSpecialSteps();
    StartQueuedSkill();
    UpdateSkill(dt);
}

void SpecialForce::UpdateSpecialAura()
{
    gx::GXSprite* burst = fighter->specialBurstEffect;
    if (!burst) {
        return;
    }
    // A fighter drawn partly transparent keeps its aura off; a fighter without an armature counts
    // as opaque.
    const bool opaque = !fighter->armature || fighter->armature->getOpacity() == 255;
    if (fighter->specialState == 1) {
        if (!fighter->small && burst->numberOfRunningActions() == 0 && opaque) {
            fighter->SetEffectVisible(burst, true);
            fighter->SetEffectVisible(fighter->guardBurstEffect, true);
        }
    } else if (fighter->specialState == 0 && burst->getOpacity() == 200) {
        // One step below the aura's own opacity marks it hidden already.
        burst->setOpacity(199);
        fighter->SetEffectVisible(burst, false);
    }
}

void SpecialForce::RunSpecialSteps()
{
    // Steps run only while specialState is 2, 3 or 4.
    if (fighter->specialState < 2 || fighter->specialState >= 5) {
        return;
    }
    void (SpecialForce::*const steps[3])() = {&SpecialForce::RunSpecialStep1, &SpecialForce::RunSpecialStep2,
                                              &SpecialForce::RunSpecialStep3};
    for (int step = 0; step < 3; ++step) {
        // A step starts when its progress is 1 and the previous step's is 0, and is marked 2
        // before its routine runs. Afterwards specialState rises to 3 + step unless it is 0 or
        // already higher: step 0 lifts 2 to 3, and step 2 lifts 3 or 4 to 5.
        if (progress[step] != 1 || (step > 0 && progress[step - 1] != 0)) {
            continue;
        }
        progress[step] = 2;
        (this->*steps[step])();
        const short raised = static_cast<short>(3 + step);
        if (fighter->specialState != 0 && fighter->specialState < raised) {
            fighter->specialState = raised;
        }
    }
}

void SpecialForce::StartQueuedSkill()
{
    // Only a skill queued with state 1 starts, and only while the body state is 0 or 1; state 5
    // marks it running so the next frame does not start it again.
    if (fighter->skillState != 1 || (fighter->bodyState != 0 && fighter->bodyState != 1)) {
        return;
    }
    fighter->skillState = 5;
    // The skill is the fighter's last action on the ball until it touches
    // the ball again: the skill lesson waits for it.
    fighter->lastHitKind = 5;
    ExecuteSkill(nullptr);
    if (fighter->side == 0) {
        playLayer->SendNetworkData(PacketType::SkillStep);
    }
    // The start effect shows 0.3 s after the skill begins.
    runAction(gx::GXSequence::create(SkillDelay(0.3f), SkillCall(this, &SpecialForce::ShowSkillStartEffect), nullptr));
}

const SpecialForce::SkillCell* SpecialForce::Cell(int row) const
{
    // A peer's record may carry any character: outside the table nothing runs.
    if (character < 0 || character >= kCharacters) {
        gx::gxLog("No skills for character %d", character);
        return nullptr;
    }
    // Row first, then character: kSkillTable[kExecute][3] holds character 3's execute routine.
    return &kSkillTable[row][character];
}

void SpecialForce::InitSkill()
{
    if (const SkillCell* cell = Cell(kInit)) {
        (this->*cell->plain)();
    }
}

void SpecialForce::UpdateSkill(float dt)
{
    if (const SkillCell* cell = Cell(kUpdate)) {
        (this->*cell->update)(dt);
    }
}

void SpecialForce::ExecuteSkill(gx::GXNode* guarded)
{
    const SkillCell* cell = Cell(kExecute);
    if (!cell) {
        return;
    }
    // A null guarded is the fighter's own start, with animation, locks and sound; a node passed in
    // skips all three and goes straight to the routine.
    if (!guarded) {
        fighter->PlayAnimation(20, 0);
        fighter->SetLockType(KZMonster::kAllLocks, true);
        PlaySkillSound();
    }
    (this->*cell->node)(guarded);
}

void SpecialForce::ExecuteSkillCollision(gx::GXNode* object, bool hitFighter)
{
    if (const SkillCell* cell = Cell(kCollision)) {
        (this->*cell->collision)(object, hitFighter);
    }
}

void SpecialForce::FinishSkillObject(gx::GXObject* object)
{
    // The object arrives as a GXObject from action callbacks; anything that is not a node reaches
    // the routine as null.
    if (const SkillCell* cell = Cell(kFinishObject)) {
        (this->*cell->node)(dynamic_cast<gx::GXNode*>(object));
    }
}

void SpecialForce::RunSpecialStep1()
{
    const SkillCell* cell = Cell(kStep1);
    if (!cell) {
        return;
    }
    fighter->SetLockType(KZMonster::kAllLocks, true);
    fighter->powerFull = false;
    fighter->HideMyMark(true);
    if (fighter->opponent) {
        fighter->opponent->SetDamageType(3);
    }
    // Survival and the practice with an opponent keep their clock running.
    gameInfo->m_bSkillTime = !(gameInfo->m_nGameMode == 1 || gameInfo->m_nSubMode == 0);
    (this->*cell->plain)();
}

void SpecialForce::RunSpecialStep2()
{
    if (const SkillCell* cell = Cell(kStep2)) {
        (this->*cell->plain)();
    }
}

void SpecialForce::RunSpecialStep3()
{
    if (const SkillCell* cell = Cell(kStep3)) {
        (this->*cell->plain)();
    }
}

void SpecialForce::ExecuteSpecialHit(bool onCourt)
{
    const SkillCell* cell = Cell(kHit);
    if (!cell) {
        return;
    }
    (this->*cell->hit)(onCourt);
    // After the hit routine the opponent's damage type returns to 0, undoing the 3 set in step 1,
    // and the skill clock stops.
    if (fighter->opponent) {
        fighter->opponent->SetDamageType(0);
    }
    gameInfo->m_bSkillTime = false;
}

void SpecialForce::ReleaseSkill()
{
    // Runs once: a second call, from the destructor after cleanup, returns here so no body is
    // destroyed twice.
    if (m_bSkillReleased) {
        return;
    }
    m_bSkillReleased = true;
    for (b2Body*& body : skillObjectBodies) {
        if (body) {
            world->DestroyBody(body);
            body = nullptr;
        }
    }
    if (const SkillCell* cell = Cell(kRelease)) {
        (this->*cell->plain)();
    }
}

void SpecialForce::ShowSkillStartEffect()
{
    // These five characters show no start effect.
    if (character == 4 || character == 6 || character == 7 || character == 9 || character == 14) {
        return;
    }
    gx::GXPoint at = fighter->getPosition();
    if (fighter->armature) {
        // The effect sits a third of the armature's width in front of the fighter: a width of 90
        // with direction -1 puts it 30 points to the left.
        at.x += direction * fighter->armature->getBoundingBox().size.width / 3.0f;
    }
    playLayer->ShowCustomEffect(at, 12, !fighter->positionFlag, fighter);
}
