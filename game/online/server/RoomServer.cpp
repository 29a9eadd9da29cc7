/*
 * Applies the room rules to decoded messages and sends every answer through the outbox, so it can
 * be run without a socket. Received checks the peer and decodes each message, then hands it to one
 * handler per request kind; the handlers create, join, leave and start rooms, and each state
 * change is announced to the room. Tick advances the clock, drops late connections and every
 * kSweepMs forgets addresses that have gone quiet. Players, rooms and addresses live in three maps
 * that refer to each other by peer number, room ID and address string.
 */
#include "game/online/server/RoomServer.h"

#include <algorithm>

#include "engine/platform/GXCommon.h"

namespace {

// Players who looked the code up that one room keeps as invited (told to the
// room, listed among the player's rooms). Anyone may look a code up, so the
// list must not grow without end; those beyond it still learn whose room it
// is and may join: a look-up never takes a place from a player.
constexpr size_t kMaxParticipants = 16;
// How often addresses that have gone quiet are forgotten.
constexpr uint64_t kSweepMs = 1000;

// A participant counts as playing once joined or connected; invited ones only hold a listing.
bool IsPlaying(int status)
{
    return status == kParticipantJoined || status == kParticipantConnected;
}

RoomInfo InfoOf(const RoomServer::Room& room)
{
    RoomInfo info;
    info.roomID = room.roomID;
    info.code = room.code;
    info.status = room.status;
    info.creatorName = room.creatorName;
    return info;
}

}  // namespace

RoomServer::RoomServer(Outbox* outbox, uint32_t seed) : RoomServer(outbox, seed, Limits()) {}

RoomServer::RoomServer(Outbox* outbox, uint32_t seed, const Limits& limits)
    : m_pOutbox(outbox), m_limits(limits), m_codes(seed)
{
}

// Time never goes back, so the subtractions from stored times below cannot wrap.
void RoomServer::Tick(uint64_t nowMs)
{
    m_nowMs = std::max(m_nowMs, nowMs);
    DropLate();
    if (m_nowMs - m_lastSweepMs >= kSweepMs) {
        m_lastSweepMs = m_nowMs;
        ForgetIdleAddresses();
    }
}

// Late peers are gathered first because PeerDisconnected erases from m_players, which the loop is
// walking.
void RoomServer::DropLate()
{
    std::vector<int> late;
    for (const auto& entry : m_players) {
        const Player& player = entry.second;
        const bool notSignedIn = !player.signedIn && m_nowMs - player.connectedMs >= m_limits.signInMs;
        const bool idle = player.signedIn && player.roomID == 0 && m_nowMs - player.idleSinceMs >= m_limits.idleMs;
        if (notSignedIn || idle) {
            late.push_back(entry.first);
        }
    }
    for (const int peer : late) {
        const Player& player = m_players[peer];
        if (player.signedIn) {
            gx::gxLog("Room host: %s at %s joined no room and looked no code up for %.1f s; dropped",
                      player.participantID.c_str(), player.address.c_str(), m_limits.idleMs / 1000.0);
        } else {
            gx::gxLog("Room host: %s at %s did not sign in within %.1f s; dropped", player.participantID.c_str(),
                      player.address.c_str(), m_limits.signInMs / 1000.0);
        }
        // The server forgets the peer before the outbox closes it, as the Outbox contract
        // requires.
        PeerDisconnected(peer);
        m_pOutbox->Drop(peer);
    }
}

bool RoomServer::PeerConnected(int peer, const std::string& address)
{
    // A peer number used again means the old connection is gone: its rooms are left before the new
    // player replaces it.
    if (m_players.count(peer)) {
        PeerDisconnected(peer);
    }
    Address& from = m_addresses[address];
    // A refused connection makes no player, so the caller's later PeerDisconnected finds nothing
    // and returns.
    if (from.connections >= m_limits.connectionsPerAddress) {
        gx::gxLog("Room host: %s already holds %d connections; one more refused", address.c_str(), from.connections);
        return false;
    }
    ++from.connections;
    Player player;
    // IDs run P1, P2 and so on, and a number is never reused while the server lives.
    player.participantID = "P" + std::to_string(m_uNextPlayer++);
    player.address = address;
    player.connectedMs = m_nowMs;
    m_players[peer] = player;
    return true;
}

void RoomServer::PeerDisconnected(int peer)
{
    auto found = m_players.find(peer);
    if (found == m_players.end()) {
        return;
    }
    // LeaveAll runs before the erase because Remove resets the player's room and idle time through
    // m_players.
    --m_addresses[found->second.address].connections;
    LeaveAll(peer);
    m_players.erase(peer);
}

// An address's look-up pace outlives its connections, or reconnecting would
// wipe its misses; it goes once the address is gone and its misses are
// forgotten.
void RoomServer::ForgetIdleAddresses()
{
    const uint64_t forget = ForgetMissesMs();
    for (auto at = m_addresses.begin(); at != m_addresses.end();) {
        const Address& address = at->second;
        const bool idle =
            address.connections <= 0 && m_nowMs >= address.pace.nextMs && m_nowMs - address.pace.lastMs >= forget;
        // erase returns the next entry, so the loop goes on without an invalidated iterator.
        at = idle ? m_addresses.erase(at) : std::next(at);
    }
}

void RoomServer::Received(int peer, const uint8_t* bytes, size_t length, bool reliable)
{
    auto found = m_players.find(peer);
    if (found == m_players.end()) {
        m_drops.Line("Room host: %zu bytes from an unknown peer %d dropped", length, peer);
        return;
    }
    Player& player = found->second;
    RoomMessage message;
    // Malformed and unknown-peer traffic goes to the rate-limited drop log rather than the host
    // log.
    if (!RoomMessage::Decode(bytes, length, false, &message)) {
        m_drops.Line("Room host: a malformed message of %zu bytes from %s dropped", length,
                     player.participantID.c_str());
        return;
    }
    // Until sign-in, a sign-in is the only message handled.
    if (!player.signedIn && message.kind != RoomKind::kSignIn) {
        m_drops.Line("Room host: %s sent before signing in; dropped", player.participantID.c_str());
        return;
    }
    switch (message.kind) {
    case RoomKind::kSignIn:
        SignIn(peer, player, message);
        break;
    case RoomKind::kQuickMatch:
        QuickMatch(peer, player, message);
        break;
    case RoomKind::kCreateInvitation:
        CreateInvitation(peer, player, message);
        break;
    case RoomKind::kLookUpCode:
        LookUpCode(peer, player, message.code);
        break;
    case RoomKind::kAcceptInvitation:
        AcceptInvitation(peer, player, message.code);
        break;
    case RoomKind::kDeclineInvitation:
        DeclineInvitation(peer, message.code);
        break;
    case RoomKind::kListRooms:
        ListRooms(peer, message.count);
        break;
    case RoomKind::kLeaveRoom:
        if (Room* room = FindRoom(player.roomID)) {
            // The ID is copied first: Remove sets player.roomID to 0, and DeleteIfEmpty may erase
            // the room.
            const uint32_t roomID = room->roomID;
            Remove(*room, peer, kParticipantLeft);
            DeleteIfEmpty(roomID);
        }
        break;
    case RoomKind::kSendData:
        Relay(peer, player, message.payload, reliable);
        break;
    default:
        break;
    }
}

void RoomServer::SignIn(int peer, Player& player, const RoomMessage& message)
{
    // Signing in again is allowed; it renames the player and restarts the idle clock.
    player.name = message.name;
    player.signedIn = true;
    player.idleSinceMs = m_nowMs;
    RoomMessage welcome;
    welcome.kind = RoomKind::kWelcome;
    welcome.participantID = player.participantID;
    welcome.name = player.name;
    Send(peer, welcome);
}

void RoomServer::QuickMatch(int peer, Player& player, const RoomMessage& message)
{
    // Bounds are checked before LeaveAll, so a refused request keeps the player in its current
    // room.
    if (message.minPlayers < 1 || message.minPlayers > message.maxPlayers || message.maxPlayers >= kMaxPlayers) {
        SendFailure(peer, 0, RoomKind::kQuickMatch, "A quick match wants 1 to 3 other players");
        return;
    }
    LeaveAll(peer);
    // The room holds the player plus minPlayers others: minPlayers 1 gives a two-player room.
    const int size = message.minPlayers + 1;
    for (auto& entry : m_rooms) {
        Room& room = entry.second;
        // The first waiting room of the same size, in room-ID order, takes the player; full rooms
        // have already left kRoomAutoMatching.
        if (room.code.empty() && room.status == kRoomAutoMatching && room.size == size) {
            Join(room, peer, player, RoomKind::kQuickMatch);
            return;
        }
    }
    Room& room = NewRoom(player, "", kRoomAutoMatching, size);
    Join(room, peer, player, RoomKind::kQuickMatch);
}

void RoomServer::CreateInvitation(int peer, Player& player, const RoomMessage& message)
{
    if (message.minPlayers < 2 || message.minPlayers > message.maxPlayers || message.maxPlayers > kMaxPlayers) {
        SendFailure(peer, 0, RoomKind::kCreateInvitation, "An invitation game has 2 to 4 players");
        return;
    }
    LeaveAll(peer);
    // The room starts once maxPlayers are playing, since Join compares with room.size.
    Room& room = NewRoom(player, NewCode(), kRoomInviting, message.maxPlayers);
    Join(room, peer, player, RoomKind::kCreateInvitation);
}

void RoomServer::LookUpCode(int peer, Player& player, const std::string& code)
{
    if (!MayLookUp(peer, player, RoomKind::kLookUpCode)) {
        return;
    }
    // Only a look-up the pace allows counts as activity against the idle drop.
    player.idleSinceMs = m_nowMs;
    Room* room = FindInvitingRoom(code);
    // The pace counts the attempt before any answer, so a hit on one's own code still counts as a
    // hit.
    CountLookUp(player, room != nullptr);
    if (!room) {
        SendFailure(peer, 0, RoomKind::kLookUpCode, "No game waits with the code " + code);
        return;
    }
    if (room->roomID == player.roomID) {
        SendFailure(peer, room->roomID, RoomKind::kLookUpCode, "That is the code of your own game");
        return;
    }
    // Remembered so that accepting this room next is not paced as a second guess.
    player.lookedUpRoomID = room->roomID;
    // A peer already listed, invited or playing, is not added twice; past 16 it still gets the
    // invitation below.
    if (!FindParticipant(*room, peer) && room->participants.size() < kMaxParticipants) {
        Participant invited;
        invited.peer = peer;
        invited.participantID = player.participantID;
        invited.name = player.name;
        invited.status = kParticipantInvited;
        room->participants.push_back(invited);
        TellParticipantStatus(*room, invited, kParticipantInvited);
    }
    RoomMessage invitation;
    invitation.kind = RoomKind::kInvitation;
    invitation.room = InfoOf(*room);
    Send(peer, invitation);
}

bool RoomServer::MayLookUp(int peer, Player& player, RoomKind request)
{
    Pace& own = player.pace;
    Pace& shared = m_addresses[player.address].pace;
    // The later of the player's and its address's waits applies, so more connections from one
    // address do not speed guessing.
    const uint64_t next = std::max(own.nextMs, shared.nextMs);
    if (m_limits.lookUpSpacingMs == 0 || m_nowMs >= next) {
        return true;
    }
    const uint64_t waitMs = next - m_nowMs;
    const Pace& holding = own.nextMs >= shared.nextMs ? own : shared;
    // Both flags are set so one wait logs once; CountLookUp clears them when a new wait begins.
    if (!own.told || !shared.told) {
        own.told = true;
        shared.told = true;
        gx::gxLog("Room host: %s at %s tries codes too fast (%d missed in a row): one look-up per %.1f s",
                  player.participantID.c_str(), player.address.c_str(), holding.misses,
                  (holding.nextMs - holding.lastMs) / 1000.0);
    }
    // Rounded up so the player is never told to retry too early: 1500 ms gives 2 seconds, 1000 ms
    // gives 1.
    const uint64_t seconds = (waitMs + 999) / 1000;
    SendFailure(
        peer, 0, request,
        "Too many codes tried: try again in " + std::to_string(seconds) + (seconds == 1 ? " second" : " seconds"));
    return false;
}

void RoomServer::CountLookUp(Player& player, bool hit)
{
    // Both the connection's pace and its address's pace take every attempt.
    CountLookUp(player.pace, hit);
    CountLookUp(m_addresses[player.address].pace, hit);
}

void RoomServer::CountLookUp(Pace& pace, bool hit) const
{
    // A quiet spell as long as two of the longest waits forgives the misses;
    // a right code does not, or a guesser would mix its own code in.
    if (m_nowMs - pace.lastMs >= ForgetMissesMs()) {
        pace.misses = 0;
    }
    if (!hit) {
        // Capped at kMaxMissDoublings, so the shift below is at most 7.
        pace.misses = std::min(pace.misses + 1, kMaxMissDoublings);
    }
    // With 500 ms spacing, a hit waits 500 ms, one miss 1000 ms and seven or more misses in a row
    // 64000 ms; the misses are forgiven after 128000 ms of quiet.
    pace.nextMs = m_nowMs + (static_cast<uint64_t>(m_limits.lookUpSpacingMs) << (hit ? 0 : pace.misses));
    pace.lastMs = m_nowMs;
    pace.told = false;
}

void RoomServer::AcceptInvitation(int peer, Player& player, const std::string& code)
{
    Room* room = FindInvitingRoom(code);
    // Joining by a code not looked up first is a guess like any other.
    if (!room || room->roomID != player.lookedUpRoomID) {
        if (!MayLookUp(peer, player, RoomKind::kAcceptInvitation)) {
            return;
        }
        CountLookUp(player, room != nullptr);
    }
    if (!room) {
        SendFailure(peer, 0, RoomKind::kAcceptInvitation, "No game waits with the code " + code);
        return;
    }
    if (room->roomID == player.roomID) {
        // Every room request is answered: the client counts the answers.
        SendRoomStatus(*room, peer, RoomKind::kAcceptInvitation);
        return;
    }
    const uint32_t roomID = room->roomID;
    // Only the room being played in is left; invited entries in other rooms stay.
    if (Room* current = FindRoom(player.roomID)) {
        const uint32_t currentID = current->roomID;
        Remove(*current, peer, kParticipantLeft);
        DeleteIfEmpty(currentID);
    }
    // The target is found again by its ID after m_rooms has changed.
    room = FindRoom(roomID);
    Join(*room, peer, player, RoomKind::kAcceptInvitation);
}

void RoomServer::DeclineInvitation(int peer, const std::string& code)
{
    Room* room = FindInvitingRoom(code);
    if (!room) {
        return;
    }
    const Participant* participant = FindParticipant(*room, peer);
    // Only an invitation can be declined; a joined player must leave the room instead.
    if (participant && participant->status == kParticipantInvited) {
        Remove(*room, peer, kParticipantDeclined);
    }
}

void RoomServer::ListRooms(int peer, int count)
{
    RoomMessage list;
    list.kind = RoomKind::kRoomList;
    // The list never exceeds RoomMessage::kMaxRooms; a count of 0 gives an empty list.
    const size_t most = std::min(static_cast<size_t>(count), RoomMessage::kMaxRooms);
    for (auto& entry : m_rooms) {
        if (list.rooms.size() >= most) {
            break;
        }
        // Rooms list the peer in any status, so rooms it was only invited to are listed too.
        if (FindParticipant(entry.second, peer)) {
            list.rooms.push_back(InfoOf(entry.second));
        }
    }
    Send(peer, list);
}

void RoomServer::Relay(int peer, const Player& player, const std::vector<uint8_t>& payload, bool reliable)
{
    Room* room = FindRoom(player.roomID);
    const Participant* sender = room ? FindParticipant(*room, peer) : nullptr;
    // Only a connected participant of an active room may relay; everything else goes to the drop
    // log.
    if (!room || room->status != kRoomActive || !sender || sender->status != kParticipantConnected) {
        m_drops.Line("Room host: %s sent data outside an active room; dropped", player.participantID.c_str());
        return;
    }
    RoomMessage data;
    data.kind = RoomKind::kRoomData;
    data.roomID = room->roomID;
    data.participantID = player.participantID;
    data.payload = payload;
    // Encoded once and sent to each other connected participant with the sender's reliability.
    const std::vector<uint8_t> bytes = data.Encode();
    for (const Participant& other : room->participants) {
        if (other.peer != peer && other.status == kParticipantConnected) {
            m_pOutbox->Send(other.peer, bytes, reliable);
        }
    }
}

RoomServer::Room& RoomServer::NewRoom(const Player& creator, const std::string& code, int status, int size)
{
    Room room;
    // IDs start at 1 and only grow, so 0 can mean no room.
    room.roomID = m_uNextRoomID++;
    room.code = code;
    room.status = status;
    room.size = size;
    room.creatorName = creator.name;
    return m_rooms[room.roomID] = room;
}

void RoomServer::Join(Room& room, int peer, Player& player, RoomKind request)
{
    Participant* participant = FindParticipant(room, peer);
    // An invited entry is reused and promoted to joined, keeping the participant's place in the
    // list.
    if (!participant) {
        Participant joined;
        joined.peer = peer;
        joined.participantID = player.participantID;
        joined.name = player.name;
        room.participants.push_back(joined);
        participant = &room.participants.back();
    }
    participant->status = kParticipantJoined;
    player.roomID = room.roomID;
    TellParticipantStatus(room, *participant, kParticipantJoined);
    // Filling the room starts it; otherwise only the joiner gets a status answering its request.
    if (CountPlaying(room) >= room.size) {
        Start(room, peer, request);
    } else {
        SendRoomStatus(room, peer, request);
    }
}

void RoomServer::Start(Room& room, int joiningPeer, RoomKind request)
{
    // Players who only looked the code up are too late for a full room.
    std::vector<int> late;
    for (const Participant& participant : room.participants) {
        if (!IsPlaying(participant.status)) {
            late.push_back(participant.peer);
        }
    }
    for (const int peer : late) {
        room.participants.erase(std::remove_if(room.participants.begin(), room.participants.end(),
                                               [peer](const Participant& p) { return p.peer == peer; }),
                                room.participants.end());
        // Each late peer gets a deleted copy of the room so its client drops the listing, though
        // the room itself goes on.
        Room gone = room;
        gone.status = kRoomDeleted;
        SendRoomStatus(gone, peer);
    }
    // Everyone hears connecting (the joiner's copy answers its request), then each participant
    // becomes connected, then everyone hears active.
    room.status = kRoomConnecting;
    TellRoomStatus(room, joiningPeer, request);
    for (Participant& participant : room.participants) {
        participant.status = kParticipantConnected;
        TellParticipantStatus(room, participant, kParticipantConnected);
    }
    room.status = kRoomActive;
    TellRoomStatus(room);
}

void RoomServer::Remove(Room& room, int peer, int status)
{
    auto at = std::find_if(room.participants.begin(), room.participants.end(),
                           [peer](const Participant& p) { return p.peer == peer; });
    if (at == room.participants.end()) {
        return;
    }
    // Copied because the erase invalidates the iterator, and the copy is still needed to tell the
    // others.
    const Participant gone = *at;
    room.participants.erase(at);
    auto player = m_players.find(peer);
    // The player's room is reset only if this was it, so removing an invitation elsewhere leaves
    // its current room alone.
    if (player != m_players.end() && player->second.roomID == room.roomID) {
        player->second.roomID = 0;
        player->second.idleSinceMs = m_nowMs;
    }
    TellParticipantStatus(room, gone, status);
}

void RoomServer::LeaveAll(int peer)
{
    // IDs are gathered first because DeleteIfEmpty erases from m_rooms.
    std::vector<uint32_t> left;
    for (auto& entry : m_rooms) {
        if (FindParticipant(entry.second, peer)) {
            left.push_back(entry.first);
        }
    }
    for (const uint32_t roomID : left) {
        Remove(m_rooms[roomID], peer, kParticipantLeft);
        DeleteIfEmpty(roomID);
    }
}

// A room that nobody plays in is gone; whoever was only invited hears so.
void RoomServer::DeleteIfEmpty(uint32_t roomID)
{
    Room* room = FindRoom(roomID);
    if (!room || CountPlaying(*room) > 0) {
        return;
    }
    // The deleted status goes out while the invited are still in the list, then the room is
    // erased.
    room->status = kRoomDeleted;
    TellRoomStatus(*room);
    m_rooms.erase(roomID);
}

const RoomServer::Room* RoomServer::FindPlayerRoom(int peer) const
{
    auto player = m_players.find(peer);
    if (player == m_players.end()) {
        return nullptr;
    }
    auto room = m_rooms.find(player->second.roomID);
    return room == m_rooms.end() ? nullptr : &room->second;
}

const RoomServer::Room* RoomServer::FindRoomByCode(const std::string& code) const
{
    for (const auto& entry : m_rooms) {
        // An empty code never matches, so quick-match rooms cannot be found by code.
        if (!code.empty() && entry.second.code == code) {
            return &entry.second;
        }
    }
    return nullptr;
}

std::string RoomServer::getParticipantID(int peer) const
{
    auto player = m_players.find(peer);
    return player == m_players.end() ? "" : player->second.participantID;
}

RoomServer::Room* RoomServer::FindRoom(uint32_t roomID)
{
    auto room = m_rooms.find(roomID);
    return room == m_rooms.end() ? nullptr : &room->second;
}

RoomServer::Room* RoomServer::FindInvitingRoom(const std::string& code)
{
    for (auto& entry : m_rooms) {
        // A room's code works only while the room is inviting; once it has started, the code finds
        // nothing.
        if (entry.second.code == code && entry.second.status == kRoomInviting) {
            return &entry.second;
        }
    }
    return nullptr;
}

RoomServer::Participant* RoomServer::FindParticipant(Room& room, int peer)
{
    for (Participant& participant : room.participants) {
        if (participant.peer == peer) {
            return &participant;
        }
    }
    return nullptr;
}

int RoomServer::CountPlaying(const Room& room)
{
    return static_cast<int>(std::count_if(room.participants.begin(), room.participants.end(),
                                          [](const Participant& p) { return IsPlaying(p.status); }));
}

std::string RoomServer::NewCode()
{
    std::uniform_int_distribution<int> letter('A', 'Z');
    for (;;) {
        // kCodeLength letters from A to Z, drawn again until no room holds the code.
        std::string code(RoomMessage::kCodeLength, 'A');
        for (char& c : code) {
            c = static_cast<char>(letter(m_codes));
        }
        if (!FindRoomByCode(code)) {
            return code;
        }
    }
}

void RoomServer::SendRoomStatus(const Room& room, int peer, RoomKind answers)
{
    RoomMessage status;
    status.kind = RoomKind::kRoomStatus;
    status.room = InfoOf(room);
    status.answers = answers;
    Send(peer, status);
}

void RoomServer::TellRoomStatus(const Room& room, int answeredPeer, RoomKind answers)
{
    for (const Participant& participant : room.participants) {
        // With answeredPeer -1, no copy carries an answer kind.
        SendRoomStatus(room, participant.peer, participant.peer == answeredPeer ? answers : RoomKind::kNone);
    }
}

void RoomServer::TellRoom(const Room& room, int exceptPeer, const RoomMessage& message)
{
    const std::vector<uint8_t> bytes = message.Encode();
    for (const Participant& participant : room.participants) {
        if (participant.peer != exceptPeer) {
            // Room notices always go reliable, unlike relayed data.
            m_pOutbox->Send(participant.peer, bytes, true);
        }
    }
}

void RoomServer::TellParticipantStatus(const Room& room, const Participant& participant, int status)
{
    RoomMessage told;
    told.kind = RoomKind::kParticipantStatus;
    told.roomID = room.roomID;
    told.participantID = participant.participantID;
    told.name = participant.name;
    told.status = status;
    // The participant itself is left out by TellRoom's exceptPeer.
    TellRoom(room, participant.peer, told);
}

void RoomServer::SendFailure(int peer, uint32_t roomID, RoomKind answers, const std::string& error)
{
    RoomMessage failed;
    failed.kind = RoomKind::kRoomFailed;
    failed.roomID = roomID;
    failed.answers = answers;
    failed.error = error;
    Send(peer, failed);
}

void RoomServer::Send(int peer, const RoomMessage& message, bool reliable)
{
    m_pOutbox->Send(peer, message.Encode(), reliable);
}
