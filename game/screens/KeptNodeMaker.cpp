#include "game/screens/KeptNodeMaker.h"

#include "game/screens/MagicStone.h"
#include "game/screens/TopMessage.h"
#include "game/shell/KZGameInfo.h"

namespace {

KeptNodeMaker s_maker;

}  // namespace

void KeptNodeMaker::PlugIn()
{
    KZGameInfo::SetKeptNodeMaker(&s_maker);
}

gx::GXNode* KeptNodeMaker::MakeMagicStone()
{
    g_magicStone = MagicStone::create();
    return g_magicStone;
}

gx::GXNode* KeptNodeMaker::MakeTopMessage()
{
    g_topMessage = TopMessage::create();
    return g_topMessage;
}
