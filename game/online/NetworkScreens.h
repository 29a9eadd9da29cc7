#pragma once

#include "game/shell/KZPlugged.h"

// The screen changes a network game makes as the peer's packets and the
// connection's events come in. The screens implement it; the program, and a
// test that plays without it, plugs it in at its start.
class NetworkScreens : public KZPlugged<NetworkScreens> {
public:
    virtual ~NetworkScreens() = default;

    // Shows the banner's message of the number, when the banner exists.
    virtual void ShowMessage(int message) = 0;
    // Leaves whatever screen runs for the main menu.
    virtual void ReturnToMainMenu() = 0;
    // Opens the character selection for the network game.
    virtual void OpenNetworkSelection() = 0;

    // The plugged-in screens, or a stand-in that changes nothing and logs
    // what was asked.
    static NetworkScreens* Get();
};
