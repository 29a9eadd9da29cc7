#pragma once

#include <cstdint>

// The send side of the packet road: numbering, reliability by type, and the
// hand-over to the bridge.

// The process-wide send sequence number, which then moves on by one. It
// starts at 1.
uint32_t NextSendSequence();

// Whether packets of the type must arrive: a fixed set of the types 1 to 51,
// and the two answers to a special request (123 and 223).
bool IsReliablePacket(short type);

// Sends a built packet, reliably or not by the type at its offset 4.
void SendPacket(const void* bytes, int length);

// Builds and sends the 8-byte header-only packet of the type.
void SendHeaderPacket(short type);
