/*
 * Passes each games-service message from the rest of the game to the lobby or the room manager
 * singletons. Sign-in links and notifications are only logged and declined.
 */
#include "game/online/platform/TEST.h"

#include "engine/platform/GXCommon.h"
#include "game/online/platform/LobbyViewController.h"
#include "game/online/platform/MPManager.h"

void TEST::call()
{
    // Signs out, then signs in with the player involved.
    LobbyViewController::sharedInstance()->signInPavix();
}

void TEST::startRandom()
{
    LobbyViewController::sharedInstance()->startInviteMatch();
}

bool TEST::handleURL(const std::string& url, const std::string&, const std::string&)
{
    gx::gxLogDetail("No sign-in link is handled here: %s", url.c_str());
    return false;
}

void TEST::sendPavixData(const void* bytes, int length, bool reliable)
{
    // Sent only while the tracked room is active; otherwise the data is dropped.
    MPManager::sharedInstance()->sendGameData(bytes, length, reliable);
}

bool TEST::notirecv(gx::GXDictionary*)
{
    gx::gxLogDetail("Notification Receved!!");
    return false;
}

void TEST::leaveRoomMP()
{
    MPManager::sharedInstance()->leaveRoom();
}

void TEST::registerToken(const void*, int length)
{
    gx::gxLogDetail("A device token of %d bytes is not registered: no remote notifications here", length);
}
