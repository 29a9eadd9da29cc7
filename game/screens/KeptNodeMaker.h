#pragma once

#include "game/shell/KZKeptNodeMaker.h"

// Makes the session's kept counter and banner as the screens' MagicStone and
// TopMessage, and names them in g_magicStone and g_topMessage.
class KeptNodeMaker : public KZKeptNodeMaker {
public:
    // Plugs the one maker into the session; the program does it as it starts.
    static void PlugIn();

    gx::GXNode* MakeMagicStone() override;
    gx::GXNode* MakeTopMessage() override;
};
