/*
 * Applies hits to a fighter's health and body, and keeps the two devices of a network match in
 * step. HealthSet is the entry point: it filters a hit by size and guard state, counts the hit
 * streak and lowers health, then picks a stun, a knock-down or a light damage reaction. Each
 * reaction checks ownsHealth, sets the kAllLocks bits, sets stunTimer, plays its animation and
 * reports itself in a HealthSet packet. StuneDone ends any reaction, and its snowman thaw is what
 * clears the locks again. SendHealthSet and SendBoost transmit only for side 0 in a network match,
 * SendHealthSetToUser only for the other side.
 */
#include <algorithm>
#include <cstring>

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXJumpActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketRecords.h"
#include "game/online/PacketRouter.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMatchStats.h"

namespace {

// Lock bit for walking; setWalkType refuses to change direction while it is set in lockBits.
constexpr uint32_t kWalkLock = 1u;
// One frame at 60 frames a second, so a 3 s stun becomes about 2.983 s.
constexpr float kFrame = 1.0f / 60.0f;

// The peer decides its own fighter's hits; this device copies them only when
// told (forced).
bool ownsHealth(const KZMonster* fighter, bool forced)
{
    // True in an offline match, for side 0 (whose reactions this device sends), or when the caller
    // forces a copy of a peer's reaction.
    return fighter->gameInfo->m_nNetworkGame == 0 || fighter->side == 0 || forced;
}

// A network guest's stun ends a frame early, so the peer's end-of-stun event
// never finds it still counting.
float stunFor(const KZMonster* fighter, float seconds)
{
    return fighter->gameInfo->isMultiGuest(fighter->side) ? seconds - kFrame : seconds;
}

// The body state goes out as it was before the hit's action changes it.
void sendHealthPacket(KZMonster* fighter, PacketType type)
{
    // Value-initialised, so any field not filled below goes out as zero.
    PT_HealthSet packet{};
    packet.header.type = PacketNumber(type);
    packet.header.sequence = NextSendSequence();
    packet.health = fighter->health;
    packet.bodyState = static_cast<int16_t>(fighter->bodyState);
    packet.position = fighter->getPosition();
    // With no ball forecast the ballX field is sent as 0.
    packet.ballX = fighter->ballForecast ? fighter->ballForecast->ballMotion[2] : 0.0f;
    SendPacket(&packet, sizeof(packet));
}

}  // namespace

// Entry point for a hit of size amount. The hit is ignored if the amount is negative, a special is
// running or either skill flag is set. Health falls by a quarter of the amount and never goes
// below 0: a hit of 40 costs 10, and 20 on 12 health leaves 0.
void KZMonster::HealthSet(float amount)
{
    if (amount < 0.0f || specialState > 0 || skillFlagA || skillFlagB) {
        return;
    }
    // A hit inside the just-guard window does no damage. It restarts the streak and clears the
    // damage type, and health is only capped at MaxHealth.
    if (justGuardWindow) {
        damageType = 0;
        hitCount = 0;
        health = std::min(health, MaxHealth());
        SendHealthSet(PacketType::HealthCapped);
        return;
    }
    // Hits under 24 leave no mark, not even on the streak.
    if (amount < 24.0f) {
        return;
    }
    // This fighter's streak grows while the opponent's restarts, so a streak counts only hits
    // taken without answering.
    ++hitCount;
    if (opponent) {
        opponent->hitCount = 0;
    }
    health = std::max(0.0f, health - amount / 4.0f);
    // The state is captured before any reaction changes bodyState, so a reaction can tell a jump
    // (2) or a slide (3) that was in progress.
    const short state = static_cast<short>(bodyState);
    // A third hit in a row stuns unless the fighter is in a jump, even if health just reached 0.
    // Otherwise empty health knocks it down and anything else is a light hit. For example,
    // hitCount 3 with bodyState 2 and health 0 goes to HealthDown.
    if (hitCount >= 3 && bodyState != 2) {
        HealthStun(state, false);
    } else if (health == 0.0f) {
        HealthDown(state, true, false, false);
    } else {
        HealthDamage(state, false);
    }
    ShowEffectOnPlayLayer(7);
    damageType = 0;
}

// Three-second stun after a streak. The Stun packet goes out before the slide is cut, while
// bodyState still holds the fighter's state. A slide is stopped and the fighter is put back on the
// ground line.
void KZMonster::HealthStun(short, bool forced)
{
    if (!ownsHealth(this, forced)) {
        return;
    }
    hitCount = 0;
    stunTimer = stunFor(this, 3.0f);
    SetLockType(kAllLocks, true);
    SendHealthSet(PacketType::Stun);
    if (bodyState == 3) {
        stopAllActions();
        setPositionY(startPosition.y);
    }
    PlayAnimation(13, 0);
    PushAction(true);
}

// Stun reported through SendHealthSetToUser. In a network match side 0 acts only when forced, and
// then its timer is a frame short. Other sides and offline fighters get the full 3 s.
void KZMonster::HealthStunToUser(short, bool forced)
{
    if (gameInfo->m_nNetworkGame != 0 && side == 0 && !forced) {
        return;
    }
    hitCount = 0;
    const bool ownOfNetworkGame = gameInfo->m_nNetworkGame != 0 && side == 0;
    stunTimer = ownOfNetworkGame ? 3.0f - kFrame : 3.0f;
    SetLockType(kAllLocks, true);
    SendHealthSetToUser(PacketType::StunToUser);
    if (bodyState == 3) {
        stopAllActions();
        setPositionY(startPosition.y);
    }
    PlayAnimation(13, 0);
    PushAction(true);
}

// Light hit of 0.7 s. It is skipped while a reaction still has more than 0.7 s left, so a fresh
// hit never shortens a stun or knock-down. It is also skipped during special states 3 to 5 and
// either skill.
void KZMonster::HealthDamage(short state, bool forced)
{
    if (!ownsHealth(this, forced) || stunTimer > 0.7f || (specialState >= 3 && specialState <= 5) || skillFlagA ||
        skillFlagB) {
        return;
    }
    SetLockType(kAllLocks, true);
    SendHealthSet(PacketType::Damage);
    // A jump or slide in progress is halted where it is; unlike a stun, this does not reset the
    // height.
    if (state == 2 || state == 3) {
        stopAllActions();
    }
    stunTimer = stunFor(this, 0.7f);
    PlayAnimation(12, 0);
}

// Knock-down lasting 4 s minus controlFactor (1.5 gives 2.5 s), which refills health to half of
// MaxHealth. inPlace hops the fighter down where it stands. A jump (state 2) throws it away from
// the ball. Any other state drops it at once, cutting a slide first.
void KZMonster::HealthDown(short state, bool send, bool forced, bool inPlace)
{
    if (!ownsHealth(this, forced)) {
        return;
    }
    stunTimer = stunFor(this, 4.0f - controlFactor);
    SetLockType(kAllLocks, true);
    health = MaxHealth() / 2.0f;
    if (send) {
        SendHealthSet(PacketType::KnockDown);
    }
    if (inPlace) {
        PlayAnimation(16, 0);
        jumpPhase = 0;
        damageDownUpAction();
    } else if (state == 2) {
        PlayAnimation(16, 0);
        jumpPhase = 3;
        MakeDownAction();
    } else {
        if (state == 3) {
            stopAllActions();
            setPositionY(startPosition.y);
        }
        DownAction();
    }
    PushAction(true);
}

// Reaction to an opponent's special, lasting 7 s minus controlFactor. bodyState becomes 7 before
// the packet is built, so the packet carries 7 rather than the earlier state.
void KZMonster::HealthSpecial(bool send, bool forced)
{
    if (!ownsHealth(this, forced)) {
        return;
    }
    hitCount = 0;
    SetLockType(kAllLocks, true);
    stunTimer = stunFor(this, 7.0f - controlFactor);
    if (bodyState == 3) {
        stopAllActions();
        setPositionY(startPosition.y);
    }
    bodyState = 7;
    if (send) {
        SendHealthSet(PacketType::SpecialDamage);
    }
    // Against opponent characters 3 and 15 the walk lock is lifted again, so the fighter can still
    // walk during this reaction.
    if (opponent && (opponent->character == 3 || opponent->character == 15)) {
        SetLockType(kWalkLock, false);
    }
    PlayAnimation(12, 0);
    PushAction(true);
}

// Ends any reaction. The timer is zeroed first because makeIdle only resets bodyState to 0 when
// stunTimer is 0. The snowman thaw clears the locks. Only side 0 in a network match announces the
// end, and only when send is true.
void KZMonster::StuneDone(bool send)
{
    stunTimer = 0.0f;
    makeIdle();
    PlayAnimation(10, 1);
    if (side == 0 && send && gameInfo->m_nNetworkGame != 0) {
        SendHeaderPacket(PacketType::StunEnded);
    }
    ThawSnowMan();
    if (armature) {
        armature->setScale(standardScale);
    }
    scale = standardScale;
    makeOriginalDirection();
    // A fighter shrunk by makeSmall grows back through makeOriginalScale, which also makes it
    // visible.
    if (small) {
        small = false;
        makeOriginalScale();
    }
    PushAction(false);
}

// Full reset: hides the four power effects and ends any stun, telling the peer. It then sets
// bodyState to -1, past the 0 that StuneDone left, and clears the special and skill states. The
// armature is made visible and fully opaque again.
void KZMonster::ClearAllStatAndEffect()
{
    SetEffectVisible(specialBurstEffect, false);
    SetEffectVisible(powerGatherEffect, false);
    SetEffectVisible(powerFullEffect, false);
    SetEffectVisible(powerBurstEffect, false);
    StuneDone(true);
    stunTimer = 0.0f;
    bodyState = -1;
    specialState = 0;
    skillState = 0;
    stopAllActions();
    if (armature) {
        armature->stopAllActions();
        armature->setVisible(true);
        armature->setOpacity(255);
    }
    HideMyMark(true);
}

// Marks a guarded blow: the streak and damage type restart, so the next hit begins a new count.
void KZMonster::JustGuard()
{
    PlaySound("CS_JustGuard.mp3");
    lastAttack = 4;
    // A guarded blow counts as the fighter's answer, as a pulsed ball does:
    // the guard lesson waits for it.
    lastHitKind = 4;
    hitCount = 0;
    damageType = 0;
    SetEffectVisible(guardBurstEffect, true);
}

// Adds to the special gauge while the match is playing. An amount of 0 is the passive gain of
// magicFactor * 0.03 per call. A positive amount is added only for a fighter that is not a guest,
// and is then sent on. A negative amount adds nothing.
void KZMonster::UpdateBoost(float amount)
{
    // Refused while a special runs (except for character 9) and after the gauge has topped out and
    // locked. Also refused for character 9 in a sub-state when the amount is exactly 25, and for
    // character 15 during either skill.
    if ((specialState >= 1 && character != 9) || boostLocked ||
        (character == 9 && specialSubState != 0 && amount == 25.0f) ||
        (character == 15 && (skillFlagA || skillFlagB))) {
        return;
    }
    const float old = boost;
    const bool guest = gameInfo->isMultiGuest(side);
    if (gameInfo->m_bPlaying) {
        if (amount == 0.0f) {
            boost += magicFactor * 0.03f;
        } else if (amount > 0.0f) {
            // The peer reports its own fighter's gains.
            if (guest) {
                return;
            }
            boost += amount;
            SendBoost();
        }
    }
    // Crossing 30 (28 plus 5, say) makes the special available. Side 0 hears it and the value is
    // sent. A guest returns here.
    if (old < 30.0f && boost >= 30.0f) {
        if (guest) {
            return;
        }
        if (side == 0) {
            PlaySound("PUS_SkillAvailable.mp3");
            PlaySound("PUS_MagicStatLoop.mp3");
        }
        SendBoost();
    }
    // Above 100 the gauge is held at 100 and locked, which blocks every later gain until
    // ResetBoost.
    if (boost > 100.0f) {
        boost = 100.0f;
        boostLocked = true;
        if (!guest) {
            SendBoost();
        }
    }
}

// Empties and unlocks the gauge as a special fires. Side 0 counts it in match stat 5.
void KZMonster::ResetBoost()
{
    PlaySound("CS_SpecialFire.mp3");
    boostLocked = false;
    boost = 0.0f;
    if (side == 0) {
        ++g_matchStats[5];
    }
}

// A seed is drawn offline for either fighter, and in a network match only for side 0. Its range
// depends on the character. For a draw of 21: character 8 gets 21 % 8 = 5, character 4 gets max(3,
// 1) = 3, character 2 gets 1 and the rest get 0.
void KZMonster::GenerateSpecialAttackSeed()
{
    if (gameInfo->m_nNetworkGame != 0 && side != 0) {
        return;
    }
    const int draw = gx::gxRandomInt();
    switch (character) {
    case 8:
        specialAttackSeed = static_cast<short>(draw % 8);
        break;
    case 4:
        specialAttackSeed = static_cast<short>(std::max(3, draw % 10));
        break;
    case 2:
        specialAttackSeed = static_cast<short>(draw % 5);
        break;
    default:
        specialAttackSeed = static_cast<short>(draw % 3);
        break;
    }
}

void KZMonster::SendHealthSet(PacketType type)
{
    if (gameInfo->m_nNetworkGame == 0 || side != 0) {
        return;
    }
    sendHealthPacket(this, type);
}

// Mirror of SendHealthSet: sends only for a fighter other than side 0.
void KZMonster::SendHealthSetToUser(PacketType type)
{
    if (gameInfo->m_nNetworkGame == 0 || side == 0) {
        return;
    }
    sendHealthPacket(this, type);
}

void KZMonster::SendBoost()
{
    if (gameInfo->m_nNetworkGame == 0 || side != 0) {
        return;
    }
    PT_Boost packet;
    // The whole struct, padding included, is zeroed before the fields are set.
    std::memset(&packet, 0, sizeof(packet));
    packet.header.type = PacketNumber(PacketType::Boost);
    packet.header.sequence = NextSendSequence();
    packet.boost = boost;
    SendPacket(&packet, sizeof(packet));
}

// Passed to the play layer only for side 0, and not before the layer exists.
void KZMonster::PushAction(bool push)
{
    if (side != 0 || !gameInfo->m_pPlayLayer) {
        return;
    }
    gameInfo->m_pPlayLayer->PushAction(push);
}

// In-place knock-down: one eased 1 s hop, 350 high, landing on the ground line, then DownAction.
// Actions are stopped first so the vertical offset is measured from a standing position.
void KZMonster::damageDownUpAction()
{
    stopAllActions();
    if (armature) {
        armature->setScaleX(scale);
    }
    setWalkType(KZE_MWALK_STOP);
    runAction(gx::GXSequence::create(
        gx::GXEaseInOut::create(
            gx::GXJumpBy::create(1.0f, gx::GXPoint(0.0f, startPosition.y - getPositionY()), 350.0f, 1), 1.0f),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZMonster::DownAction)), nullptr));
}

// Throws a jumping fighter away from the ball. If the ball's x is at or left of the fighter (or
// there is no forecast) it flies right, otherwise left. The throw covers up to 300, clipped to its
// half of the court, and lands on the ground line in 0.4 s.
void KZMonster::MakeDownAction()
{
    stopAllActions();
    const float ballX = ballForecast ? ballForecast->ballMotion[2] : getPositionX();
    const bool toTheRight = ballX <= getPositionX();
    const float distance = GetSlideDistance(300.0f, toTheRight ? KZE_MWALK_RIGHT : KZE_MWALK_LEFT);
    // The fighter is thrown back first, its back to the way it flies.
    if (armature) {
        if (positionFlag && toTheRight) {
            armature->setScaleX(-scale);
        } else if (!positionFlag && !toTheRight) {
            armature->setScaleX(scale);
        }
    }
    setWalkType(KZE_MWALK_STOP);
    const float dx = toTheRight ? distance : -distance;
    runAction(gx::GXSequence::create(
        gx::GXEaseInOut::create(gx::GXJumpBy::create(0.4f, gx::GXPoint(dx, startPosition.y - getPositionY()), 10.0f, 1),
                                1.0f),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZMonster::DownAction)), nullptr));
}

// Last step of every knock-down path, run directly or at the end of the hop or throw.
void KZMonster::DownAction()
{
    makeOriginalDirection();
    PlayAnimation(17, 0);
    ShowEffectOnPlayLayer(4);
}

// Shrinks the armature to 70% of scale and keeps its mirroring: with scale 1 and a negative x
// scale it becomes (-0.7, 0.7). StuneDone grows it back.
void KZMonster::makeSmall()
{
    small = true;
    PlayAnimation(13, 0);
    if (armature) {
        const float smallScale = scale * 0.7f;
        armature->setScaleX(armature->getScaleX() < 0.0f ? -smallScale : smallScale);
        armature->setScaleY(smallScale);
    }
    if (specialState > 0) {
        SetEffectVisible(specialBurstEffect, false);
    }
}
