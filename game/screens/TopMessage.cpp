/*
 * Shows short texts in a banner node, one at a time, from a queue of GXString objects. ShowMessage
 * only appends texts and sets flags. CheckQueue runs every 0.2 s once MakeInitialPos has scheduled
 * it: it shows the first waiting text when the banner has a parent and the timer has run out.
 * update counts that timer down by the frame time. When the queue is empty, the banner slides out,
 * and OnSlideOutEnd may then return to the main menu. The observer and g_topMessage are shared by
 * the whole process.
 */
#include "game/screens/TopMessage.h"

#include <string>
#include <utility>

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUtils.h"

namespace {

const char kBannerImage[] = "NW_Message.png";
const float kProtocolVersion = 1.5f;
const float kShowSeconds = 2.0f;

// A function-local static, so the observer exists before its first use and is shared by every
// banner.
std::function<void(int)>& showObserver()
{
    static std::function<void(int)> s_observer;
    return s_observer;
}

}  // namespace

TopMessage* g_topMessage = nullptr;

TopMessage* TopMessage::create()
{
    return gx::gxCreate<TopMessage>([](TopMessage* message) { return message->init(); });
}

TopMessage::~TopMessage()
{
    // The global is cleared only when it points at this banner.
    if (g_topMessage == this) {
        g_topMessage = nullptr;
    }
    if (m_pQueue) {
        m_pQueue->removeAllObjects();
        m_pQueue->release();
    }
    unscheduleAllSelectors();
    unscheduleUpdate();
    if (m_pBackground) {
        m_pBackground->removeAllChildrenWithCleanup(true);
    }
    removeAllChildrenWithCleanup(true);
}

bool TopMessage::init()
{
    if (!gx::GXNode::init()) {
        return false;
    }
    // The slide positions are taken from this 960 by 640 design size, not from the parent's size.
    m_obDesignSize = gx::GXSize(960, 640);
    m_pQueue = new gx::GXArray();
    m_pQueue->init();
    InitBackground();
    const gx::GXSize size = getContentSize();
    // The label's box is 30 smaller than the banner in each direction; it is made after
    // InitBackground, so the size is the banner image's.
    m_pLabel = gx::GXLabelTTF::create("", "Helvetica", 20, gx::GXSize(size.width - 30, size.height - 30), 1, 1);
    m_pLabel->setColor(gx::_gxColor3B{255, 255, 255});
    m_pBackground->addChild(m_pLabel, 2);
    m_pLabel->setAnchorPoint(gx::GXPoint(0.5f, 0.5f));
    // Centred 7 above the banner's middle.
    m_pLabel->setPosition(gx::GXPoint(size.width / 2, size.height / 2 + 7));
    // Hidden until a screen places it and a text is due: a slide started
    // here would bring an empty banner onto the first screen.
    m_bShown = false;
    m_bLeaveOnHide = false;
    m_fTimer = 0;
    return true;
}

void TopMessage::InitBackground()
{
    m_pBackground = SpriteOrEmpty(kBannerImage);
    addChild(m_pBackground, 0);
    setContentSize(m_pBackground->getContentSize());
}

unsigned int TopMessage::queuedCount() const
{
    return m_pQueue->count();
}

void TopMessage::SetShowObserver(std::function<void(int number)> observer)
{
    showObserver() = std::move(observer);
}

void TopMessage::ShowMessage(int number)
{
    if (showObserver()) {
        showObserver()(number);
    }
    // These only set the flag that OnSlideOutEnd reads; 2 and 3 cancel the return to the menu that
    // 6 or 8 set.
    if (number == 2 || number == 3) {
        m_bLeaveOnHide = false;
    }
    if (number == 8 || number == 6) {
        gx::GXDirector::sharedDirector()->getScheduler()->setTimeScale(1.0f);
        m_bLeaveOnHide = true;
        // The friend has gone: nothing queued before says more, and a peer's
        // flood of messages must not hold the game on the frozen match.
        m_pQueue->removeAllObjects();
    }
    m_fTimer = 0;
    // The body text of the number, with each "_RET_" turned into a line break.
    std::string text = GameMessage(number, true)->getCString();
    ReplaceAll(text, "_RET_", "\n");
    if (number == 9) {
        const KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
        const float peer = gameInfo ? gameInfo->m_fPeerVersion : 0.0f;
        // With peer 1.4 the body gets " [ User : 1.5 Foe : 1.4]" appended; the peer version is 0.0
        // when there is no game info.
        text = gx::GXString::createWithFormat("%s [ User : %.1f Foe : %.1f]", text.c_str(), kProtocolVersion, peer)
                   ->getCString();
    }
    m_pQueue->addObject(gx::GXString::create(text));
}

void TopMessage::CheckQueue(float)
{
    // A positive timer means the current text is still showing, and no parent means no screen
    // holds the banner; in both cases the queue waits.
    if (!getParent() || m_fTimer > 0) {
        return;
    }
    if (m_pQueue->count() > 0) {
        HC::PlaySound("Event.mp3");
        // The timer is set to 2 s, so the checks 0.2 s apart skip until update has run it down. A
        // new text while the banner is down replaces the label and slides in again from where it
        // stands.
        SlideIn();
        m_fTimer = kShowSeconds;
        auto* text = static_cast<gx::GXString*>(m_pQueue->objectAtIndex(0));
        m_pLabel->setString(text->getCString());
        m_pQueue->removeObjectAtIndex(0);
    } else if (m_bShown) {
        SlideOut();
    }
}

void TopMessage::update(float dt)
{
    // Counting stops while detached, so a text's remaining time survives a change of screen and
    // MakeInitialPos can put it back in place as shown.
    if (getParent() && m_fTimer >= 0) {
        m_fTimer -= dt;
    }
}

void TopMessage::SlideIn()
{
    m_bShown = true;
    // Also cancels a slide-out in progress, and with it the OnSlideOutEnd it would have called.
    stopAllActions();
    runAction(gx::GXEaseSineInOut::create(gx::GXMoveTo::create(
        0.2f, gx::GXPoint(m_obDesignSize.width / 2, m_obDesignSize.height - getContentSize().height / 2))));
}

void TopMessage::SlideOut()
{
    m_bShown = false;
    stopAllActions();
    // Ends at the design height plus the banner's height, fully above the screen; SlideIn ends
    // with the banner's top flush with the top edge.
    runAction(gx::GXSequence::create(
        gx::GXEaseSineInOut::create(gx::GXMoveTo::create(
            0.2f, gx::GXPoint(m_obDesignSize.width / 2, m_obDesignSize.height + getContentSize().height))),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&TopMessage::OnSlideOutEnd)), nullptr));
}

void TopMessage::OnSlideOutEnd()
{
    if (!m_bLeaveOnHide) {
        return;
    }
    // Home once: the banner outlives the game that left, and the next
    // message it shows belongs to whatever the player does next.
    m_bLeaveOnHide = false;
    gx::GXDirector::sharedDirector()->getScheduler()->setTimeScale(1.0f);
    ReplaceSceneWithFade(KZMainLayer::scene());
}

void TopMessage::MakeInitialPos()
{
    // Everything is unscheduled first, so calling this again does not schedule the checks twice.
    unscheduleUpdate();
    unscheduleAllSelectors();
    schedule(static_cast<gx::GXScheduleSelector>(&TopMessage::CheckQueue), 0.2f);
    scheduleUpdate();
    // A positive timer means a text was mid-show on the previous screen, so the banner is placed
    // down at once instead of sliding in.
    if (m_fTimer > 0) {
        m_bShown = true;
        setPosition(gx::GXPoint(m_obDesignSize.width / 2, m_obDesignSize.height - getContentSize().height / 2));
    } else {
        m_bShown = false;
        m_fTimer = 0;
        setPosition(gx::GXPoint(m_obDesignSize.width / 2, m_obDesignSize.height + getContentSize().height));
    }
}
