#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "engine/foundation/GXObject.h"
#include "game/match/KZAutoplay.h"

namespace gx {
class GXScene;
}

// How an autoplayed network run meets its peer.
struct KZNetChoice {
    enum Kind { kNone, kGameCenter, kPeer, kRoom };
    Kind kind = kNone;
    // The direct match: host on a port, or join an address as an accepted invitation.
    int hostPort = 0;
    std::string joinHost;
    int joinPort = 0;
    // The peer session: the port probed and the address the probe goes to; 0
    // and empty keep the game's own.
    int lanPort = 0;
    std::string lanBroadcast;
    // The room host, and how the room is found: by inviting (the room's code
    // is printed), by a friend's code, or by quick match.
    std::string serverHost;
    int serverPort = 0;
    bool invite = false;
    std::string roomCode;
};

// An autoplayed network run: the game starts on the main menu and makes every
// choice a player would make (the multiplayer menu's button, the matchmaker,
// the picker or the room, the character), the computer plays this side of
// the match against the peer, and the run ends with the match's result, or
// without one when the peer never comes or leaves before the end.
class KZNetAutoplay : public gx::GXObject {
public:
    using Output = std::function<void(const std::string& line)>;
    // Status 0 after a result, 3 without one; `why` says what happened then.
    using Ended = std::function<void(int status, const std::string& why)>;

    // How long a run waits for its peer once it has chosen how to meet it,
    // on the wall clock.
    static constexpr float kPeerWaitSeconds = 90.0f;
    // A joiner whose peer has not answered by then gives up.
    static constexpr float kJoinWaitSeconds = 30.0f;
    // A room host that has not signed the player in by then is not there.
    static constexpr float kSignInWaitSeconds = 20.0f;
    // The result is told once the finish layer has been up a while, and
    // every packet of the match has reached the peer (or the link has given
    // it up), so the peer, whose match ends with this side's end packet, has
    // its result too.
    static constexpr float kResultShownSeconds = 3.0f;

    // "HOST:N" with N 1 to 65535.
    static bool ParseAddress(const std::string& text, std::string* host, int* port);

    // The program's network options: whether the word is one, and whether it takes a value.
    static bool IsOption(const std::string& option);
    static bool TakesValue(const std::string& option);
    // Reads one option into the choice; false with a one-line reason.
    static bool ReadOption(const std::string& option, const std::string& value, KZNetChoice* net, std::string* error);
    // Whether the options read make one way to meet; false with a one-line reason.
    static bool CheckChoice(const KZNetChoice& net, bool anyNetOption, std::string* error);

    // Hands the transports what the options say (the room host, the local
    // network's port and probe address), whoever then makes the choices.
    static void ApplyTransportOptions(const KZNetChoice& net);

    static void Enable(const KZNetChoice& net, const KZAutoplayChoice& choice, Output output, Ended ended);
    static void Disable();
    static bool IsEnabled();

    // Readies the transports and returns the first scene, the main menu.
    static gx::GXScene* StartScene();

    void update(float dt) override;

private:
    void Reset();
    void OnMainMenu(class KZMainLayer* menu, float dt);
    void OnSelection(class KZSelectLayer* selection, float dt);
    void OnMatch(class KZPlayLayer* match);
    void ChooseTransport(class KZMainLayer* menu);
    void WatchTransport();
    void QuietTransports();
    void Finish(int status, const std::string& why);
    void ReportResult();
    // Whether a packet of the match, its end above all, is still on its way to the peer.
    static bool EndOnItsWay();

    float m_fSceneTime = 0;
    const void* m_pLastLayer = nullptr;
    std::chrono::steady_clock::time_point m_chosenAt;
    bool m_bTransportSeen = false;
    bool m_bChosen = false;
    bool m_bLeftMenu = false;
    bool m_bMatchAnnounced = false;
    bool m_bMatchDecided = false;
    float m_fDecidedTime = 0;
    int m_nLeftScore = 0;
    int m_nRightScore = 0;
    bool m_bDone = false;
};
