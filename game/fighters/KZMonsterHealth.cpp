#include "engine/support/GXRandom.h"
#include "game/fighters/KZMonster.h"
#include "game/shell/KZGameInfo.h"

void KZMonster::HealthSet(float) {}

void KZMonster::HealthStun(short, bool) {}

void KZMonster::HealthStunToUser(short, bool) {}

void KZMonster::HealthDamage(short, bool) {}

void KZMonster::HealthDown(short, bool, bool, bool) {}

void KZMonster::HealthSpecial(bool, bool) {}

void KZMonster::StuneDone(bool) {}

void KZMonster::ClearAllStatAndEffect() {}

void KZMonster::JustGuard() {}

void KZMonster::UpdateBoost(float) {}

void KZMonster::ResetBoost() {}

void KZMonster::GenerateSpecialAttackSeed()
{
    if (gameInfo && gameInfo->m_nNetworkGame != 0 && side != 0) {
        return;
    }
    int draw = gx::gxRandomInt();
    switch (character) {
    case 8:
        specialAttackSeed = static_cast<short>(draw % 8);
        break;
    case 4:
        specialAttackSeed = static_cast<short>(draw % 10 < 3 ? 3 : draw % 10);
        break;
    case 2:
        specialAttackSeed = static_cast<short>(draw % 5);
        break;
    default:
        specialAttackSeed = static_cast<short>(draw % 3);
        break;
    }
}

void KZMonster::SendHealthSet(short) {}

void KZMonster::SendHealthSetToUser(short) {}

void KZMonster::SendBoost() {}

void KZMonster::PushAction(bool) {}

void KZMonster::damageDownUpAction() {}

void KZMonster::MakeDownAction() {}

void KZMonster::DownAction() {}

void KZMonster::makeSmall() {}

void KZMonster::InitSnowMan() {}

void KZMonster::VisibleSnowMan() {}

void KZMonster::UnvisibleSnowMan() {}
