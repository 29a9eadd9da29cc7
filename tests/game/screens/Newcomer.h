#pragma once

#include "game/screens/MagicStone.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"

// A newcomer's save at a step of the tutorial: the guide comes only to a
// save that still has its first 100 stones, and a new save has the walk
// pads on the left.
inline void MakeNewcomer(KZUserInfo* user, KZGameInfo* gameInfo, int state)
{
    KZUserInfo::WriteBatch batch(user);
    g_magicStone->UpdateCoin(100 - user->m_nCoin);
    user->SetTutorialState(state);
    user->UpdateUserOption(3, 1);
    gameInfo->m_nControlType = 1;
    gameInfo->m_nSlideType = 0;
    gameInfo->m_nTutorialCount = 0;
}
