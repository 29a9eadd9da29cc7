#pragma once

// Sends the peer an 8-byte packet that is only its header; type 6 says that
// this player is ready to start. Nothing goes out until the network game
// carries packets.
void SendHeaderPacket(int type);
