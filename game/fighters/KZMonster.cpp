/*
 * Builds one fighter and puts it back to its start between rallies. create runs the constructor
 * and then init. init checks side and character, binds the shared game info and animation table,
 * and picks the stat record: slot 0 for side 0, slot 1 otherwise. It then derives the stat
 * factors, builds the armature, effects, body, marker and dot, and marks out the fighter's half of
 * the court. Per-character values come from a table indexed by character. Box2D bodies go back to
 * the world through ReleaseBodies, which both cleanup and the destructor call.
 */
#include "game/fighters/KZMonster.h"

#include <cstdio>

#include "engine/actions/GXFadeActions.h"
#include "engine/platform/GXCommon.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZAnimation.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMonsterInfo.h"

namespace {

// What sets one character apart from another on the court.
struct CharacterTraits {
    float standardScale;
    short specialStyle;
    bool jumpBackTrait;
    int32_t slideEffect;
};

// Indexed by character; init rejects any character outside 0 to kCharacterCount - 1, so the
// lookups below stay in range once init has passed.
const CharacterTraits kTraits[16] = {
    {0.65f, 2, false, 1}, {0.69f, 2, false, 1}, {0.69f, 0, true, 1},  {0.73f, 0, false, 0},
    {0.7f, 2, false, 1},  {0.82f, 2, false, 0}, {0.65f, 0, true, 2},  {0.74f, 2, false, 0},
    {0.72f, 0, true, 0},  {0.68f, 0, true, 1},  {0.84f, 2, false, 1}, {0.66f, 2, false, 1},
    {0.79f, 0, true, 1},  {0.83f, 0, false, 1}, {0.83f, 0, false, 1}, {0.795f, 0, false, 1}};

}  // namespace

// Indexed by the action number given to PlayAnimation, so ResetMonster's PlayAnimation(10, 1)
// means Idle; init copies each name into actionNames with the record's character letter in front.
const char* const KZMonster::kActionNames[kActionCount] = {
    "Run",       "Stop",       "RunBack",   "BackStop", "Jump",   "Landing",   "SpikeReady", "SpikeReadyCancel",
    "Spike",     "PowerSpike", "Idle",      "Slide",    "Damage", "Stune",     "Win",        "Lose",
    "DownReady", "Down",       "Transform", "Attack",   "Skill",  "SlideBack", "NewSkill1",  "NewSkill2"};

// A failed init deletes the half-built fighter and returns null; a successful one is handed to
// autorelease before it is returned.
KZMonster* KZMonster::create(b2World* world, short side, short character, bool position)
{
    auto* monster = new KZMonster(world, side, character, position);
    if (!monster->init()) {
        delete monster;
        return nullptr;
    }
    monster->autorelease();
    return monster;
}

KZMonster::KZMonster(b2World* world, short side, short character, bool position)
    : side(side), character(character), positionFlag(position), world(world)
{
}

KZMonster::~KZMonster()
{
    ReleaseBodies();
    if (marker) {
        marker->removeAllChildrenWithCleanup(true);
    }
    if (headBones) {
        headBones->removeAllObjects();
        headBones->release();
    }
    removeAllChildrenWithCleanup(true);
}

void KZMonster::cleanup()
{
    // Leaving the match gives the bodies back while its world still stands:
    // an action may hold the fighter past the world's end.
    ReleaseBodies();
    gx::GXNode::cleanup();
}

void KZMonster::ReleaseBodies()
{
    // Each pointer is nulled even when there is no world, so the second call, from cleanup and
    // then the destructor, never destroys a body twice.
    for (b2Body** owned : {&body, &snowmanBody, &dotBody}) {
        if (*owned && world) {
            world->DestroyBody(*owned);
        }
        *owned = nullptr;
    }
}

bool KZMonster::init()
{
    if (!gx::GXNode::init()) {
        return false;
    }
    // side may be 0, 1 or 2, but side 0 reads stat slot 0 and sides 1 and 2 both read slot 1.
    if (character < 0 || character >= kCharacterCount || side < 0 || side > 2) {
        gx::gxLog("KZMonster: no fighter of side %d and character %d", side, character);
        return false;
    }
    gameInfo = KZGameInfo::sharedInstance();
    animationTable = KZAnimation::sharedInstance();
    statRecord = &gameInfo->m_aMonsterInfo[side == 0 ? 0 : 1];
    statRecord->m_bTransformed = false;
    maxJump = statRecord->GetMaxJump();
    slideTime = statRecord->GetSlideSpeed();
    for (int i = 0; i < kActionCount; ++i) {
        // A letter plus the longest name, SpikeReadyCancel, takes 17 characters, inside the
        // 20-byte slot; snprintf would cut a longer one and still terminate it.
        std::snprintf(actionNames[i], kActionNameSize, "%c%s", statRecord->m_cCharLetter, kActionNames[i]);
    }
    // Stats come before the armature and the body. A failing InitArmature or InitBody returns
    // false, and create then deletes the fighter; the destructor checks each pointer it touches.
    SetMonsterStat();
    setAnchorPoint(gx::GXPoint(0.5f, 0.5f));
    if (!InitArmature()) {
        return false;
    }
    InitEffects();
    if (!InitBody()) {
        return false;
    }
    InitMyMark();
    scheduleUpdate();
    const gx::GXPoint centre = gameInfo->m_obWinCenter;
    // Home is the middle of the fighter's half: with a centre x of 480, positionFlag true gives
    // 240 and false gives 720.
    homeX = positionFlag ? centre.x / 2.0f : centre.x * 1.5f;
    ResetMonster();
    InitSpecialTraits();
    InitSlideEffect();
    InitDot();
    // Both halves include the centre line, since IsInMyArea tests inclusively.
    areaMinX = positionFlag ? 0.0f : centre.x;
    areaMaxX = positionFlag ? centre.x : centre.x * 2.0f;
    return true;
}

void KZMonster::SetMonsterStat()
{
    const KZMonsterInfo& r = *statRecord;
    // The sum of all six stats, read by DecideAIBallFollowType to set its odds.
    totalStat = static_cast<short>(r.m_nSpeed + r.m_nJump + r.m_nControl + r.m_nHealth + r.m_nPower + r.m_nMagic);
    // Each factor is its stat over 30 times a weight, so a stat of 30 gives the full weight: speed
    // 30 makes speedFactor 2.0.
    speedFactor = r.m_nSpeed / 30.0f * 2.0f;
    jumpFactor = r.m_nJump / 30.0f * 0.5f;
    controlFactor = r.m_nControl / 30.0f * 1.5f;
    health = MaxHealth();
    powerBonus = r.m_nPower / 30.0f * 1.2f;
    magicFactor = r.m_nMagic / 30.0f * 3.0f;
    moveSpeed = RunSpeedOf(r.m_nSpeed);
}

float KZMonster::MaxHealth()
{
    return MaxHealthOf(statRecord->m_nHealth);
}

float KZMonster::MaxHealthOf(int healthStat)
{
    // A health stat of 30 gives 30 * 3.4 + 50 = 152; a stat of 0 still leaves 50.
    return healthStat * 3.4f + 50.0f;
}

float KZMonster::RunSpeedOf(int speedStat)
{
    // A base of 180 plus the speed factor times 180 / 1.4: stat 0 gives 180, stat 30 gives 180 +
    // 128.57 * 2, about 437.
    return 180.0f + 180.0f / 1.4f * (speedStat / 30.0f * 2.0f);
}

void KZMonster::ResetMonster()
{
    stopAllActions();
    setRotation(0.0f);
    walkType = KZE_MWALK_STOP;
    previousWalkType = KZE_MWALK_STOP;
    padState = 2;
    attackType = KZE_MHIT_NONE;
    previousAttackType = KZE_MHIT_NONE;
    transformSoundTimer = 0.0f;
    walkSoundTimer = 0.0f;
    chargeSoundTimer = 1.0f;
    walkSpeed = 0.0f;
    skillPull = 0.0f;
    makeIdle();
    hold = false;
    moveFlags = 0;
    movedThisFrame = true;
    ballImpulseArmed = false;
    impulseSet = false;
    walkChanged = true;
    spiking = false;
    spikeHeld = false;
    ballTouchArmed = true;
    lastAttack = 0;
    headAngle = 0.0f;
    stunTimer = 0.0f;
    hitCount = 0;
    jumpPhase = 0;
    spikeReady = true;
    PlayAnimation(10, 1);
    framesSinceBallTouch = 0;
    specialGauges[0] = 0.0f;
    specialGauges[1] = 0.0f;
    touchedBallThisFrame = false;
    skillFlagA = false;
    skillFlagB = false;
    // Only a shrunken fighter is scaled back; any other keeps its current scale.
    if (small) {
        small = false;
        makeOriginalScale();
    }
    // Half the time the computer starts by following the ball's current x (1); game mode 5 always
    // starts at 0.
    ballFollowType = (gx::gxRandomInt() % 2 == 0 && gameInfo->m_nGameMode != 5) ? 1 : 0;
    followDecisionTimer = 0.0f;
    chargeTime = 0.0f;
    powerFull = false;
    justGuardWindow = false;
    powerSpike = false;
    damageType = 0;
    skillState = 0;
    SetEffectVisible(powerGatherEffect, false);
    SetEffectVisible(powerFullEffect, false);
    SetEffectVisible(stunEffect, false);
    GenerateSpecialAttackSeed();
}

float KZMonster::GetStandardScale()
{
    return kTraits[character].standardScale;
}

void KZMonster::InitSpecialTraits()
{
    specialStyle = kTraits[character].specialStyle;
    jumpBackTrait = kTraits[character].jumpBackTrait;
}

void KZMonster::InitSlideEffect()
{
    slideEffect = kTraits[character].slideEffect;
}

gx::GXString* KZMonster::GetCharFileName()
{
    return gx::GXString::createWithFormat("Char%c_0", statRecord->m_cCharLetter);
}

bool KZMonster::IsFloatingChar()
{
    return character == 7 || character == 8 || character == 9;
}

bool KZMonster::IsBigChar()
{
    return character == 6 || character == 9;
}

bool KZMonster::IsLongHairChar()
{
    return character == 7 || character == 8;
}

bool KZMonster::IsArenaCharacter()
{
    // Such a fighter gets no marker updates and makes no special or boost decisions in the
    // computer-opponent code.
    return side == 0 && (gameInfo->m_nGameMode == 5 || gameInfo->m_bAutoplay);
}

bool KZMonster::IsInMyArea(float x)
{
    return areaMinX <= x && x <= areaMaxX;
}

gx::GXPoint KZMonster::GetHeadSkinPos()
{
    return SkinWorldCentre(headSkin, "HEAD SKIN IS NULL");
}

gx::GXPoint KZMonster::GetHandSkinPos()
{
    return SkinWorldCentre(handSkin, "HAND SKIN IS NULL");
}

gx::GXPoint KZMonster::SkinWorldCentre(gx::extension::GXSkin* skin, const char* missing)
{
    // A missing skin is logged and the fighter's own position is converted instead, so callers
    // still get a point.
    if (!skin) {
        gx::gxLog("%s", missing);
        return convertToWorldSpace(getPosition());
    }
    const gx::GXSize size = skin->getContentSize();
    return skin->convertToWorldSpace(gx::GXPoint(size.width / 2.0f, size.height / 2.0f));
}

void KZMonster::UpdateMyMark(float, float rotation)
{
    // Only side 0 outside arena play shows the marker; strength is not read.
    if (side != 0 || IsArenaCharacter() || !marker) {
        return;
    }
    marker->setRotation(rotation);
    if (auto* inner = dynamic_cast<gx::GXSprite*>(marker->getChildByTag(kInnerMarkTag))) {
        inner->setOpacity(137);
    }
    marker->setOpacity(255);
}

void KZMonster::HideMyMark(bool fade)
{
    if (side != 0 || !marker) {
        return;
    }
    auto* inner = dynamic_cast<gx::GXSprite*>(marker->getChildByTag(kInnerMarkTag));
    // Both sprites fade to 0 over 0.2 seconds, or vanish at once when fade is false; a missing
    // inner sprite is skipped.
    for (gx::GXSprite* sprite : {marker, inner}) {
        if (!sprite) {
            continue;
        }
        if (fade) {
            sprite->runAction(gx::GXFadeTo::create(0.2f, 0));
        } else {
            sprite->setOpacity(0);
        }
    }
}
