/*
 * Client of a room host, reached over a NetLink. It signs the player in, asks for rooms, relays
 * game data, and reports through a status delegate and a room delegate. The one shared client is
 * served each frame: update calls Service, which pumps the link. Only after that pass does Service
 * drop a dead link or report a pending failure, because neither can happen inside the link's own
 * callbacks. Sign-in runs as signIn, then linkConnected sends kSignIn, then kWelcome arrives, all
 * bounded by kAnswerSeconds. Room requests are counted, and only the answer to the last one
 * outstanding becomes the player's room. Losing the host fails the sign-in, any waiting room lists
 * and the room.
 */
#include "game/online/RoomClient.h"

#include "engine/GXDirector.h"
#include "engine/platform/GXCommon.h"
#include "game/online/DropLog.h"
#include "game/online/LocalPlayer.h"

namespace {

// Set by SetServer and read by the parameterless signIn.
std::string s_serverHost;
uint16_t s_serverPort = 0;

// A name the host takes: printable, not empty, not too long.
std::string Presentable(const std::string& name)
{
    // Drops control bytes (below 0x20, and 0x7f) and stops keeping once kMaxText bytes are kept.
    // For example, "\tAna\x7f" gives "Ana", and a name made only of newlines gives "Player".
    std::string kept;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f && kept.size() < RoomMessage::kMaxText) {
            kept.push_back(c);
        }
    }
    return kept.empty() ? "Player" : kept;
}

}  // namespace

RoomClient* RoomClient::sharedClient()
{
    // Built once, on first use, and then returned on every call.
    static RoomClient* s_pClient = [] {
        auto* client = new RoomClient();
        // Served every frame, also while the director is paused (the window
        // lost the focus): unserved, the room host gives the player up
        // within seconds and the player hears nothing of its room meanwhile.
        gx::GXDirector::sharedDirector()->addUnpausableTarget(client);
        return client;
    }();
    return s_pClient;
}

void RoomClient::SetServer(const std::string& host, uint16_t port)
{
    s_serverHost = host;
    s_serverPort = port;
}

const std::string& RoomClient::getServerHost()
{
    return s_serverHost;
}

std::string RoomClient::getPlayerName()
{
    // The room shows the player under the name the boards know them by.
    return Presentable(LocalPlayer::localPlayer()->name());
}

RoomClient::RoomClient() = default;

RoomClient::~RoomClient()
{
    // One Service pass after DisconnectAll lets the link act on the disconnect before it is
    // destroyed.
    if (m_pLink) {
        m_pLink->DisconnectAll();
        m_pLink->Service();
    }
}

bool RoomClient::signIn(bool silent)
{
    if (s_serverHost.empty()) {
        // silent suppresses only the log line; the result is false either way.
        if (!silent) {
            gx::gxLog("No room host is set: the games service cannot sign in");
        }
        return false;
    }
    return signIn(s_serverHost, s_serverPort, getPlayerName());
}

bool RoomClient::signIn(const std::string& host, uint16_t port, const std::string& name)
{
    if (host.empty()) {
        return false;
    }
    // signOut first drops any earlier link and room, and tells the status delegate if the player
    // was signed in.
    signOut();
    m_name = Presentable(name);
    m_bSigningIn = true;
    m_fSignInWait = 0;
    // This failure returns false straight away, and no delegate is called.
    if (!NetLink::Initialise()) {
        m_bSigningIn = false;
        return false;
    }
    m_pLink = std::make_unique<NetLink>(this);
    // A new connection: no answer from an earlier one will come.
    m_nRoomAnswersDue = 0;
    std::string error;
    m_nHostPeer = m_pLink->Connect(host, port, &error);
    // A failed Connect still returns true. m_bSigningIn stays set until the next Service hands
    // m_pendingFailure to FailSignIn, which tells the delegate.
    if (m_nHostPeer < 0) {
        // Told from the next Service, as every other answer is.
        m_pLink.reset();
        m_pendingFailure = error.empty() ? "The room host cannot be reached" : error;
    }
    return true;
}

void RoomClient::signOut()
{
    // Captured before the flags are cleared, so signOutFinished is sent only when a sign-in had
    // completed.
    const bool wasSignedIn = m_bSignedIn;
    if (m_pLink) {
        m_pLink->DisconnectAll();
        m_pLink->Service();
        m_pLink.reset();
    }
    m_bConnected = false;
    m_bSignedIn = false;
    m_bSigningIn = false;
    m_pendingFailure.clear();
    m_participantID.clear();
    ForgetRoom();
    if (wasSignedIn && m_pStatusDelegate) {
        m_pStatusDelegate->signOutFinished(this, "");
    }
}

void RoomClient::startQuickMatch(int minAutoMatch, int maxAutoMatch)
{
    RequestRoom(RoomKind::kQuickMatch, minAutoMatch, maxAutoMatch);
}

void RoomClient::createInvitationRoom(int minPlayers, int maxPlayers)
{
    RequestRoom(RoomKind::kCreateInvitation, minPlayers, maxPlayers);
}

void RoomClient::RequestRoom(RoomKind kind, int minPlayers, int maxPlayers)
{
    RoomMessage message;
    message.kind = kind;
    message.minPlayers = minPlayers;
    message.maxPlayers = maxPlayers;
    // The old room is marked deleted before the request. Send then raises the count of room
    // answers due.
    ForgetRoom();
    Send(message);
}

void RoomClient::lookUpCode(const std::string& code)
{
    // Checked here, so an invalid code never reaches the host.
    if (!RoomMessage::IsValidCode(code)) {
        gx::gxLog("A room code is six capital letters, not \"%s\"", code.c_str());
        return;
    }
    RoomMessage message;
    message.kind = RoomKind::kLookUpCode;
    message.code = code;
    Send(message);
}

void RoomClient::acceptInvitation(const RoomInfo& room)
{
    RoomMessage message;
    message.kind = RoomKind::kAcceptInvitation;
    message.code = room.code;
    ForgetRoom();
    Send(message);
}

void RoomClient::declineInvitation(const RoomInfo& room)
{
    RoomMessage message;
    message.kind = RoomKind::kDeclineInvitation;
    message.code = room.code;
    Send(message);
}

void RoomClient::loadRooms(int count, RoomsCompletion completion)
{
    if (!m_bSignedIn) {
        completion({}, "Not signed in to the games service");
        return;
    }
    RoomMessage message;
    message.kind = RoomKind::kListRooms;
    // Clamped: a count of -3 becomes 0, and any count above kMaxRooms becomes 50.
    message.count = count < 0 ? 0 : (count > static_cast<int>(RoomMessage::kMaxRooms) ? 50 : count);
    // Queued before Send. kRoomList answers complete the queue oldest first. If Send refuses, the
    // completion waits until a list arrives or Lost fails it.
    m_roomsWaiting.push_back(std::move(completion));
    Send(message);
}

void RoomClient::leaveRoom()
{
    // Leaving with no room and no pending request does nothing.
    if (!m_pRoom && !m_bAwaitingRoom) {
        return;
    }
    RoomMessage message;
    message.kind = RoomKind::kLeaveRoom;
    Send(message);
    ForgetRoom();
}

bool RoomClient::sendToAll(const void* bytes, int length, bool reliable, std::string* error)
{
    // error is written without a null check, so callers must pass one.
    if (!m_pRoom || m_pRoom->status != kRoomActive || !m_pLink) {
        *error = "No active room";
        return false;
    }
    if (!bytes || length <= 0 || static_cast<size_t>(length) > RoomMessage::kMaxData) {
        *error = "A packet of " + std::to_string(length) + " bytes cannot be sent";
        return false;
    }
    RoomMessage message;
    message.kind = RoomKind::kSendData;
    const auto* data = static_cast<const uint8_t*>(bytes);
    message.payload.assign(data, data + length);
    const std::vector<uint8_t> encoded = message.Encode();
    // Sent directly to the host peer rather than through Send, so a refusal comes back in error
    // instead of as a log line.
    return m_pLink->Send(m_nHostPeer, encoded.data(), static_cast<int>(encoded.size()), reliable, error);
}

void RoomClient::reportLauncherDisappeared()
{
    if (m_pRoomDelegate) {
        m_pRoomDelegate->launcherDidDisappear(this);
    }
}

void RoomClient::Service(uint32_t waitMs)
{
    // Pump the link first, then drop it, then report a failure. The delegate hears of the failure
    // only after the link's callbacks have finished.
    if (m_pLink) {
        m_pLink->Service(waitMs);
    }
    if (m_bDropLink) {
        m_bDropLink = false;
        m_pLink.reset();
    }
    if (!m_pendingFailure.empty()) {
        const std::string error = m_pendingFailure;
        m_pendingFailure.clear();
        FailSignIn(error);
    }
}

void RoomClient::update(float dt)
{
    Service();
    if (m_bSigningIn) {
        // Time waited is summed from dt. Once it passes kAnswerSeconds, the link goes on the next
        // Service. FailSignIn clears m_bSigningIn, so this fires once.
        m_fSignInWait += dt;
        if (m_fSignInWait > kAnswerSeconds) {
            m_bDropLink = true;
            FailSignIn("The room host did not answer");
        }
    }
}

void RoomClient::linkConnected(NetLink*, int)
{
    // Send lets kSignIn through before the player is signed in; it refuses every other kind.
    m_bConnected = true;
    RoomMessage message;
    message.kind = RoomKind::kSignIn;
    message.name = m_name;
    Send(message);
}

void RoomClient::linkReceived(NetLink*, int, const uint8_t* bytes, int length, bool reliable)
{
    HandleMessage(bytes, length, reliable);
}

void RoomClient::linkDisconnected(NetLink*, int, bool timedOut)
{
    m_bConnected = false;
    // The link cannot go from inside its own service; it goes right after.
    m_bDropLink = true;
    // Lost turns this into a failed sign-in while one is in progress, and into a lost room
    // otherwise.
    Lost(timedOut ? "The room host stopped answering" : "The room host closed the connection");
}

void RoomClient::HandleMessage(const uint8_t* bytes, int length, bool reliable)
{
    RoomMessage message;
    if (length <= 0 || !RoomMessage::Decode(bytes, static_cast<size_t>(length), true, &message)) {
        DropLog::FromPeer().Line("A malformed message of %d bytes from the room host dropped", length);
        return;
    }
    switch (message.kind) {
    case RoomKind::kWelcome:
        // A kWelcome that arrives when no sign-in is in progress is ignored.
        if (m_bSigningIn) {
            m_bSigningIn = false;
            m_bSignedIn = true;
            m_participantID = message.participantID;
            if (m_pStatusDelegate) {
                m_pStatusDelegate->signInFinished(this, "");
            }
        }
        break;
    case RoomKind::kRoomStatus:
        RoomStatusChanged(message.room, RoomMessage::IsRoomRequest(message.answers));
        break;
    case RoomKind::kParticipantStatus:
        // Statuses for any room other than the player's current one are ignored.
        if (!m_pRoom || message.roomID != m_pRoom->roomID) {
            break;
        }
        // Declined or left removes the participant. Any other status adds the participant or
        // updates their name.
        if (message.status == kParticipantDeclined || message.status == kParticipantLeft) {
            m_participants.erase(message.participantID);
        } else {
            m_participants[message.participantID] = message.name;
        }
        if (m_pRoomDelegate) {
            // The delegate gets a copy, which stays valid if the delegate leaves the room and
            // m_pRoom is reset.
            const RoomInfo room = *m_pRoom;
            m_pRoomDelegate->participantDidChangeStatus(this, room, message.participantID, message.name,
                                                        message.status);
        }
        break;
    case RoomKind::kRoomData:
        // Data is passed on only from a known participant of the player's own room, and only while
        // that room is active.
        if (!m_pRoom || message.roomID != m_pRoom->roomID || m_pRoom->status != kRoomActive ||
            !m_participants.count(message.participantID)) {
            DropLog::FromPeer().Line("Data from outside the room dropped");
            break;
        }
        if (m_pRoomDelegate) {
            const RoomInfo room = *m_pRoom;
            m_pRoomDelegate->didReceiveData(this, room, message.payload.data(),
                                            static_cast<int>(message.payload.size()), message.participantID, reliable);
        }
        break;
    case RoomKind::kInvitation:
        if (m_pRoomDelegate) {
            m_pRoomDelegate->invitationReceived(this, message.room);
        }
        break;
    case RoomKind::kRoomList:
        if (!m_roomsWaiting.empty()) {
            RoomsCompletion completion = std::move(m_roomsWaiting.front());
            m_roomsWaiting.erase(m_roomsWaiting.begin());
            completion(message.rooms, "");
        }
        break;
    case RoomKind::kRoomFailed:
        // A failed look-up leaves the wait for a room as it was: the room
        // asked for next is still the one the host puts the player in.
        if (RoomMessage::IsRoomRequest(message.answers) && m_nRoomAnswersDue > 0) {
            --m_nRoomAnswersDue;
        }
        if (m_pRoomDelegate) {
            RoomInfo room;
            // A roomID of 0, or the current room's ID, reports the current room in full. Any other
            // ID reports a room carrying only that ID.
            if (m_pRoom && (message.roomID == 0 || message.roomID == m_pRoom->roomID)) {
                room = *m_pRoom;
            } else {
                room.roomID = message.roomID;
            }
            m_pRoomDelegate->roomDidFail(this, room, message.error);
        }
        break;
    default:
        break;
    }
}

void RoomClient::RoomStatusChanged(const RoomInfo& room, bool answer)
{
    // Example: a quick match is asked for (one answer due), then an invitation room (two due). The
    // first room's status brings the count to one and is ignored. The second brings it to zero
    // and, with m_bAwaitingRoom set, becomes m_pRoom.
    if (!m_pRoom || m_pRoom->roomID != room.roomID) {
        // Only the room asked for becomes the player's: a room the player
        // was merely invited to is no room of its own, nor is one it was
        // taken out of, whose later statuses (active after connecting)
        // still came.
        if (!answer || m_nRoomAnswersDue == 0) {
            return;
        }
        --m_nRoomAnswersDue;
        if (m_nRoomAnswersDue > 0 || !m_bAwaitingRoom) {
            return;
        }
        m_pRoom = std::make_shared<RoomInfo>(room);
        m_participants.clear();
        m_bAwaitingRoom = false;
    }
    *m_pRoom = room;
    // Held so that the reset below clears only this room. If the delegate replaced m_pRoom, the
    // new room is left alone.
    const std::shared_ptr<RoomInfo> kept = m_pRoom;
    if (m_pRoomDelegate) {
        m_pRoomDelegate->roomDidChangeStatus(this, room, room.status);
        if (room.status == kRoomActive) {
            m_pRoomDelegate->connectedSetDidChange(this, room, true);
        }
    }
    if (room.status == kRoomDeleted && m_pRoom == kept) {
        m_pRoom.reset();
        m_participants.clear();
    }
}

void RoomClient::Send(const RoomMessage& message, bool reliable)
{
    // Refused requests are only logged, and they never count toward the room answers due.
    if (!m_pLink || !m_bConnected || (!m_bSignedIn && message.kind != RoomKind::kSignIn)) {
        gx::gxLog("Not signed in to the games service: the request is not sent");
        return;
    }
    // Counted before the message is sent; a failure in m_pLink->Send below does not undo the
    // count.
    if (RoomMessage::IsRoomRequest(message.kind)) {
        m_bAwaitingRoom = true;
        ++m_nRoomAnswersDue;
    }
    const std::vector<uint8_t> bytes = message.Encode();
    std::string error;
    if (!m_pLink->Send(m_nHostPeer, bytes.data(), static_cast<int>(bytes.size()), reliable, &error)) {
        gx::gxLog("A message to the room host was not sent: %s", error.c_str());
    }
}

void RoomClient::ForgetRoom()
{
    // Marked deleted through the shared pointer, so every other holder of it sees the change.
    if (m_pRoom) {
        // Whoever still holds the room sees that it is over.
        m_pRoom->status = kRoomDeleted;
        m_pRoom.reset();
    }
    m_participants.clear();
    m_bAwaitingRoom = false;
}

void RoomClient::FailSignIn(const std::string& error)
{
    // Only a sign-in in progress is reported, so each sign-in gets at most one signInFinished.
    if (!m_bSigningIn) {
        return;
    }
    m_bSigningIn = false;
    if (m_pStatusDelegate) {
        m_pStatusDelegate->signInFinished(this, error);
    }
}

// The host is gone: every other participant is as good as gone with it, so
// the game ends as if they had left.
void RoomClient::Lost(const std::string& error)
{
    if (m_bSigningIn) {
        FailSignIn(error);
        return;
    }
    m_bSignedIn = false;
    m_participantID.clear();
    // The completions are moved into a local vector first, so the loop stays valid if a completion
    // touches the queue.
    std::vector<RoomsCompletion> waiting = std::move(m_roomsWaiting);
    m_roomsWaiting.clear();
    for (RoomsCompletion& completion : waiting) {
        completion({}, error);
    }
    if (!m_pRoom) {
        return;
    }
    // The room and its participants are copied before the delegate calls. Each other participant
    // is then reported as left, and ForgetRoom clears the originals.
    const RoomInfo room = *m_pRoom;
    const std::map<std::string, std::string> others = m_participants;
    if (m_pRoomDelegate) {
        m_pRoomDelegate->roomDidFail(this, room, error);
        for (const auto& other : others) {
            m_pRoomDelegate->participantDidChangeStatus(this, room, other.first, other.second, kParticipantLeft);
        }
    }
    ForgetRoom();
}
