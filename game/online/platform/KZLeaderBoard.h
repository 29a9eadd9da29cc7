#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/GXObject.h"
#include "game/online/MatchInvite.h"
#include "game/online/PeerSession.h"
#include "game/online/platform/GameCenterManager.h"
#include "game/online/platform/PeerPickerView.h"

class KZGameInfo;

// The platform side of the game's online services: sign-in and the seven
// boards, the direct match and the peer session on the local network, the
// sending and receiving of every packet on those two, and the store's
// rating page. The engine side reaches it only through the bridge.
class KZLeaderBoard : public gx::GXObject,
                      public GameCenterManagerDelegate,
                      public PeerPickerView::Delegate,
                      public PeerSession::Delegate {
public:
    static constexpr int kBoardCount = 7;
    static const char* const kSessionID;

    static KZLeaderBoard* sharedLeaderBoard();

    KZLeaderBoard();
    ~KZLeaderBoard() override;

    void initGameCenter();

    void submitScore(long long score, int type);
    void showLeaderBoard();
    void startGameCenter();
    void startBlueTooth();
    void closeConnection();
    // Sends on the way networkType names.
    bool sendData(const void* bytes, int length);
    // Sends on the way given, 1 the direct match or 2 the peer session.
    bool sendData(const void* bytes, int length, int way);
    // Whether something sent on that way still waits for the peer's acknowledgement.
    bool isDelivering(int way) const;
    void rateThisApp();

    // The board of a type, wrapping past 6; empty, with a log line, for a negative type.
    std::string getLeaderboardID(int type) const;
    std::string getLeaderboardIDFromLastInfo() const;
    void matchStart();
    void inviteAfterTime(float dt);
    void matchCanceled();
    void setCloseInfo(int value);
    void setOpenInfo(int value);
    void invalidateSession(PeerSession* session);

    // The sign-in manager's and the shared manager's reports.
    void inviteReceived() override;
    void matchStarted() override;
    void matchEnded() override;
    void match(DirectMatch* match, const uint8_t* bytes, int length, const std::string& playerID) override;

    // The peer picker's and the peer session's.
    void peerPickerControllerDidCancel(PeerPickerView* picker) override;
    PeerSession* peerPickerControllerSessionForConnectionType(PeerPickerView* picker, int type) override;
    void peerPickerControllerDidConnectPeer(PeerPickerView* picker, const std::string& peerID,
                                            PeerSession* session) override;
    void sessionPeerDidChangeState(PeerSession* session, const std::string& peerID, int state) override;
    void receiveData(const uint8_t* bytes, int length, const std::string& peerID);

    // The operations the game never calls, kept with the class.
    void authenticateLocalPlayer(int type);
    void nextTarget(int type, int rank);
    void setGameState(int state);
    void SendGameStatus(short status, short data, short version);
    void sendAckData(short n);
    void sendDataType(short n);
    void sendBTData(const void* bytes, int length);
    // Asks for the players' small photos; nothing keeps them, a player that
    // cannot be loaded is logged.
    void loadPlayerPhoto(const std::vector<std::string>& identifiers);
    // Board play inside a match does not exist: every check answers no.
    void RecvScoreUpdate(const void* bytes, int length);
    bool isPlayLayer() const;
    bool isPlayLayerBoard() const;
    bool isCurCell() const;
    bool isPlayLayerAll() const;
    bool isCellMovable() const;
    void makeCurCellStop();
    void sendNetworkPacket(PeerSession* session, int packetID, const void* data, int length, bool reliable);

    // A match-progress code kept by setGameState; nothing reads it.
    int gameState = 0;
    // 0 none, 1 the local player asked for the match, 2 it joined an invitation.
    int hostType = 0;
    // 0 none, 1 the direct match, 2 the peer session.
    int networkType = 0;
    // The sign-in manager, owned; null when the service is missing.
    std::unique_ptr<GameCenterManager> gameCenter;
    // The sender of the last message received.
    std::string otherPlayerID;
    std::unique_ptr<MatchInvite> pendingInvite;
    // The peer session, retained; still held after it was invalidated until it is replaced.
    PeerSession* gameSession = nullptr;
    std::chrono::steady_clock::time_point sendLevelDate;
    // "MYID", "MYRANK" and the ranks: what the last rank load found, for the log.
    std::map<std::string, std::map<std::string, std::string>> rankDic;
    std::map<std::string, std::string> photoDic;

private:
    static KZGameInfo* gameInfo();
    void setGameSession(PeerSession* session);
    void dropPicker();
    void sendHeaderOnly(short value);
    void logRankDic() const;

    PeerPickerView* m_pPicker = nullptr;
};
