/*
 * Sets up a direct two-player match from a pop-up: the player, an autoplay choice or an accepted
 * invitation picks hosting on a port or joining an address. The typed text is parsed into a host
 * and port, a DirectMatch is made, and the pop-up retains it in m_pMatch and listens as its
 * delegate. The match leaves the pop-up in one of two ways: once the other player connects it is
 * handed to the pop-up's delegate, and on a failure or a cancel DropMatch detaches, disconnects
 * and releases it. Nothing starts until onTransitionInFinished plus one frame, and a second match
 * is ignored while one is pending.
 */
#include "game/screens/online/MatchmakerPopup.h"

#include <optional>

#include "engine/actions/GXActionInstant.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/text_input_node/GXTextFieldTTF.h"
#include "game/online/MatchInvite.h"
#include "game/online/NetLink.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/HC.h"
#include "game/shell/KZUtils.h"

namespace {

// A function-local static, so the choice outlives every pop-up; a pop-up made for a request reads
// it when its transition ends, and one made for an invitation ignores it.
std::optional<MatchmakerPopup::Choice>& AutoplayChoice()
{
    static std::optional<MatchmakerPopup::Choice> s_choice;
    return s_choice;
}

// The port field takes digits only, so the port's value is checked when hosting starts rather than
// while typing.
const char kDigits[] = "0123456789";

// The notices of a match that cannot be set up (the "gameplay" table's).
const char kNoticeHostFailed[] = "hostfailed";
const char kNoticeNoAddress[] = "joinnoaddress";
const char kNoticeNoAnswer[] = "joinnoanswer";
const char kNoticeRefused[] = "joinrefused";
// What an address may hold: a dotted number or a machine's name, and a port.
const char kAddressCharacters[] = "0123456789.:-abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

// The player counts are only stored, for their getters. If init fails, the new object's one
// reference is released and the caller gets null.
MatchmakerPopup* MatchmakerPopup::create(int minPlayers, int maxPlayers)
{
    auto* popup = new MatchmakerPopup(minPlayers, maxPlayers, false);
    if (!popup->initPopup()) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

MatchmakerPopup* MatchmakerPopup::create(const MatchInvite& invite)
{
    // An invitation is always a two-player join. Example: an invite port of 70000 becomes 0, so
    // StartInvited calls joinMatch(host, 0), which makes no match and reports the joinnoaddress
    // notice.
    auto* popup = new MatchmakerPopup(2, 2, true);
    popup->m_sInviteHost = invite.host;
    // A port out of range is kept as 0 and fails the join when it starts.
    popup->m_nInvitePort = invite.port >= 1 && invite.port <= 65535 ? static_cast<uint16_t>(invite.port) : 0;
    if (!popup->initPopup()) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

MatchmakerPopup::MatchmakerPopup(int minPlayers, int maxPlayers, bool invitation)
    : m_nMinPlayers(minPlayers), m_nMaxPlayers(maxPlayers), m_bInvitation(invitation)
{
}

MatchmakerPopup::~MatchmakerPopup()
{
    // A match still pending has its delegate cleared here, so it cannot call back into a pop-up
    // that is going away.
    DropMatch();
}

// A host row (port field and host button) sits above a join row (address field and join button),
// with the status line below both. The port field starts at the game's port and the address field
// at the loopback address on that port. For an invitation the rows are hidden at once, since the
// join starts by itself.
bool MatchmakerPopup::initPopup()
{
    if (!NetPopup::init()) {
        return false;
    }
    InitPanel(LocalizedText("online", "friendTitle").c_str());
    m_pHostLabel = AddText(LocalizedText("online", "friendHostLabel"), 26, gx::GXPoint(36, 232), 200);
    m_pPortField = AddField(std::to_string(NetLink::kGamePort), gx::GXRect(236, 208, 110, 48), kDigits, 5);
    m_pHostItem = AddButton(kButtonNext, LocalizedText("online", "friendHost").c_str(), gx::GXPoint(520, 240),
                            static_cast<gx::GXMenuHandler>(&MatchmakerPopup::HostPressed));
    m_pJoinLabel = AddText(LocalizedText("online", "friendJoinLabel"), 26, gx::GXPoint(36, 148), 200);
    m_pAddressField = AddField("127.0.0.1:" + std::to_string(NetLink::kGamePort), gx::GXRect(236, 124, 226, 48),
                               kAddressCharacters, 64);
    m_pJoinItem = AddButton(kButtonOk, LocalizedText("online", "friendJoin").c_str(), gx::GXPoint(520, 156),
                            static_cast<gx::GXMenuHandler>(&MatchmakerPopup::JoinPressed));
    // This scale replaces the 0.8 that AddButton gives a button with a word.
    for (gx::GXMenuItemSprite* item : {m_pHostItem, m_pJoinItem}) {
        item->setScale(0.6f);
    }
    if (m_bInvitation) {
        ShowChoices(false);
        SetStatus(LocalizedText("online", "friendJoining"));
    } else {
        SetStatus(LocalizedText("online", "friendChoose"));
    }
    return true;
}

void MatchmakerPopup::onTransitionInFinished()
{
    NetPopup::onTransitionInFinished();
    // A later transition-in does not start a second attempt.
    if (m_bStarted) {
        return;
    }
    m_bStarted = true;
    // Next frame: a delegate that hears of a failure at once must not take
    // the pop-up away while its parent is still adding it.
    if (m_bInvitation) {
        runAction(gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&MatchmakerPopup::StartInvited)));
    } else if (AutoplayChoice()) {
        runAction(gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&MatchmakerPopup::StartChosen)));
    }
}

void MatchmakerPopup::StartInvited()
{
    joinMatch(m_sInviteHost, m_nInvitePort);
}

void MatchmakerPopup::StartChosen()
{
    // The choice is read again when the call runs, since it may have been cleared in the frame
    // between; the copy keeps it fixed while the match starts.
    if (!AutoplayChoice()) {
        return;
    }
    const Choice choice = *AutoplayChoice();
    if (choice.host) {
        hostMatch(choice.port);
    } else {
        joinMatch(choice.address, choice.port);
    }
}

void MatchmakerPopup::SetAutoplayChoice(const Choice& choice)
{
    AutoplayChoice() = choice;
}

void MatchmakerPopup::ClearAutoplayChoice()
{
    AutoplayChoice().reset();
}

void MatchmakerPopup::HostPressed(gx::GXObject*)
{
    HC::PlaySound("ButtonSub.mp3");
    hostMatch();
}

void MatchmakerPopup::JoinPressed(gx::GXObject*)
{
    HC::PlaySound("ButtonSub.mp3");
    joinMatch();
}

void MatchmakerPopup::hostMatch()
{
    // The port is checked by parsing "host:<text>", so ParseHostPort's port rules apply; the dummy
    // host is thrown away. Example: "4000" becomes "host:4000" and port 4000.
    const std::string text = m_pPortField->getString();
    std::string host;
    uint16_t port = 0;
    if (!NetLink::ParseHostPort("host:" + text, &host, &port)) {
        SetStatus(LocalizedText("online", "friendBadPort"));
        return;
    }
    hostMatch(port);
}

void MatchmakerPopup::joinMatch()
{
    const std::string text = m_pAddressField->getString();
    std::string host = text;
    uint16_t port = NetLink::kGamePort;
    if (text.find(':') != std::string::npos && !NetLink::ParseHostPort(text, &host, &port)) {
        SetStatus(LocalizedText("online", "friendBadAddress", std::to_string(NetLink::kGamePort)));
        return;
    }
    if (host.empty()) {
        SetStatus(LocalizedText("online", "friendNoAddress"));
        return;
    }
    joinMatch(host, port);
}

void MatchmakerPopup::hostMatch(uint16_t port)
{
    // Only one match at a time: the buttons are hidden by now, but autoplay or a direct call can
    // still get here.
    if (m_pMatch) {
        return;
    }
    std::string error;
    // Port 0 never reaches DirectMatch::host; it fails here with its own log text. On success the
    // waiting text shows the port that getPort reports.
    DirectMatch* match = port != 0 ? DirectMatch::host(port, &error) : nullptr;
    if (!match) {
        Fail(port != 0 ? error : "no port to host on", kNoticeHostFailed, std::to_string(port));
        return;
    }
    Wait(match, LocalizedText("online", "friendWaiting", std::to_string(match->getPort())));
}

void MatchmakerPopup::joinMatch(const std::string& host, uint16_t port)
{
    if (m_pMatch) {
        return;
    }
    std::string error;
    DirectMatch* match = port != 0 && !host.empty() ? DirectMatch::join(host, port, &error) : nullptr;
    // Set before the failure check, so the notice and any later failure callback name this
    // address. Example: host "" on 4000 makes no join, m_sAddress is ":4000" and, with no error
    // text, the log reads "no address to join".
    m_sAddress = host + ":" + std::to_string(port);
    if (!match) {
        Fail(error.empty() ? "no address to join" : error, kNoticeNoAddress, m_sAddress);
        return;
    }
    Wait(match, LocalizedText("online", "friendCalling", m_sAddress));
}

void MatchmakerPopup::Wait(DirectMatch* match, const std::string& status)
{
    // Takes the pop-up's own reference, which DropMatch or the hand-over in
    // matchPlayerDidChangeState later gives up.
    m_pMatch = match;
    m_pMatch->retain();
    m_pMatch->setDelegate(this);
    ShowChoices(false);
    SetStatus(status);
}

void MatchmakerPopup::ShowChoices(bool shown)
{
    for (gx::GXMenuItemSprite* item : {m_pHostItem, m_pJoinItem}) {
        item->setVisible(shown);
        item->setEnabled(shown);
    }
    for (gx::GXTextFieldTTF* field : {m_pPortField, m_pAddressField}) {
        // The field's parent is the white box and that box's parent is the border layer AddField
        // made, so hiding the grandparent hides the whole box; the keyboard is let go first.
        field->detachFromInput();
        field->getParent()->getParent()->setVisible(shown);
    }
    m_pHostLabel->setVisible(shown);
    m_pJoinLabel->setVisible(shown);
}

void MatchmakerPopup::DropMatch()
{
    if (!m_pMatch) {
        return;
    }
    // The delegate is cleared before the disconnect, so nothing the disconnect reports reaches
    // this pop-up while it drops the match.
    m_pMatch->setDelegate(nullptr);
    m_pMatch->disconnect();
    m_pMatch->release();
    m_pMatch = nullptr;
}

void MatchmakerPopup::Fail(const std::string& error, const char* notice, const std::string& address)
{
    gx::gxLog("MatchmakerPopup: %s", error.c_str());
    DropMatch();
    // The status text is looked up under the notice key with "d" appended, in the "gameplay"
    // table.
    SetStatus(LocalizedText("gameplay", (std::string(notice) + "d").c_str(), address));
    // The delegate usually takes the pop-up away.
    retain();
    if (m_pDelegate) {
        m_pDelegate->matchmakerDidFailWithError(this, error);
    } else if (!m_bInvitation) {
        // With no delegate, a request pop-up shows its rows again so the player can retry; an
        // invitation pop-up keeps only the status and the cancel button.
        ShowChoices(true);
    }
    // Said over the screen the player is left on, in the game's language:
    // the pop-up that said it is usually gone by now.
    ShowNotice(notice, address);
    // Balances the retain above; if the delegate removed the pop-up, this may be its last
    // reference, so nothing may use the members after it.
    release();
}

void MatchmakerPopup::Cancelled()
{
    // The match is dropped first; with a delegate, the delegate decides whether the pop-up goes,
    // otherwise it takes itself off.
    DropMatch();
    if (m_pDelegate) {
        m_pDelegate->matchmakerWasCancelled(this);
    } else {
        dismiss();
    }
}

void MatchmakerPopup::matchPlayerDidChangeState(DirectMatch* match, const std::string&, int state)
{
    // Only the connected state of the match this pop-up holds counts; other states and other
    // matches are ignored, and failures arrive through the other callbacks.
    if (match != m_pMatch || state != DirectMatch::kPlayerStateConnected) {
        return;
    }
    SetStatus(LocalizedText("online", "friendHere"));
    // The pop-up's hold passes to the autorelease pool, so the match lives
    // until the delegate has retained it, even if the pop-up goes first.
    m_pMatch = nullptr;
    // With no pop-up delegate, the autorelease pool frees the match at the end of the frame unless
    // something else retained it.
    match->setDelegate(nullptr);
    match->autorelease();
    retain();
    if (m_pDelegate) {
        m_pDelegate->matchmakerDidFindMatch(this, match);
    }
    release();
}

void MatchmakerPopup::matchConnectionWithPlayerFailed(DirectMatch* match, const std::string&, const std::string& error)
{
    if (match == m_pMatch) {
        // wasAnswered picks the notice: a game that answered and then failed gives joinrefused,
        // and no answer at all gives joinnoanswer.
        Fail(error, match->wasAnswered() ? kNoticeRefused : kNoticeNoAnswer, m_sAddress);
    }
}

void MatchmakerPopup::matchDidFailWithError(DirectMatch* match, const std::string& error)
{
    if (match == m_pMatch) {
        // A failure of the match as a whole is always told as refused.
        Fail(error, kNoticeRefused, m_sAddress);
    }
}

// Data comes only after the greeting, and by then the match is the delegate's.
void MatchmakerPopup::matchDidReceiveData(DirectMatch*, const uint8_t*, int, const std::string&) {}
