#include "game/screens/TopMessage.h"

#include "engine/foundation/gxCreate.h"

TopMessage* TopMessage::create()
{
    return gx::gxCreate<TopMessage>([](TopMessage* message) { return message->init(); });
}

bool TopMessage::init()
{
    return gx::GXNode::init();
}
