#pragma once

#include "engine/foundation/GXObject.h"

// True while the network game runs, or is to run, over a games-service room;
// the main menu clears it whenever it starts.
extern bool g_bGameService;

namespace IOS_TO_CPP {

// The game's one door to the online services. Until a transport is plugged
// in, every request is a logged intent.
class KZLeaderBoard : public gx::GXObject {
public:
    // Created on first use and kept for the whole process.
    static KZLeaderBoard* sharedInstance();

    void ShowLeaderBoard();
    // Type is the board, 0 to 6.
    void SubmitScore(long long score, int type);
    void StartBlueTooth();
    void StartGameCenter();
    // The games-service room is closed by its own manager, not here.
    void CloseConnection();
    // Opens the store's rating page of the game.
    void RateThisApp();
};

}  // namespace IOS_TO_CPP
