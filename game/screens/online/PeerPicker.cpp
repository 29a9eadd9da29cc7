#include "game/screens/online/PeerPicker.h"

#include <algorithm>
#include <random>

#include "engine/GXDirector.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/shell/HC.h"
#include "game/shell/KZUtils.h"

namespace {

const char kDefaultSessionID[] = "L_MAIN_BRV_TAVORI_BTSS";
constexpr float kProbeInterval = 1.0f;
constexpr float kForgetAfter = 3.0f;
// A game that did not answer a call is not listed again for this long.
constexpr float kPassOverSeconds = 10.0f;
// Datagrams read in one frame at most, so a flood cannot hold the game up.
constexpr int kDatagramsPerFrame = 32;
const float kRowTop = 232;
const float kRowStep = 56;

}  // namespace

uint16_t PeerPicker::s_nLanPort = NetLink::kGamePort;
std::string PeerPicker::s_sBroadcast = "255.255.255.255";
bool PeerPicker::s_bAutoPick = false;

PeerPicker* PeerPicker::create()
{
    auto* picker = new PeerPicker();
    if (!picker->init()) {
        picker->release();
        return nullptr;
    }
    picker->autorelease();
    return picker;
}

PeerPicker::~PeerPicker()
{
    StopSearch();
}

bool PeerPicker::init()
{
    if (!NetPopup::init()) {
        return false;
    }
    InitPanel(LocalizedText("online", "nearbyTitle").c_str());
    const gx::GXSize panel = getPanel()->getContentSize();
    for (int i = 0; i < kMaxListed; ++i) {
        const float y = kRowTop - kRowStep * static_cast<float>(i);
        m_pRowLabels[i] = AddText("", 28, gx::GXPoint(60, y), panel.width - 240);
        m_pRows[i] = AddButton(kButtonOk, nullptr, gx::GXPoint(panel.width - 110, y),
                               static_cast<gx::GXMenuHandler>(&PeerPicker::RowPressed));
        m_pRows[i]->setScale(0.55f);
    }
    // Both numbers come from the system, not from the game's seeded chance:
    // two games started with one seed must still tell each other apart.
    std::random_device entropy;
    m_nInstance = entropy();
    Refresh();
    return true;
}

void PeerPicker::show()
{
    if (!getParent()) {
        gx::GXScene* scene = gx::GXDirector::sharedDirector()->getRunningScene();
        if (!scene) {
            gx::gxLog("PeerPicker: no screen to show on");
            return;
        }
        scene->addChild(this, 40);
    }
    StartSearch();
}

void PeerPicker::StartSearch()
{
    if (m_pSession) {
        return;
    }
    PeerSession* session =
        m_pDelegate ? m_pDelegate->peerPickerControllerSessionForConnectionType(this, kConnectionTypeNearby) : nullptr;
    if (!session) {
        session = PeerSession::create(kDefaultSessionID, "", PeerSession::kSessionModePeer);
    }
    m_pSession = session;
    m_pSession->retain();
    m_pSession->setDelegate(this);
    m_pSession->setAvailable(true);

    std::string error;
    m_bAnswering = m_socket.Open(s_nLanPort, &error);
    if (!m_bAnswering) {
        // Another game on this machine waits on the port: search only.
        gx::gxLog("PeerPicker: %s; searching only", error.c_str());
        if (!m_socket.Open(0, &error)) {
            gx::gxLog("PeerPicker: cannot search: %s", error.c_str());
        }
    }
    SetStatus(m_pSession->isAvailable() ? LocalizedText("online", "nearbyLooking")
                                        : LocalizedText("online", "nearbyNoNetwork"));
    m_fSinceProbe = kProbeInterval;
    scheduleUpdate();
}

void PeerPicker::StopSearch()
{
    unscheduleUpdate();
    m_socket.Close();
    m_bAnswering = false;
    if (m_pSession) {
        if (m_pSession->getDelegate() == this) {
            m_pSession->setDelegate(nullptr);
        }
        m_pSession->release();
        m_pSession = nullptr;
    }
}

void PeerPicker::dismiss()
{
    StopSearch();
    NetPopup::dismiss();
}

void PeerPicker::update(float dt)
{
    ReadDatagrams();
    m_fSinceProbe += dt;
    if (m_fSinceProbe >= kProbeInterval) {
        m_fSinceProbe = 0;
        SendProbe();
    }
    for (std::vector<Found>* games : {&m_found, &m_passedOver}) {
        for (Found& found : *games) {
            found.age += dt;
        }
    }
    m_passedOver.erase(std::remove_if(m_passedOver.begin(), m_passedOver.end(),
                                      [](const Found& f) { return f.age > kPassOverSeconds; }),
                       m_passedOver.end());
    if (m_bCalling && m_pSession && m_pSession->getConnectedPeerID().empty()) {
        m_fCallTime += dt;
        if (m_fCallTime >= kCallSeconds) {
            // Whatever answered the search may not be a game at all: the
            // next one is tried rather than this one waited out.
            gx::gxLog("PeerPicker: %s:%d did not answer in time", m_called.host.c_str(), m_called.port);
            m_pSession->disconnectFromAllPeers();
            CallFailed();
        }
    }
    const size_t before = m_found.size();
    m_found.erase(std::remove_if(m_found.begin(), m_found.end(), [](const Found& f) { return f.age > kForgetAfter; }),
                  m_found.end());
    if (m_found.size() != before) {
        Refresh();
    }
    if (s_bAutoPick && !m_bCalling && !m_found.empty()) {
        pick(0);
    }
}

void PeerPicker::SendProbe()
{
    if (!m_socket.isOpen() || !m_pSession) {
        return;
    }
    // A fresh number each time, from the system: a stranger must see the
    // probe to answer it.
    std::random_device entropy;
    m_nonces[1] = m_nonces[0];
    do {
        m_nonces[0] = static_cast<uint64_t>(entropy()) << 32 | entropy();
    } while (m_nonces[0] == 0);
    const std::vector<uint8_t> probe = LanProbe::EncodeProbe(m_pSession->getSessionID(), m_nInstance, m_nonces[0]);
    m_socket.SendTo(s_sBroadcast, s_nLanPort, probe.data(), static_cast<int>(probe.size()));
}

void PeerPicker::ReadDatagrams()
{
    uint8_t buffer[LanProbe::kMaxLength];
    for (int i = 0; i < kDatagramsPerFrame && m_socket.isOpen(); ++i) {
        std::string host;
        uint16_t port = 0;
        const int length = m_socket.Receive(buffer, sizeof(buffer), &host, &port);
        if (length == 0) {
            return;
        }
        // A datagram too long for the search, or an error report, is passed over.
        if (length > 0) {
            HandleDatagram(buffer, length, host, port);
        }
    }
}

void PeerPicker::HandleDatagram(const uint8_t* bytes, int length, const std::string& host, uint16_t port)
{
    if (!m_pSession) {
        return;
    }
    const std::string& sessionID = m_pSession->getSessionID();
    uint32_t instance = 0;
    uint64_t nonce = 0;
    if (LanProbe::DecodeProbe(sessionID, bytes, length, &instance, &nonce)) {
        const bool free = m_pSession->isAvailable() && m_pSession->getConnectedPeerID().empty() && !m_bCalling;
        if (m_bAnswering && free && instance != m_nInstance) {
            LanProbe::Answer answer;
            answer.instance = m_nInstance;
            answer.nonce = nonce;
            answer.port = m_pSession->getPort();
            answer.name = m_pSession->getDisplayName();
            const std::vector<uint8_t> reply = LanProbe::EncodeAnswer(sessionID, answer);
            m_socket.SendTo(host, port, reply.data(), static_cast<int>(reply.size()));
        }
        return;
    }
    LanProbe::Answer answer;
    if (!LanProbe::DecodeAnswer(sessionID, bytes, length, &answer) || answer.instance == m_nInstance ||
        !IsReply(answer, host, port)) {
        return;
    }
    // Answers come from the games' port, which one game of a machine holds:
    // whatever else comes from that machine is the same game, or something
    // that only pretends to be games, under ever new numbers and ports. So
    // a machine is one row, and one whose call failed is passed over.
    if (std::any_of(m_passedOver.begin(), m_passedOver.end(), [&](const Found& f) { return f.host == host; })) {
        return;
    }
    for (Found& found : m_found) {
        if (found.host == host) {
            found = {answer.instance, host, answer.port, answer.name, 0};
            return;
        }
    }
    if (static_cast<int>(m_found.size()) < kMaxListed) {
        m_found.push_back({answer.instance, host, answer.port, answer.name, 0});
        Refresh();
    }
}

bool PeerPicker::IsReply(const LanProbe::Answer& answer, const std::string& host, uint16_t port) const
{
    if (answer.nonce == 0 || (answer.nonce != m_nonces[0] && answer.nonce != m_nonces[1])) {
        return false;
    }
    // Games answer from the port they wait on; a probe sent to one address
    // is answered from there, a broadcast one from anywhere on the network.
    const std::string& target = s_sBroadcast;
    const bool broadcast = target.size() >= 4 && target.compare(target.size() - 4, 4, ".255") == 0;
    return port == s_nLanPort && (broadcast || host == target);
}

void PeerPicker::CallFailed()
{
    m_bCalling = false;
    m_found.erase(
        std::remove_if(m_found.begin(), m_found.end(), [&](const Found& f) { return f.host == m_called.host; }),
        m_found.end());
    m_called.age = 0;
    m_passedOver.push_back(m_called);
    Refresh();
    SetStatus(LocalizedText("online", "nearbyNoAnswer"));
}

void PeerPicker::Refresh()
{
    for (int i = 0; i < kMaxListed; ++i) {
        const bool listed = i < static_cast<int>(m_found.size());
        std::string text;
        if (listed) {
            const Found& found = m_found[static_cast<size_t>(i)];
            text = found.name.empty() ? LocalizedText("online", "nearbyGameAt", found.host) : found.name;
        }
        m_pRowLabels[i]->setString(text.c_str());
        m_pRows[i]->setVisible(listed && !m_bCalling);
        m_pRows[i]->setEnabled(listed && !m_bCalling);
    }
    if (!m_bCalling && m_pSession && m_pSession->isAvailable()) {
        SetStatus(m_found.empty() ? LocalizedText("online", "nearbyLooking") : LocalizedText("online", "nearbyTap"));
    }
}

void PeerPicker::RowPressed(gx::GXObject* sender)
{
    for (int i = 0; i < kMaxListed; ++i) {
        if (sender == m_pRows[i]) {
            HC::PlaySound("ButtonSub.mp3");
            pick(i);
        }
    }
}

void PeerPicker::pick(int index)
{
    if (m_bCalling || !m_pSession || index < 0 || index >= static_cast<int>(m_found.size())) {
        return;
    }
    const Found found = m_found[static_cast<size_t>(index)];
    std::string error;
    m_bCalling = true;
    m_called = found;
    m_fCallTime = 0;
    if (!m_pSession->connectToPeer(found.host, found.port, &error)) {
        m_bCalling = false;
        SetStatus(LocalizedText("online", "nearbyCannot", error));
        return;
    }
    Refresh();
    SetStatus(LocalizedText("online", "nearbyCalling", found.name.empty() ? found.host : found.name));
}

void PeerPicker::sessionPeerDidChangeState(PeerSession* session, const std::string& peerID, int state)
{
    if (state == PeerSession::kPeerStateConnected) {
        SetStatus(LocalizedText("online", "nearbyConnected"));
        // The delegate takes the session over, and usually dismisses us.
        retain();
        if (m_pDelegate) {
            m_pDelegate->peerPickerControllerDidConnectPeer(this, peerID, session);
        }
        release();
    } else if (state == PeerSession::kPeerStateDisconnected && m_bCalling) {
        CallFailed();
    }
}

void PeerPicker::Cancelled()
{
    if (m_pDelegate) {
        m_pDelegate->peerPickerControllerDidCancel(this);
    } else {
        dismiss();
    }
}
