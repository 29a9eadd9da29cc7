/*
 * Runs the platform side of online play for one shared object: sign-in through its own manager,
 * matchmaking through the shared games-service manager, and a peer session picked on a picker
 * screen. Data from either transport ends in match(), which records the sender and hands the bytes
 * to ReceivePacket. Outgoing packets go through sendData, which picks the direct match or the peer
 * session by networkType and cancels the match on any failed send. setOpenInfo and setCloseInfo
 * keep the game info's network fields and hostType in step. An invitation waits on a repeating
 * poll until the main menu has been entered.
 */
#include "game/online/platform/KZLeaderBoard.h"

#include <cstring>

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/platform/GXCommon.h"
#include "game/online/KZLeaderBoard.h"
#include "game/online/PacketRouter.h"
#include "game/online/PacketTypes.h"
#include "game/online/ServiceNotices.h"
#include "game/online/URLOpener.h"
#include "game/online/platform/LeaderBoardScreens.h"
#include "game/online/platform/TEST.h"
#include "game/shell/KZGameInfo.h"

namespace {

// One identifier per board type. getLeaderboardID wraps the type into this table, so it must hold
// exactly kBoardCount entries.
const char* const kBoardIDs[KZLeaderBoard::kBoardCount] = {
    "BRV_LEADER_ITEM_ARCWINS", "BRV_LEADER_ITEM_MULPWINS", "BRV_LEADER_ITEM_SURVWINS", "BRV_LEADER_ITEM_DEFWINS",
    "BRV_LEADER_ITEM_OFFWINS", "BRV_LEADER_ITEM_TOURWINS", "BRV_LEADER_ITEM_ARENAWINS"};

const char kStorePage[] = "https://brimvale.example/store/brimvale";

// The invitation waits this long between looks at the main menu.
constexpr float kInvitePoll = 0.1f;

}  // namespace

const char* const KZLeaderBoard::kSessionID = "L_MAIN_BRV_TAVORI_BTSS";

// Built once, on the first call, and never deleted. initGameCenter runs inside the static
// initializer, so sign-in has begun before any caller gets the pointer.
KZLeaderBoard* KZLeaderBoard::sharedLeaderBoard()
{
    static KZLeaderBoard* s_pShared = [] {
        auto* leaderBoard = new KZLeaderBoard();
        leaderBoard->initGameCenter();
        return leaderBoard;
    }();
    return s_pShared;
}

KZLeaderBoard::KZLeaderBoard() : sendLevelDate(std::chrono::steady_clock::now()) {}

KZGameInfo* KZLeaderBoard::gameInfo()
{
    // Taken when first needed: the bridge makes this object before any
    // screen exists, and the session makes sprites.
    return KZGameInfo::sharedInstance();
}

KZLeaderBoard::~KZLeaderBoard()
{
    // The session is cut off from its peers, its handler and its delegate before the reference is
    // dropped, so none of its callbacks reach this object afterwards.
    invalidateSession(gameSession);
    setGameSession(nullptr);
}

void KZLeaderBoard::setGameSession(PeerSession* session)
{
    // The new session is retained before the old one is released, so passing the session already
    // held keeps it alive.
    if (session) {
        session->retain();
    }
    if (gameSession) {
        // It may be the session whose own callback dropped it: it goes after the frame.
        gameSession->autorelease();
    }
    gameSession = session;
}

void KZLeaderBoard::initGameCenter()
{
    // Without the service, gameCenter stays null, and submitScore returns early on that.
    if (!GameCenterManager::isGameCenterAvailable()) {
        gx::gxLogDetail("Game Center Not Supported");
        return;
    }
    gameCenter = std::make_unique<GameCenterManager>();
    gameCenter->delegate = this;
    gameCenter->authenticateLocalUser();
}

std::string KZLeaderBoard::getLeaderboardID(int type) const
{
    // A negative type would index before the table.
    if (type < 0) {
        gx::gxLogDetail("[[[ERROR]]]There is no leaderboard %d", type);
        return "";
    }
    // Types past the table wrap: type 9 gives 9 % 7 = 2, the third identifier.
    return kBoardIDs[type % kBoardCount];
}

std::string KZLeaderBoard::getLeaderboardIDFromLastInfo() const
{
    return getLeaderboardID(0);
}

void KZLeaderBoard::submitScore(long long score, int type)
{
    // A score of zero or below is never reported, and nothing is reported when sign-in found no
    // service.
    if (score < 1 || !gameCenter) {
        return;
    }
    const std::string board = getLeaderboardID(type);
    if (!board.empty()) {
        gameCenter->reportScore(score, board);
    }
}

void KZLeaderBoard::showLeaderBoard()
{
    // The pop-up opens on the last-info board, board 0.
    if (LeaderBoardScreens* screens = LeaderBoardScreens::Plugged()) {
        screens->showBoard(0);
    } else {
        gx::gxLogDetail("No screen shows the boards");
    }
}

void KZLeaderBoard::startGameCenter()
{
    gx::gxLogDetail("GameCenter");
    // Matchmaking goes through the shared manager, not the sign-in one, with this object as the
    // match's delegate. A null parent puts the matchmaker over the running scene.
    GameCenterManager::sharedInstance()->findMatchWithMinPlayers(2, 2, nullptr, this);
}

void KZLeaderBoard::matchStarted()
{
    IOS_TO_CPP::KZLeaderBoard* bridge = IOS_TO_CPP::KZLeaderBoard::sharedInstance();
    if (bridge->RoomPicked()) {
        // The room still open is left first; its status 6 goes out over the
        // new match since the room is no longer the picked way.
        bridge->PickTransport(nullptr);
        ::SendGameStatus(6, 0);
        TEST().leaveRoomMP();
    }
    // Network game 1 marks the direct match; the peer-picker path sets 2 instead.
    gameInfo()->m_nNetworkGame = 1;
    matchStart();
}

void KZLeaderBoard::matchStart()
{
    // Passing 0 keeps whatever hostType was set earlier, such as 2 from inviteReceived, and only
    // sets the connection state.
    setOpenInfo(0);
    // A new network game: nothing waits on the last one's end any more.
    gameInfo()->m_bNetworkGameLeft = false;
    SendHeaderPacket(PacketType::MatchStarted);
}

void KZLeaderBoard::inviteReceived()
{
    gx::gxLogDetail("inviteReeived [%s][%s]", GameCenterManager::sharedInstance()->pendingInvite ? "invite" : "(null)",
                    pendingInvite ? "invite" : "(null)");
    // A running game is closed first. That resets hostType to 0 before setOpenInfo(2) sets it to
    // 2.
    if (gameInfo()->m_nNetworkGame != 0) {
        closeConnection();
    }
    setOpenInfo(2);
    networkType = 1;
    gameInfo()->m_nNetworkGame = 1;
    gx::GXScheduler* scheduler = gx::GXDirector::sharedDirector()->getScheduler();
    // Unscheduling first keeps a second invitation from adding a second poll.
    scheduler->unscheduleSelector(static_cast<gx::GXScheduleSelector>(&KZLeaderBoard::inviteAfterTime), this);
    scheduler->scheduleSelector(static_cast<gx::GXScheduleSelector>(&KZLeaderBoard::inviteAfterTime), this, kInvitePoll,
                                gx::kGXRepeatForever, kInvitePoll, false);
    ServiceNotices::ShowOnTop(1);
}

void KZLeaderBoard::inviteAfterTime(float)
{
    // Polls every kInvitePoll seconds until the main menu has been entered. It then unschedules
    // itself, so matchmaking opens once per invitation.
    if (!gameInfo()->m_bMenuEntered) {
        return;
    }
    gx::GXDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        static_cast<gx::GXScheduleSelector>(&KZLeaderBoard::inviteAfterTime), this);
    GameCenterManager* shared = GameCenterManager::sharedInstance();
    shared->findMatchWithMinPlayers(2, 2, nullptr, this);
    gx::gxLogDetail("inviteReeived After Time [%s][%s]", shared->pendingInvite ? "invite" : "(null)",
                    pendingInvite ? "invite" : "(null)");
}

void KZLeaderBoard::matchEnded()
{
    ::SendGameStatus(6, 0);
}

void KZLeaderBoard::match(DirectMatch*, const uint8_t* bytes, int length, const std::string& playerID)
{
    // The sender is stored first, so otherPlayerID is already current while ReceivePacket runs.
    otherPlayerID = playerID;
    ReceivePacket(bytes, length);
}

void KZLeaderBoard::matchCanceled()
{
    GameCenterManager* shared = GameCenterManager::sharedInstance();
    // The match is disconnected before the shared manager lets it go. setCloseInfo then clears the
    // network game and hostType.
    if (DirectMatch* current = shared->getMatch()) {
        current->disconnect();
    }
    shared->setMatch(nullptr);
    setCloseInfo(4);
}

void KZLeaderBoard::startBlueTooth()
{
    // Any open picker is closed first, so only one search runs. With no screen, or no picker made,
    // the cancel path runs at once with a null picker, which resets networkType and the connection
    // info.
    dropPicker();
    if (LeaderBoardScreens* screens = LeaderBoardScreens::Plugged()) {
        m_pPicker = screens->openPeerPicker(this);
    }
    if (!m_pPicker) {
        gx::gxLogDetail("No screen shows the picker: no game is looked for");
        peerPickerControllerDidCancel(nullptr);
    }
}

void KZLeaderBoard::dropPicker()
{
    if (!m_pPicker) {
        return;
    }
    PeerPickerView* picker = m_pPicker;
    // The member is cleared before close(), so a re-entrant dropPicker returns at once.
    m_pPicker = nullptr;
    picker->close();
}

PeerSession* KZLeaderBoard::peerPickerControllerSessionForConnectionType(PeerPickerView*, int)
{
    // Choosing a connection type makes the peer session the way sendData uses.
    networkType = 2;
    return PeerSession::create(kSessionID, "", PeerSession::kSessionModePeer);
}

void KZLeaderBoard::peerPickerControllerDidConnectPeer(PeerPickerView* picker, const std::string&, PeerSession* session)
{
    // The session is retained, takes this object as its delegate, and routes its data to
    // receiveData, which handles it like direct-match data.
    setGameSession(session);
    session->setDelegate(this);
    session->setDataReceiveHandler(
        [this](const uint8_t* bytes, int length, const std::string& peerID) { receiveData(bytes, length, peerID); });
    if (gameInfo()->m_nNetworkGame == 2) {
        // networkType is set before SendHandshake so the handshake leaves on the peer session.
        // Only a side already in network game 2 sends it, since the test comes before the game is
        // set to 2 below.
        networkType = 2;
        SendHandshake();
    }
    // A picker other than the one held here is left alone.
    if (picker && picker == m_pPicker) {
        dropPicker();
    }
    hostType = 1;
    gameInfo()->m_nNetworkGame = 2;
    matchStart();
}

void KZLeaderBoard::peerPickerControllerDidCancel(PeerPickerView* picker)
{
    // The cancelled picker goes from the screen with the search it ran.
    if (picker == m_pPicker) {
        dropPicker();
    } else if (picker) {
        picker->close();
    }
    // Any held session is disconnected and released, and the connection info is reset, so a cancel
    // leaves no network game.
    if (gameSession) {
        invalidateSession(gameSession);
        setGameSession(nullptr);
    }
    networkType = 0;
    setCloseInfo(4);
}

void KZLeaderBoard::sessionPeerDidChangeState(PeerSession*, const std::string&, int state)
{
    // A disconnect from any peer ends the game, whichever peer it was.
    if (state == PeerSession::kPeerStateDisconnected) {
        ::SendGameStatus(6, 0);
    }
}

void KZLeaderBoard::receiveData(const uint8_t* bytes, int length, const std::string& peerID)
{
    match(nullptr, bytes, length, peerID);
}

void KZLeaderBoard::invalidateSession(PeerSession* session)
{
    // networkType is reset even for a null session. After that, sendData with the default way logs
    // and cancels instead of sending.
    networkType = 0;
    if (!session) {
        return;
    }
    session->disconnectFromAllPeers();
    session->setAvailable(false);
    session->setDataReceiveHandler(nullptr);
    session->setDelegate(nullptr);
}

void KZLeaderBoard::closeConnection()
{
    // Nothing happens when no network game runs. Only the peer session is invalidated here; a
    // direct match is not disconnected.
    if (gameInfo()->m_nNetworkGame == 0) {
        return;
    }
    setCloseInfo(4);
    if (networkType == 2 && gameSession) {
        invalidateSession(gameSession);
    }
}

void KZLeaderBoard::setCloseInfo(int value)
{
    // The network game and hostType are always cleared; the value only becomes the connection
    // state.
    gameInfo()->m_nNetworkGame = 0;
    gameInfo()->m_nConnectionState = value;
    hostType = 0;
}

void KZLeaderBoard::setOpenInfo(int value)
{
    gameInfo()->m_nConnectionState = 5;
    if (value != 0) {
        hostType = value;
    }
}

bool KZLeaderBoard::sendData(const void* bytes, int length)
{
    return sendData(bytes, length, networkType);
}

bool KZLeaderBoard::sendData(const void* bytes, int length, int way)
{
    // With no network game, every send fails at once and nothing is cancelled.
    if (gameInfo()->m_nNetworkGame == 0) {
        gx::gxLogDetail("Network status is not allowed");
        return false;
    }
    // Both transports carry every packet reliably, whatever its type.
    bool sent = false;
    std::string error;
    DirectMatch* current = GameCenterManager::sharedInstance()->getMatch();
    // Way 1 needs a current match in the shared manager, and way 2 needs a held session. Any other
    // case, including networkType 0, falls through to the failure path.
    if (way == 1 && current) {
        sent = current->sendDataToAllPlayers(bytes, length, true, &error);
    } else if (way == 2 && gameSession) {
        sent = gameSession->sendDataToAllPeers(bytes, length, true, &error);
    } else {
        gx::gxLogDetail("FAIL TO SEND NETWORK DATA [FATAL]");
    }
    if (sent) {
        return true;
    }
    gx::gxLogDetail(error.empty() ? "Error sending data packet @@@@" : "Error sending data packet???");
    // Any failed send cancels the match, which disconnects it and closes the network game.
    matchCanceled();
    return false;
}

bool KZLeaderBoard::isDelivering(int way) const
{
    const DirectMatch* current = GameCenterManager::sharedInstance()->getMatch();
    if (way == 1) {
        return current && current->isDelivering();
    }
    // Way values other than 1 and 2 answer false.
    return way == 2 && gameSession && gameSession->isDelivering();
}

void KZLeaderBoard::rateThisApp()
{
    // With nothing on this computer to open pages, the player is given the address.
    if (!URLOpener::openURL(kStorePage)) {
        ServiceNotices::Show("nopage", kStorePage);
    }
}

void KZLeaderBoard::setGameState(int state)
{
    static const char* const kStates[] = {"Waiting for match", "Waiting for rand #", "Waiting for start", "Active",
                                          "Done"};
    gameState = state;
    // A state outside 0 to 4 is stored but not logged.
    if (state >= 0 && state < 5) {
        gx::gxLogDetail("%s", kStates[state]);
    }
}

void KZLeaderBoard::SendGameStatus(short status, short data, short version)
{
    gx::gxLogDetail(">>>> SEND Message Option [%d] Version[%d]", data, version);
    // The status at 4, the data at 8 and the version at 10, little-endian.
    uint8_t message[12] = {};
    // Example: status 6, data 0, version 1 gives bytes 4 and 5 as 06 00, bytes 8 and 9 as 00 00,
    // and bytes 10 and 11 as 01 00. Bytes 0 to 3 and 6 to 7 stay zero.
    const struct {
        short value;
        int at;
    } fields[] = {{status, 4}, {data, 8}, {version, 10}};
    for (const auto& field : fields) {
        message[field.at] = static_cast<uint8_t>(field.value & 0xff);
        message[field.at + 1] = static_cast<uint8_t>((field.value >> 8) & 0xff);
    }
    sendData(message, sizeof(message));
}

void KZLeaderBoard::sendHeaderOnly(short value)
{
    uint8_t message[8] = {};
    // An 8-byte message that carries only the value, little-endian, at bytes 4 and 5. A failed
    // send also ends the match.
    message[4] = static_cast<uint8_t>(value & 0xff);
    message[5] = static_cast<uint8_t>((value >> 8) & 0xff);
    if (!sendData(message, sizeof(message))) {
        matchEnded();
    }
}

void KZLeaderBoard::sendAckData(short n)
{
    // An acknowledgement is the type negated: acknowledging type 3 sends -3.
    sendHeaderOnly(static_cast<short>(-n));
}

void KZLeaderBoard::sendDataType(short n)
{
    sendHeaderOnly(n);
}

void KZLeaderBoard::sendBTData(const void* bytes, int length)
{
    if (gameSession) {
        // Sent only over the peer session, whatever networkType is. The result and any error are
        // ignored.
        gameSession->sendDataToAllPeers(bytes, length, true, nullptr);
    }
}
