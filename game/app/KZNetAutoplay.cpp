#include "game/app/KZNetAutoplay.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/foundation/GXArray.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionScene.h"
#include "engine/platform/GXCommon.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/KZLeaderBoard.h"
#include "game/online/KZTransport.h"
#include "game/online/MatchInvite.h"
#include "game/online/RoomClient.h"
#include "game/online/platform/GameCenterManager.h"
#include "game/online/platform/KZLeaderBoard.h"
#include "game/online/platform/LobbyViewController.h"
#include "game/online/platform/RoomAutoplay.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/KZSelectLayer.h"
#include "game/screens/MultiplayerMode.h"
#include "game/screens/TopMessage.h"
#include "game/screens/online/MatchmakerPopup.h"
#include "game/screens/online/PeerPicker.h"
#include "game/shell/KZGameInfo.h"

namespace {

// The main menu's mode for a game against another desktop.
constexpr int kModeMultiplayer = 2;
// A player looks at a screen a moment before choosing on it.
constexpr float kMenuLookSeconds = 1.0f;
constexpr float kSelectionLookSeconds = 1.5f;

struct NetAutoplayState {
    bool enabled = false;
    KZNetChoice net;
    KZAutoplayChoice choice;
    KZNetAutoplay::Output output;
    KZNetAutoplay::Ended ended;
};

NetAutoplayState& state()
{
    static NetAutoplayState s_state;
    return s_state;
}

KZNetAutoplay* driver()
{
    static KZNetAutoplay* s_driver = new KZNetAutoplay();
    return s_driver;
}

void say(const std::string& line)
{
    if (state().output) {
        state().output(line);
    }
}

// The screen's layer of type T, once any transition to it is over.
template <class T>
T* runningLayer()
{
    gx::GXScene* scene = gx::GXDirector::sharedDirector()->getRunningScene();
    if (!scene || dynamic_cast<gx::GXTransitionScene*>(scene)) {
        return nullptr;
    }
    gx::GXArray* children = scene->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        if (T* layer = dynamic_cast<T*>(children->objectAtIndex(i))) {
            return layer;
        }
    }
    return nullptr;
}

bool joinsByInvitation()
{
    const KZNetChoice& net = state().net;
    return net.kind == KZNetChoice::kGameCenter && !net.joinHost.empty();
}

}  // namespace

bool KZNetAutoplay::ParseAddress(const std::string& text, std::string* host, int* port)
{
    MatchInvite invite;
    if (!MatchInvite::parse(text, &invite)) {
        return false;
    }
    *host = invite.host;
    *port = invite.port;
    return true;
}

void KZNetAutoplay::ApplyTransportOptions(const KZNetChoice& net)
{
    if (net.kind == KZNetChoice::kRoom) {
        RoomClient::SetServer(net.serverHost, static_cast<uint16_t>(net.serverPort));
    }
    if (net.lanPort != 0) {
        PeerPicker::SetLanPort(static_cast<uint16_t>(net.lanPort));
    }
    if (!net.lanBroadcast.empty()) {
        PeerPicker::SetBroadcastAddress(net.lanBroadcast);
    }
}

void KZNetAutoplay::Enable(const KZNetChoice& net, const KZAutoplayChoice& choice, Output output, Ended ended)
{
    state() = NetAutoplayState{true, net, choice, std::move(output), std::move(ended)};
}

void KZNetAutoplay::Disable()
{
    gx::GXDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(driver());
    TopMessage::SetShowObserver(nullptr);
    MultiplayerMode::SetAutoplayButton(-1);
    RoomAutoplay::shared() = RoomAutoplay();
    MatchmakerPopup::ClearAutoplayChoice();
    PeerPicker::SetAutoPick(false);
    state() = NetAutoplayState{};
}

bool KZNetAutoplay::IsEnabled()
{
    return state().enabled;
}

gx::GXScene* KZNetAutoplay::StartScene()
{
    KZNetAutoplay* self = driver();
    self->Reset();
    TopMessage::SetShowObserver([](int number) { say("top message " + std::to_string(number)); });
    gx::GXDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(self, 0, false);
    if (state().net.kind == KZNetChoice::kRoom) {
        RoomAutoplay& room = RoomAutoplay::shared();
        room.kind = state().net.invite             ? RoomAutoplay::kInvite
                    : state().net.roomCode.empty() ? RoomAutoplay::kQuickMatch
                                                   : RoomAutoplay::kCode;
        room.code = state().net.roomCode;
        room.codeShown = [](const std::string& code) { say("room code: " + code); };
    }
    if (state().net.kind == KZNetChoice::kGameCenter && state().net.hostPort != 0) {
        MatchmakerPopup::Choice host;
        host.host = true;
        host.port = static_cast<uint16_t>(state().net.hostPort);
        MatchmakerPopup::SetAutoplayChoice(host);
    }
    PeerPicker::SetAutoPick(state().net.kind == KZNetChoice::kPeer);
    if (joinsByInvitation()) {
        // Accepted before the player has signed in: it waits for the handler.
        MatchInvite::accept(MatchInvite{state().net.joinHost, state().net.joinPort});
    }
    return KZMainLayer::scene();
}

void KZNetAutoplay::Reset()
{
    m_fSceneTime = 0;
    m_pLastLayer = nullptr;
    m_bTransportSeen = false;
    m_bChosen = false;
    m_bLeftMenu = false;
    m_bMatchAnnounced = false;
    m_bMatchDecided = false;
    m_fDecidedTime = 0;
    m_nLeftScore = 0;
    m_nRightScore = 0;
    m_bDone = false;
}

void KZNetAutoplay::update(float dt)
{
    if (m_bDone) {
        return;
    }
    if (m_bMatchDecided) {
        m_fDecidedTime += dt;
        if (m_fDecidedTime >= kResultShownSeconds && !EndOnItsWay()) {
            ReportResult();
            return;
        }
    }
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    // The computer plays this side; set at every frame, so that the flag
    // holds wherever the run stands, whatever screen reset the session.
    if (gameInfo) {
        gameInfo->m_bAutoplay = true;
    }
    if (KZPlayLayer* match = g_currentPlayLayer) {
        OnMatch(match);
    }
    gx::GXObject* layer = nullptr;
    if (KZMainLayer* menu = runningLayer<KZMainLayer>()) {
        layer = menu;
        if (layer != m_pLastLayer) {
            m_fSceneTime = 0;
        }
        m_pLastLayer = layer;
        m_fSceneTime += dt;
        OnMainMenu(menu, dt);
    } else if (KZSelectLayer* selection = runningLayer<KZSelectLayer>()) {
        layer = selection;
        if (layer != m_pLastLayer) {
            m_fSceneTime = 0;
        }
        m_pLastLayer = layer;
        m_fSceneTime += dt;
        OnSelection(selection, dt);
    }
    WatchTransport();
}

void KZNetAutoplay::OnMainMenu(KZMainLayer* menu, float)
{
    if (m_bLeftMenu) {
        if (m_bMatchDecided) {
            ReportResult();
        } else {
            Finish(3, "the network game ended without a result");
        }
        return;
    }
    if (!menu->isMenuShown()) {
        // The title's first touch.
        menu->gxTouchBegan(nullptr, nullptr);
        return;
    }
    if (!m_bChosen && m_fSceneTime >= kMenuLookSeconds) {
        ChooseTransport(menu);
    }
}

void KZNetAutoplay::ChooseTransport(KZMainLayer* menu)
{
    m_bChosen = true;
    m_chosenAt = std::chrono::steady_clock::now();
    if (joinsByInvitation()) {
        // The accepted invitation opens the matchmaker by itself.
        return;
    }
    int button = MultiplayerMode::kGameCenter;
    if (state().net.kind == KZNetChoice::kPeer) {
        button = MultiplayerMode::kBlueTooth;
    } else if (state().net.kind == KZNetChoice::kRoom) {
        button = MultiplayerMode::kGamesService;
    }
    MultiplayerMode::SetAutoplayButton(button);
    menu->StartMode(menu, kModeMultiplayer);
}

void KZNetAutoplay::WatchTransport()
{
    if (!m_bChosen || m_bLeftMenu || m_bDone) {
        return;
    }
    if (KZGameInfo::sharedInstance()->m_bNetJoined) {
        // The peer is there: the packets take the game on to the selection.
        return;
    }
    const float waited = std::chrono::duration<float>(std::chrono::steady_clock::now() - m_chosenAt).count();
    const KZNetChoice& net = state().net;
    const int networkType = KZLeaderBoard::sharedLeaderBoard()->networkType;
    if (net.kind == KZNetChoice::kGameCenter) {
        // The matchmaker gives the match up by putting the network type back.
        m_bTransportSeen = m_bTransportSeen || networkType != 0;
        if (m_bTransportSeen && networkType == 0) {
            Finish(3, "the direct match could not be made");
            return;
        }
    }
    if (net.kind == KZNetChoice::kRoom && !RoomClient::sharedClient()->isSignedIn()) {
        // A sign-in that was started and ended without the player signed in failed.
        const bool signingIn = LobbyViewController::sharedInstance()->currentlySigningIn;
        m_bTransportSeen = m_bTransportSeen || signingIn;
        if ((m_bTransportSeen && !signingIn) || waited >= kSignInWaitSeconds) {
            Finish(3,
                   "the room host at " + net.serverHost + ":" + std::to_string(net.serverPort) + " cannot be reached");
            return;
        }
    }
    const bool joins = joinsByInvitation() || (net.kind == KZNetChoice::kRoom && !net.invite);
    const float limit = joins ? kJoinWaitSeconds : kPeerWaitSeconds;
    if (waited >= limit) {
        char why[96];
        std::snprintf(why, sizeof why, "no peer came within %.0f s", static_cast<double>(limit));
        Finish(3, why);
    }
}

void KZNetAutoplay::OnSelection(KZSelectLayer* selection, float)
{
    m_bLeftMenu = true;
    if (selection->isStarted() || m_fSceneTime < kSelectionLookSeconds) {
        return;
    }
    // The character asked for is played whether or not this save owns it,
    // as the computer's own matches do.
    if (state().choice.character >= 0) {
        selection->ReadyWithCharacter(state().choice.character);
        return;
    }
    if (selection->getSelectedIndex() < 0) {
        selection->RandomButtonCallback(nullptr);
        return;
    }
    if (selection->isReadyEnabled()) {
        selection->buttonClick(selection->getReadyButton(), gx::ui::kTouchEventEnded);
    }
}

void KZNetAutoplay::OnMatch(KZPlayLayer* match)
{
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    if (gameInfo->m_nNetworkGame == 0 && !m_bMatchAnnounced) {
        return;
    }
    m_bLeftMenu = true;
    const bool left = gameInfo->m_nPosition == 1;
    if (!m_bMatchAnnounced) {
        m_bMatchAnnounced = true;
        say(std::string("network side: ") + (left ? "left" : "right"));
        // Who plays where, the same line on both games.
        const int own = gameInfo->m_aMonsterInfo[0].m_nCharIndex;
        const int peer = gameInfo->m_aMonsterInfo[1].m_nCharIndex;
        say("network fighters: left " + std::to_string(left ? own : peer) + " right " +
            std::to_string(left ? peer : own));
        // What carries the match's packets, as the bridge picked it.
        say(std::string("network transport: ") +
            IOS_TO_CPP::KZLeaderBoard::sharedInstance()->CurrentTransport()->Name());
        say("match started");
    }
    // The result stands once the match has ended, whatever the peer does next.
    if (match->isFinishStarted() && !m_bMatchDecided) {
        m_bMatchDecided = true;
        m_nLeftScore = gameInfo->m_nScore[left ? 0 : 1];
        m_nRightScore = gameInfo->m_nScore[left ? 1 : 0];
    }
}

bool KZNetAutoplay::EndOnItsWay()
{
    // The run's end closes the link at once: the peer, whose match ends with
    // this side's end packet, would lose its result with a packet not yet
    // through. The link gives a silent peer up in seconds, and then nothing
    // waits any more.
    return IOS_TO_CPP::KZLeaderBoard::sharedInstance()->CurrentTransport()->IsDelivering();
}

void KZNetAutoplay::ReportResult()
{
    say("network result: left " + std::to_string(m_nLeftScore) + " right " + std::to_string(m_nRightScore));
    Finish(0, "");
}

void KZNetAutoplay::QuietTransports()
{
    // The run ends after this frame: a peer that leaves meanwhile must not
    // start a new screen under the ending director.
    KZLeaderBoard* leaderBoard = KZLeaderBoard::sharedLeaderBoard();
    if (GameCenterManager::sharedInstance()->getMatch()) {
        leaderBoard->matchCanceled();
    }
    leaderBoard->invalidateSession(leaderBoard->gameSession);
    if (state().net.kind == KZNetChoice::kRoom) {
        RoomClient::sharedClient()->setRoomDelegate(nullptr);
    }
    // Nor does the ending application tell a peer it has left and go home itself.
    KZGameInfo::sharedInstance()->m_nNetworkGame = 0;
}

void KZNetAutoplay::Finish(int status, const std::string& why)
{
    if (m_bDone) {
        return;
    }
    m_bDone = true;
    QuietTransports();
    if (state().ended) {
        state().ended(status, why);
    }
}
