#pragma once

#include "game/online/NetworkScreens.h"

namespace gx {
class GXScene;
}  // namespace gx

// The screens' side of a network game's screen changes: the banner's
// messages, the way back to the main menu and the network selection, each
// with the usual fade.
class NetworkScreenChanges : public NetworkScreens {
public:
    // The one instance, plugged into the packet router by PlugIn with the
    // maker of the network selection's scene: the program's opens the
    // character selection; with none, as in tests that need no selection,
    // the game stays where it is, with a log line.
    static NetworkScreenChanges* sharedInstance();
    static void PlugIn(gx::GXScene* (*selection)() = nullptr);

    void ShowMessage(int message) override;
    void ReturnToMainMenu() override;
    void OpenNetworkSelection() override;

private:
    gx::GXScene* (*m_pSelection)() = nullptr;
};
