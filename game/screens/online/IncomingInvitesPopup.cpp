/*
 * Lets the player join a room either by pressing one of up to kListed invitation buttons or by
 * typing a six-letter code. Both paths put the code in the text field and go through JoinPressed,
 * which validates it and asks the room client to look it up. Shown, ShowError and DismissShown
 * find the popup among the running scene's children by kTag, so the lookup's outcome reaches
 * whichever instance is up. Typed text is filtered in vetoInsertText, and an autoplay setting can
 * fill in a code and press Join from update.
 */
#include "game/screens/online/IncomingInvitesPopup.h"

#include <cctype>

#include "engine/GXDirector.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/menu_nodes/GXMenu.h"
#include "game/online/RoomClient.h"
#include "game/online/platform/MPManager.h"
#include "game/online/platform/RoomAutoplay.h"
#include "game/screens/online/RoomPopupLook.h"
#include "game/shell/HC.h"
#include "game/shell/KZUtils.h"

namespace {

// Casts a member function of this class to the menu handler type that MakeRoomButton takes.
gx::GXMenuHandler Handler(void (IncomingInvitesPopup::*method)(gx::GXObject*))
{
    return static_cast<gx::GXMenuHandler>(method);
}

}  // namespace

// Null when init fails; otherwise presented under kTag, which Shown searches for later.
IncomingInvitesPopup* IncomingInvitesPopup::Present(const std::vector<RoomInfo>& invitations)
{
    IncomingInvitesPopup* popup = create(invitations);
    if (popup) {
        PresentRoomPopup(popup, kTag);
    }
    return popup;
}

IncomingInvitesPopup* IncomingInvitesPopup::create(const std::vector<RoomInfo>& invitations)
{
    auto* popup = new IncomingInvitesPopup(invitations);
    // An init failure drops the creation reference with release rather than delete.
    if (!popup->init()) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

IncomingInvitesPopup* IncomingInvitesPopup::Shown()
{
    gx::GXScene* scene = gx::GXDirector::sharedDirector()->getRunningScene();
    // getChildByTag looks at the scene's direct children, and dynamic_cast gives null when some
    // other node holds kTag.
    return scene ? dynamic_cast<IncomingInvitesPopup*>(scene->getChildByTag(kTag)) : nullptr;
}

void IncomingInvitesPopup::ShowError(const std::string& error)
{
    if (IncomingInvitesPopup* popup = Shown()) {
        // With no popup up, the error is dropped.
        popup->m_pHintLabel->setString(error.c_str());
    }
}

void IncomingInvitesPopup::DismissShown()
{
    if (IncomingInvitesPopup* popup = Shown()) {
        popup->Dismiss();
    }
}

IncomingInvitesPopup::IncomingInvitesPopup(const std::vector<RoomInfo>& invitations) : m_invitations(invitations)
{
    // Invitations past kListed are cut off here, so the buttons built in init share their indices
    // with m_invitations.
    if (m_invitations.size() > static_cast<size_t>(kListed)) {
        m_invitations.resize(kListed);
    }
}

bool IncomingInvitesPopup::init()
{
    if (!RoomPopup::init()) {
        return false;
    }
    const gx::GXSize panel = m_pPanel->getContentSize();
    AddRoomLabel(m_pPanel, LocalizedText("online", "roomJoinTitle").c_str(), 40,
                 gx::GXPoint(panel.width / 2, kRoomTitleY), kRoomTitleColour);
    m_pHintLabel = AddRoomLabel(m_pPanel, LocalizedText("online", "roomEnterHint").c_str(), 26,
                                gx::GXPoint(panel.width / 2, kRoomTextY), kRoomTextColour);
    m_pCodeField = gx::GXTextFieldTTF::create("", GetFontName()->getCString(), 64);
    m_pCodeField->setPlaceHolder("ABCDEF");
    m_pCodeField->setPlaceHolderColor(gx::_gxColor3B{200, 170, 150});
    m_pCodeField->setColor(kRoomCodeColour);
    // Routes typed text through vetoInsertText and detach requests through vetoDetach.
    m_pCodeField->setDelegate(this);
    m_pCodeField->setPosition(gx::GXPoint(panel.width / 2, kRoomCodeY));
    m_pPanel->addChild(m_pCodeField, 14);

    m_pJoinItem =
        MakeRoomButton(LocalizedText("online", "roomJoin").c_str(), this, Handler(&IncomingInvitesPopup::JoinPressed));
    m_pCloseItem = MakeRoomButton(LocalizedText("online", "roomClose").c_str(), this,
                                  Handler(&IncomingInvitesPopup::ClosePressed));
    m_pMenu = gx::GXMenu::create(m_pJoinItem, m_pCloseItem, nullptr);
    m_pMenu->alignItemsHorizontallyWithPadding(16);
    m_pMenu->setPosition(gx::GXPoint(panel.width / 2, kRoomButtonsY));
    m_pMenu->setTouchPriority(kRoomTouchPriority - 1);
    m_pPanel->addChild(m_pMenu, 15);

    // Rooms the player already looked up, to go back to with one press,
    // in a row under the panel.
    gx::GXMenu* list = gx::GXMenu::create(nullptr);
    // One button per kept invitation, labelled with the creator's name and the code in brackets,
    // pushed in the same order as m_invitations.
    for (const RoomInfo& room : m_invitations) {
        const std::string text = room.creatorName + " (" + room.code + ")";
        gx::GXMenuItemSprite* item =
            MakeRoomButton(text.c_str(), this, Handler(&IncomingInvitesPopup::InvitationPressed));
        list->addChild(item);
        m_invitationItems.push_back(item);
    }
    list->alignItemsHorizontallyWithPadding(16);
    // A y of -50 puts the row below the panel's bottom edge.
    list->setPosition(gx::GXPoint(panel.width / 2, -50));
    list->setTouchPriority(kRoomTouchPriority - 1);
    m_pPanel->addChild(list, 15);
    return true;
}

void IncomingInvitesPopup::onStartRunning()
{
    RoomPopup::onStartRunning();
    // The field takes keyboard input as soon as the popup starts running.
    m_pCodeField->attachToInput();
}

// The code field lets go of the keys only once the pop-up has stopped running.
void IncomingInvitesPopup::onStopRunning()
{
    RoomPopup::onStopRunning();
    m_pCodeField->detachFromInput();
}

void IncomingInvitesPopup::update(float)
{
    const RoomAutoplay& autoplay = RoomAutoplay::shared();
    // m_bAutoplayed is set only once the autoplay kind is kCode, so the check repeats every frame
    // until then and fires at most once.
    if (m_bAutoplayed || autoplay.kind != RoomAutoplay::kCode) {
        return;
    }
    m_bAutoplayed = true;
    setCode(autoplay.code);
    // Goes through the same validation and lookup as a real press.
    JoinPressed(m_pJoinItem);
}

bool IncomingInvitesPopup::vetoInsertText(gx::GXTextFieldTTF* sender, const char* text, int length)
{
    // Anything but a single letter per insert is refused, so digits and multi-character input
    // never get in.
    if (length != 1 || !std::isalpha(static_cast<unsigned char>(text[0]))) {
        return true;
    }
    // Input stops at RoomMessage::kCodeLength characters.
    if (sender->getCharCount() >= static_cast<int>(RoomMessage::kCodeLength)) {
        return true;
    }
    // The field shows what is typed; capitals are put in its place.
    const char capital[2] = {static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))), '\0'};
    // Returning true vetoes the field's own insertion, and the capital is appended by setString
    // instead: typing q after "AB" leaves "ABQ".
    sender->setString((std::string(sender->getString()) + capital).c_str());
    return true;
}

bool IncomingInvitesPopup::vetoDetach(gx::GXTextFieldTTF*)
{
    // A detach is refused for as long as the popup is running.
    return isRunning();
}

std::string IncomingInvitesPopup::getCode() const
{
    // The text is upper-cased again because setCode can store small letters.
    std::string code = m_pCodeField->getString();
    for (char& c : code) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return code;
}

void IncomingInvitesPopup::setCode(const std::string& code)
{
    m_pCodeField->setString(code.c_str());
}

const char* IncomingInvitesPopup::getHint() const
{
    return m_pHintLabel->getString();
}

gx::GXMenuItemSprite* IncomingInvitesPopup::getInvitationItem(int index) const
{
    // Null for an index outside the kept invitations, e.g. 3 when three are listed.
    return index >= 0 && index < static_cast<int>(m_invitationItems.size()) ? m_invitationItems[index] : nullptr;
}

void IncomingInvitesPopup::InvitationPressed(gx::GXObject* sender)
{
    for (size_t i = 0; i < m_invitationItems.size(); ++i) {
        // The item's position in m_invitationItems picks the invitation at the same index.
        if (m_invitationItems[i] == sender) {
            setCode(m_invitations[i].code);
            JoinPressed(m_pJoinItem);
        }
    }
}

void IncomingInvitesPopup::JoinPressed(gx::GXObject*)
{
    // A press after Dismiss has begun is ignored.
    if (m_bClosing) {
        return;
    }
    HC::PlaySound("ButtonSub.mp3");
    const std::string code = getCode();
    // An invalid code only changes the hint, and nothing is sent.
    if (!RoomMessage::IsValidCode(code)) {
        m_pHintLabel->setString(LocalizedText("online", "roomCodeHint").c_str());
        return;
    }
    m_pHintLabel->setString(LocalizedText("online", "roomLooking").c_str());
    // The outcome comes back later, through ShowError or DismissShown.
    MPManager::sharedInstance()->getClient()->lookUpCode(code);
}

void IncomingInvitesPopup::ClosePressed(gx::GXObject*)
{
    // Ignored once closing, so a second press cannot dismiss or report twice.
    if (m_bClosing) {
        return;
    }
    HC::PlaySound("ButtonSub.mp3");
    Dismiss();
    MPManager::sharedInstance()->getClient()->reportLauncherDisappeared();
}
