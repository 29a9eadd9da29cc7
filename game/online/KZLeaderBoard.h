#pragma once

#include "engine/foundation/GXObject.h"

class KZTransport;

// True while the network game runs, or is to run, over a games-service room:
// packets go through the room, and a special's start goes out five times
// since the room may lose it. The main menu clears it whenever it starts.
extern bool g_gamesServiceFlag;

namespace IOS_TO_CPP {

// The game's one door to the online services. Packets go to the room manager
// while the games-service flag is set and to the platform leaderboard's
// direct match or peer session otherwise; a transport plugged in (a test's)
// takes them all instead. Every other request goes to the platform side.
class KZLeaderBoard : public gx::GXObject {
public:
    // Created on first use and kept for the whole process.
    static KZLeaderBoard* sharedInstance();

    // Not owned; null unplugs the transport.
    void SetTransport(KZTransport* transport);
    KZTransport* GetTransport() const { return m_pTransport; }
    // What carries the packets now: the plugged-in transport, else the room
    // on the games-service transport, else the platform's match or session.
    KZTransport* CurrentTransport() const;

    void SendData(const void* bytes, int length, bool reliable);

    void ShowLeaderBoard();
    // Type is the board, 0 to 6 (a larger one wraps).
    void SubmitScore(long long score, int type);
    // The last score submitted to the board in this run, -1 for none.
    long long GetSubmittedScore(int type) const;
    void StartBlueTooth();
    void StartGameCenter();
    // The games-service room is closed by its own manager, not here.
    void CloseConnection();
    // Opens the store's rating page of the game.
    void RateThisApp();

private:
    KZLeaderBoard();

    KZTransport* m_pTransport = nullptr;
    long long m_aSubmitted[7] = {-1, -1, -1, -1, -1, -1, -1};
};

}  // namespace IOS_TO_CPP
