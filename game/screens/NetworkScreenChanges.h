#pragma once

#include "game/online/NetworkScreens.h"

// The screens' side of a network game's screen changes: the banner's
// messages, the way back to the main menu and the network selection, each
// with the usual fade.
class NetworkScreenChanges : public NetworkScreens {
public:
    // The one instance, plugged into the packet router by Plug.
    static NetworkScreenChanges* sharedInstance();
    static void PlugIn();

    void ShowMessage(int message) override;
    void ReturnToMainMenu() override;
    void OpenNetworkSelection() override;
};
