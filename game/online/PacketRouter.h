#pragma once

#include <cstdint>

enum class PacketType : int16_t;

// The one road every packet takes, whatever carries it: numbering,
// reliability by type and the hand-over to the bridge on the way out; on the
// way in, the checks of each packet from the peer, the handshake, the
// character records, the stage choice and the connection states, and
// everything else on to the running match.

// The protocol version both games must speak.
constexpr float kPacketProtocolVersion = 1.5f;

// The next send sequence number. It starts at 1 and starts again at 0 when
// the peer starts a match or opens its selection.
extern uint32_t g_uSendSequence;

// The send sequence number, which then moves on by one.
uint32_t NextSendSequence();

// Whether packets of the type must arrive, as the packet table says; a few
// numbers no game sends keep the reliability they always had.
bool IsReliablePacket(short type);

// Sends a built packet, reliably or not by the type at its offset 4.
void SendPacket(const void* bytes, int length);

// Whether the transport now carrying the packets may lose one on the way.
bool TransportMayLosePackets();

// Builds and sends the 8-byte header-only packet of the type.
void SendHeaderPacket(PacketType type);
// The same under a bare number, whatever it is.
void SendHeaderPacket(short number);

// A new number for the side election: the sum of three draws below 100000,
// from the system's entropy, so that two games started with one seed do not
// tie for ever.
int DrawHandshakeNumber();

// The own number and the protocol version.
void SendHandshake();
// Checks the peer's version and elects the sides from the two numbers.
void ProcessHandshake(const void* packet);
// The stage the left-hand device chose.
void SendStageInfo();
// The own character record, as the selection confirms it or a rematch asks.
void SendMonsterInfo();

// Game statuses the screens and the application send by name.
constexpr short kStatusPaused = 1;
constexpr short kStatusResumed = 3;
constexpr short kStatusLeft = 6;
constexpr short kStatusLeaving = 14;

// Tells the peer of a connection or screen event, in a game status packet,
// when a network game runs, then applies it here: pause, resume, leave.
void SendGameStatus(short status, short value);
// Applies the peer's connection or screen event.
void ProcessGameStatus(const void* packet);
// Ends the match as the peer's "left" status would.
void ProcessPeerLeft();

// Drops the connection and ends the network game.
void LeaveMatch();
// The banner's "ready to play" message, when the banner exists.
void ShowMultiplayerStartMessage();

// The entry of every packet from the peer. A packet shorter than its type's
// record, or with a field out of its range, is dropped whole with a log line.
void ReceivePacket(const void* bytes, int length);
