#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXEaseBack.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "game/fighters/KZMonster.h"

bool KZMonster::setWalkType(KZE_MWALK_TYPE)
{
    return false;
}

void KZMonster::MakeWalk(int) {}

void KZMonster::MakeJump() {}

void KZMonster::StartSpecial() {}

void KZMonster::MakeJumpBack() {}

void KZMonster::OnLanding() {}

void KZMonster::MakeSlide(bool) {}

float KZMonster::GetSlideDistance(float distance, int)
{
    return distance;
}

void KZMonster::DoSpike(bool) {}

void KZMonster::setAttackType(KZE_MHIT_TYPE type)
{
    previousAttackType = attackType;
    attackType = type;
}

int32_t KZMonster::GetDamageType()
{
    return damageType;
}

void KZMonster::SetDamageType(int32_t type)
{
    damageType = type;
}

b2Vec2 KZMonster::GetSpikeForce(bool)
{
    return b2Vec2(0.0f, 0.0f);
}

void KZMonster::ImpulseSet(bool applied)
{
    impulseSet = applied;
    if (applied && opponent) {
        opponent->ballImpulseArmed = false;
    }
}

void KZMonster::SetLockType(int32_t bits, bool set)
{
    if (set) {
        lockBits |= static_cast<uint32_t>(bits);
    } else {
        lockBits &= ~static_cast<uint32_t>(bits);
    }
}

void KZMonster::ClearAllLock()
{
    lockBits = 0;
}

void KZMonster::SendJumpBack()
{
    SendNetworkData(11);
}

void KZMonster::SendNetworkData(short) {}

void KZMonster::makeIdle()
{
    if (!(moveFlags & 1u)) {
        moveFlags = 0;
    }
    if (armature) {
        armature->setRotation(0.0f);
    }
    if (stunTimer == 0.0f || small) {
        bodyState = 0;
    }
    makeOriginalDirection();
}

void KZMonster::makeOriginalDirection()
{
    if (!armature) {
        return;
    }
    armature->setScaleX(positionFlag ? scale : -scale);
    if (small) {
        armature->setScaleX(armature->getScaleX() * 0.7f);
    } else {
        armature->setScaleY(scale);
    }
}

void KZMonster::makeOriginalScale()
{
    if (!armature) {
        return;
    }
    float sign = armature->getScaleX() < 0.0f ? -1.0f : 1.0f;
    armature->runAction(gx::GXSequence::create(
        gx::GXEaseBackOut::create(gx::GXScaleTo::create(0.3f, scale * sign, scale)),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZMonster::makeVisible)), nullptr));
}

void KZMonster::makeVisible()
{
    if (!armature) {
        return;
    }
    armature->setOpacity(255);
    armature->setVisible(true);
}
