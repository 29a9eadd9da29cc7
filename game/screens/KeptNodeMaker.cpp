/*
 * Keeps one maker for the whole program and plugs it into the session before the session builds
 * its kept nodes; each factory records its node in a global.
 */
#include "game/screens/KeptNodeMaker.h"

#include "game/screens/MagicStone.h"
#include "game/screens/TopMessage.h"
#include "game/shell/KZGameInfo.h"

namespace {

KeptNodeMaker s_maker;

}  // namespace

void KeptNodeMaker::PlugIn()
{
    KZKeptNodeMaker::Plug(&s_maker);
    KZGameInfo::MakeKeptNodes();
}

gx::GXNode* KeptNodeMaker::MakeMagicStone()
{
    // The global is set before the node is returned, so the screens can reach the counter through
    // g_magicStone from then on.
    g_magicStone = MagicStone::create();
    return g_magicStone;
}

gx::GXNode* KeptNodeMaker::MakeTopMessage()
{
    g_topMessage = TopMessage::create();
    return g_topMessage;
}
