#pragma once

#include "engine/base_nodes/GXNode.h"

// The banner that slides in from the top edge with short messages. The
// session keeps one for the whole process; its queue and slide come with
// the menus.
class TopMessage : public gx::GXNode {
public:
    static TopMessage* create();
    bool init() override;
};
