#pragma once

#include "engine/base_nodes/GXNode.h"
#include "game/shell/KZPlugged.h"

// Makes the two nodes the session keeps for the whole process: the
// magic-stone counter and the top message banner. The screens own those
// nodes' classes and plug their maker in at the program's start, then ask the
// session to make what it lacks (KZGameInfo::MakeKeptNodes); the session
// keeps what it makes and hands it from screen to screen.
class KZKeptNodeMaker : public KZPlugged<KZKeptNodeMaker> {
public:
    virtual ~KZKeptNodeMaker() = default;
    // A new node, autoreleased: the session retains it.
    virtual gx::GXNode* MakeMagicStone() = 0;
    virtual gx::GXNode* MakeTopMessage() = 0;
};
