#pragma once

// Tells the peer of a change of this side's connection state and applies
// the change to the current match, if one runs: 1 pauses it, 3 resumes it,
// 6 closes it, leaves the network game and returns to the main menu. Other
// statuses change nothing here yet. Nothing is sent so far: the packets
// come with the network game.
void SendGameStatus(int type, short status, short value);

// Sends the own character record to the peer (type 5) and marks it sent, so
// that a rematch knows this side is ready. Nothing goes out yet.
void SendMonsterInfo();
