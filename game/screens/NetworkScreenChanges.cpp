/*
 * Singleton that answers NetworkScreens' screen requests: showing a banner message, fading back to
 * the main menu, and fading to the network character selection that a plugged-in factory builds.
 */
#include "game/screens/NetworkScreenChanges.h"

#include "engine/platform/GXCommon.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/TopMessage.h"
#include "game/shell/KZGameInfo.h"

NetworkScreenChanges* NetworkScreenChanges::sharedInstance()
{
    // Made on first use and kept for the rest of the program.
    static NetworkScreenChanges s_changes;
    return &s_changes;
}

void NetworkScreenChanges::PlugIn(gx::GXScene* (*selection)())
{
    // Stored before the singleton is plugged in, so OpenNetworkSelection already finds the
    // factory.
    sharedInstance()->m_pSelection = selection;
    NetworkScreens::Plug(sharedInstance());
}

void NetworkScreenChanges::ShowMessage(int message)
{
    // Without a banner the message is only logged.
    if (!g_topMessage) {
        gx::gxLogDetail("No banner: message %d is not shown", message);
        return;
    }
    g_topMessage->ShowMessage(message);
}

void NetworkScreenChanges::ReturnToMainMenu()
{
    ReplaceSceneWithFade(KZMainLayer::scene());
}

void NetworkScreenChanges::OpenNetworkSelection()
{
    // Without a factory, or when it returns null, the error is logged and the current screen
    // stays.
    gx::GXScene* selection = m_pSelection ? m_pSelection() : nullptr;
    if (!selection) {
        gx::gxLog("[[[ERROR]]] No character selection to open for the network game");
        return;
    }
    ReplaceSceneWithFade(selection);
}
