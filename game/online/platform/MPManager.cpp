/*
 * Holds one manager that drives the room client. It starts quick and invitation matches, lists and
 * answers invitations, follows the room of the running game and relays packets both ways. The room
 * client calls its RoomDelegate methods. On an active room, the manager keeps the client's room
 * record, picks the room transport, marks the network game and sends the match-start header, and
 * only then tells the lobby. Wherever a RoomScreens screen is needed but none is plugged in, the
 * path acts as if the player closed it or declined. leaveRoom and sendGameData do nothing without
 * a tracked room.
 */
#include "game/online/platform/MPManager.h"

#include <mutex>

#include "engine/actions/GXActionInstant.h"
#include "engine/platform/GXCommon.h"
#include "game/online/KZLeaderBoard.h"
#include "game/online/PacketRouter.h"
#include "game/online/PacketTypes.h"
#include "game/online/platform/RoomScreens.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUtils.h"

namespace {

// Indexed by participant status number; participantDidChangeStatus checks the number against the
// range before indexing.
const char* const kParticipantStatusNames[] = {"Invited", "Joined", "Declined", "Left", "Connection Made"};

}  // namespace

// Built under the lock on first call and never deleted, so the pointer stays valid for the rest of
// the run.
MPManager* MPManager::sharedInstance()
{
    static std::mutex s_lock;
    static MPManager* s_pManager = nullptr;
    std::lock_guard<std::mutex> hold(s_lock);
    if (!s_pManager) {
        s_pManager = new MPManager();
    }
    return s_pManager;
}

RoomClient* MPManager::getClient() const
{
    // The fallback is read on every call, so setClient(nullptr) returns the manager to the shared
    // client.
    return m_pClient ? m_pClient : RoomClient::sharedClient();
}

void MPManager::startQuickMatchGameWithTotalPlayers(int total)
{
    // The client is given the count of other players, total - 1 for both of its arguments: a total
    // of 2 asks for 1, a total of 4 for 3.
    getClient()->startQuickMatch(total - 1, total - 1);
    showRoomScreen(false, "Looking for another player...");
}

void MPManager::startInvitationGameWithMinPlayers(int minPlayers, int maxPlayers)
{
    gx::gxLogDetail("Showing a RTRVC with max players of %d", maxPlayers);
    // The inviting screen shows the room's code instead of a text, so the empty text is not used.
    getClient()->createInvitationRoom(minPlayers, maxPlayers);
    showRoomScreen(true, "");
}

void MPManager::showIncomingInvitesScreen()
{
    // Up to 50 rooms are loaded. An error is only logged: whatever rooms came back are still
    // filtered, and the screen still opens, possibly with no invitations.
    getClient()->loadRooms(50, [this](const std::vector<RoomInfo>& rooms, const std::string& error) {
        if (!error.empty()) {
            gx::gxLogDetail("*** ERROR: %s", error.c_str());
        }
        std::vector<RoomInfo> invitations;
        for (const RoomInfo& room : rooms) {
            gx::gxLogDetail("Found a room %s", room.description().c_str());
            if (room.status == kRoomInviting) {
                invitations.push_back(room);
            }
        }
        if (RoomScreens* screens = RoomScreens::Plugged()) {
            screens->showIncomingInvites(invitations);
            return;
        }
        gx::gxLogDetail("No screen shows the invitations: they are taken as closed");
        // With no screen, this is reported as if the invitations screen had been closed.
        getClient()->reportLauncherDisappeared();
    });
}

void MPManager::numberOfInvitesAwaitingResponse(std::function<void(int)> block)
{
    // The error is ignored; the block gets the number of rooms still inviting, 0 when none came
    // back.
    getClient()->loadRooms(50, [block](const std::vector<RoomInfo>& rooms, const std::string&) {
        int count = 0;
        for (const RoomInfo& room : rooms) {
            if (room.status == kRoomInviting) {
                ++count;
            }
        }
        block(count);
    });
}

void MPManager::requestSignIn()
{
    // Without an invitation room, the question names a localized placeholder instead of a creator.
    const std::string challenger = inviteRoom ? inviteRoom->creatorName : LocalizedText("online", "inviteSomeone");
    RoomScreens* screens = RoomScreens::Plugged();
    if (!screens) {
        gx::gxLogDetail("No screen asks about the invitation: it is taken as declined");
        AlertCancelled();
        return;
    }
    screens->ask(LocalizedText("online", "invite").c_str(), LocalizedText("online", "invited", challenger),
                 gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&MPManager::AlertAccepted)),
                 gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&MPManager::AlertCancelled)));
}

void MPManager::alertView(int buttonIndex)
{
    // Button 0 declines and does nothing. An accept with no stored invitation also does nothing.
    // Otherwise the invitation is accepted, and the waiting text reads "Joining " plus the
    // creator's name plus "'s game...".
    if (buttonIndex == 0 || !inviteRoom) {
        return;
    }
    getClient()->acceptInvitation(*inviteRoom);
    showRoomScreen(false, "Joining " + inviteRoom->creatorName + "'s game...");
}

void MPManager::showRoomScreen(bool inviting, const std::string& text)
{
    RoomScreens* screens = RoomScreens::Plugged();
    if (!screens) {
        // As the screen's own close button: the room is left, and the lobby hears of it.
        gx::gxLogDetail("No screen shows the room: it is left");
        // The room is left before the disappearance is reported.
        getClient()->leaveRoom();
        getClient()->reportLauncherDisappeared();
    } else if (inviting) {
        screens->showInviting();
    } else {
        screens->showWaiting(text);
    }
}

void MPManager::AlertAccepted()
{
    alertView(1);
}

void MPManager::AlertCancelled()
{
    alertView(0);
}

void MPManager::leaveRoom()
{
    gx::gxLogDetail("I will leave room...");
    // A room already marked deleted is skipped, so a second call, like the one kRoomDeleted makes
    // after a leave, repeats nothing.
    if (!roomToTrack || roomToTrack->status == kRoomDeleted) {
        return;
    }
    // Cleared before SendGameStatus so that, as noted below, the status packet stays local.
    KZGameInfo::sharedInstance()->m_nNetworkGame = 0;
    // With the transport at 0 nothing is sent: only the local effects run
    // (the match closes, the main menu returns).
    SendGameStatus(6, 0);
    getClient()->leaveRoom();
    // What a second call finds.
    roomToTrack->status = kRoomDeleted;
}

void MPManager::sendGameData(const void* bytes, int length, bool reliable)
{
    // Data goes out only while the tracked room is active; otherwise it is dropped, and the status
    // is logged. A failed send is logged, not retried.
    if (!roomToTrack) {
        return;
    }
    if (roomToTrack->status != kRoomActive) {
        gx::gxLogDetail("stat : : : : : [%ld]", static_cast<long>(roomToTrack->status));
        return;
    }
    std::string error;
    if (!getClient()->sendToAll(bytes, length, reliable, &error)) {
        gx::gxLogDetail("*** ERROR: %s", error.c_str());
    }
}

void MPManager::roomDidChangeStatus(RoomClient* client, const RoomInfo& room, int status)
{
    // The client's own record of the room follows every later change.
    const auto keep = [&] { roomToTrack = client->getRoom() ? client->getRoom() : std::make_shared<RoomInfo>(room); };
    switch (status) {
    // Inviting and connecting only log; the room is kept from auto-matching or active on.
    case kRoomInviting:
        gx::gxLogDetail("RoomStatusInviting! Waiting for invites to get accepted");
        break;
    case kRoomConnecting:
        gx::gxLogDetail("RoomStatusConnecting");
        break;
    case kRoomAutoMatching:
        gx::gxLogDetail("RoomStatusAutoMatching! Waiting for auto-matching to take place");
        keep();
        break;
    case kRoomActive:
        keep();
        gx::gxLogDetail("RoomStatusActive! Game is ready to go %s",
                        roomToTrack ? roomToTrack->description().c_str() : "");
        // The room transport is picked and the network game flag set to 1 before the header goes
        // out, the reverse of leaveRoom, whose 0 keeps its packet local.
        IOS_TO_CPP::KZLeaderBoard::sharedInstance()->PickTransport(IOS_TO_CPP::KZLeaderBoard::RoomTransport());
        KZGameInfo::sharedInstance()->m_nNetworkGame = 1;
        gx::gxLogDetail("rooo %s", roomToTrack ? roomToTrack->description().c_str() : "");
        // Nothing else opens the selection on either side: the room's game
        // starts as a direct match does, with the match-start header.
        KZGameInfo::sharedInstance()->m_bNetworkGameLeft = false;
        SendHeaderPacket(PacketType::MatchStarted);
        if (lobbyDelegate) {
            lobbyDelegate->readyToStartMultiPlayerGame();
        }
        break;
    case kRoomDeleted:
        gx::gxLogDetail("RoomStatusDeleted");
        // The room is left and the lobby told before tracking stops, so later sendGameData and
        // leaveRoom calls return at once.
        leaveRoom();
        if (lobbyDelegate) {
            lobbyDelegate->multiPlayerGameWasCanceled();
        }
        roomToTrack = nullptr;
        break;
    default:
        gx::gxLogDetail("Unknown room status %ld", static_cast<long>(status));
        break;
    }
}

void MPManager::participantDidChangeStatus(RoomClient*, const RoomInfo& room, const std::string& participantID,
                                           const std::string& name, int status)
{
    // A status from the host is only a number: it names nothing outside the table.
    const bool known = status >= 0 && status <= kParticipantConnected;
    gx::gxLogDetail("Room %s participant %s (%s) status changed to %s", room.description().c_str(), name.c_str(),
                    participantID.c_str(), known ? kParticipantStatusNames[status] : "Unknown");
    // Either one ends the game for this player through leaveRoom, which does nothing when no room
    // is tracked or it is already deleted.
    if (status == kParticipantDeclined || status == kParticipantLeft) {
        leaveRoom();
    }
}

void MPManager::connectedSetDidChange(RoomClient*, const RoomInfo&, bool connected)
{
    gx::gxLogDetail("Did change connected set %s", connected ? "Yes" : "No");
}

void MPManager::roomDidFail(RoomClient*, const RoomInfo&, const std::string& error)
{
    gx::gxLogDetail("*** ERROR: Room failed with error %s", error.c_str());
    // A friend's code that leads nowhere is said where it was typed.
    if (RoomScreens* screens = RoomScreens::Plugged()) {
        // Without screens, the failure is only logged.
        screens->showRoomError(error);
    }
}

void MPManager::didReceiveData(RoomClient*, const RoomInfo&, const uint8_t* bytes, int length, const std::string&, bool)
{
    // Every payload goes to the packet router whatever its sender or reliability.
    ReceivePacket(bytes, length);
}

void MPManager::invitationReceived(RoomClient*, const RoomInfo& room)
{
    gx::gxLogDetail("I received an invite from our room... %s", room.description().c_str());
    // Each new invitation replaces the last one. An open invitation list is dismissed before the
    // question is asked.
    inviteRoom = std::make_shared<RoomInfo>(room);
    if (RoomScreens* screens = RoomScreens::Plugged()) {
        screens->dismissIncomingInvites();
    }
    requestSignIn();
}

void MPManager::launcherDidDisappear(RoomClient*)
{
    // Only the lobby is told; no room state changes here.
    if (lobbyDelegate) {
        lobbyDelegate->multiPlayerGameWasCanceled();
    }
}
