#pragma once

#include "engine/foundation/GXObject.h"

class KZTransport;

namespace IOS_TO_CPP {

// The game's one door to the online services. Packets go through one
// transport: the games-service room when the network game was made there,
// else the platform leaderboard's direct match or peer session, whichever it
// connected; a transport plugged in (a test's) takes them all instead. Every
// other request goes to the platform side.
class KZLeaderBoard : public gx::GXObject {
public:
    // Created on first use and kept for the whole process.
    static KZLeaderBoard* sharedInstance();

    // Not owned; null unplugs the transport.
    void SetTransport(KZTransport* transport);
    KZTransport* GetTransport() const { return m_pTransport; }
    // What carries the packets now: the plugged-in transport, else the picked
    // one, else the platform's peer session when it is connected and its
    // direct match otherwise.
    KZTransport* CurrentTransport() const;

    // The ways to the peer a network game can be made on.
    static KZTransport* RoomTransport();
    static KZTransport* DirectMatchTransport();
    static KZTransport* PeerSessionTransport();
    // The way the network game being made takes; null leaves it to the
    // platform side (the main menu clears it whenever it starts).
    void PickTransport(KZTransport* transport);
    KZTransport* GetPickedTransport() const { return m_pPicked; }
    // Whether the network game runs, or is to run, over a games-service room.
    bool RoomPicked() const { return m_pPicked == RoomTransport(); }

    void SendData(const void* bytes, int length, bool reliable);

    void ShowLeaderBoard();
    // Type is the board, 0 to 6 (a larger one wraps).
    void SubmitScore(long long score, int type);
    // The last score submitted to the board in this run, -1 for none.
    long long GetSubmittedScore(int type) const;
    void StartBlueTooth();
    void StartGameCenter();
    // Ends the connection of the current transport, unless its own manager
    // ends it (the games-service room).
    void CloseConnection();
    // Opens the store's rating page of the game.
    void RateThisApp();

private:
    KZLeaderBoard();

    KZTransport* m_pTransport = nullptr;
    KZTransport* m_pPicked = nullptr;
    long long m_aSubmitted[7] = {-1, -1, -1, -1, -1, -1, -1};
};

}  // namespace IOS_TO_CPP
