#include "game/fighters/KZMonster.h"

void KZMonster::ProcessAI(KZBallForecast* forecast)
{
    ballForecast = forecast;
}

void KZMonster::DecideAIBallFollowType() {}

void KZMonster::DecideAIAction() {}

int KZMonster::GetMySAP(bool)
{
    return 2;
}

void KZMonster::DecideAISpecial() {}

void KZMonster::FollowBallInMyArea() {}

void KZMonster::ChaseBall() {}

void KZMonster::KeepPosition() {}

void KZMonster::DecideAIBoostSkill() {}
