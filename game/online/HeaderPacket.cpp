/*
 * Only the packet type is logged; no bytes are built or sent.
 */
#include "game/online/HeaderPacket.h"

#include "engine/platform/GXCommon.h"

void SendHeaderPacket(int type)
{
    gx::gxLog("Header packet %d", type);
}
