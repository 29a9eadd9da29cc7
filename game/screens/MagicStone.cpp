#include "game/screens/MagicStone.h"

#include "engine/foundation/gxCreate.h"

#include "game/shell/HC.h"
#include "game/shell/KZUserInfo.h"

MagicStone* MagicStone::create()
{
    return gx::gxCreate<MagicStone>([](MagicStone* stone) { return stone->init(); });
}

bool MagicStone::init()
{
    return gx::GXNode::init();
}

void MagicStone::UpdateCoin(int amount)
{
    if (KZUserInfo* user = KZUserInfo::sharedInstance()) {
        user->UpdateCoin(amount);
        m_nShownCoin = user->m_nCoin;
    }
}

void MagicStone::PurchaseADComplete()
{
    HC::PlaySound("CS_InApp.mp3");
    UpdateCoin(300);
}
