/*
 * Builds a panel node for localized tutorial text. init sizes the node to its background image,
 * puts a centred white label on that image, and starts sliding in from above a 960 by 640 design
 * area. ShowText looks up the text, replaces the retained m_pText, slides the panel in with a
 * sound and queues a slide-out after the given seconds. Every move goes through slideTo, which
 * first stops running actions, so a newer move replaces an older one.
 */
#include "game/screens/TutorialMessage.h"

#include <string>

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/GXString.h"
#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/HC.h"
#include "game/shell/KZUtils.h"

namespace {

const char kPanelImage[] = "NW_Message.png";
const float kSlideSeconds = 0.2f;

}  // namespace

TutorialMessage* TutorialMessage::create()
{
    return gx::gxCreate<TutorialMessage>([](TutorialMessage* message) { return message->init(); });
}

TutorialMessage::~TutorialMessage()
{
    // m_pText was retained in init or ShowText, and this releases that hold.
    GX_SAFE_RELEASE(m_pText);
    if (m_pBackground) {
        m_pBackground->removeAllChildrenWithCleanup(true);
    }
    removeAllChildrenWithCleanup(true);
}

bool TutorialMessage::init()
{
    if (!gx::GXNode::init()) {
        return false;
    }
    m_obDesignSize = gx::GXSize(960, 640);
    // m_pText starts as a retained empty string, so getText has a string to return before the
    // first ShowText.
    m_pText = gx::GXString::create("");
    m_pText->retain();
    InitBackground();
    InitLabel();
    SlideIn();
    return true;
}

void TutorialMessage::InitBackground()
{
    m_pBackground = SpriteOrEmpty(kPanelImage);
    addChild(m_pBackground, 0);
    // The node takes the background's size, and the slide positions below are based on that
    // height.
    setContentSize(m_pBackground->getContentSize());
}

void TutorialMessage::InitLabel()
{
    const gx::GXSize size = getContentSize();
    // The wrapping box is 30 smaller than the panel in each direction, which leaves a 15-point
    // margin on every side.
    m_pLabel = gx::GXLabelTTF::create("", "Helvetica", 20, gx::GXSize(size.width - 30, size.height - 30), 1, 1);
    m_pLabel->setColor(gx::_gxColor3B{255, 255, 255});
    m_pLabel->setAnchorPoint(gx::GXPoint(0.5f, 0.5f));
    // The label sits 7 points above the panel's centre.
    m_pLabel->setPosition(gx::GXPoint(size.width / 2, size.height / 2 + 7));
    m_pBackground->addChild(m_pLabel, 2);
}

void TutorialMessage::MakeInitialPos()
{
    // Example: a 100-high panel gets y = 640 + 50 = 690, just fully above the top edge.
    setPosition(gx::GXPoint(m_obDesignSize.width / 2, m_obDesignSize.height + getContentSize().height / 2));
}

void TutorialMessage::slideTo(float y)
{
    stopAllActions();
    runAction(
        gx::GXEaseSineInOut::create(gx::GXMoveTo::create(kSlideSeconds, gx::GXPoint(m_obDesignSize.width / 2, y))));
}

void TutorialMessage::SlideIn()
{
    // With a 100-high panel the target y is 640 - 50 = 590, so the panel's top meets the top edge.
    slideTo(m_obDesignSize.height - getContentSize().height / 2);
}

void TutorialMessage::SlideOut()
{
    slideTo(m_obDesignSize.height + getContentSize().height / 2);
}

void TutorialMessage::ShowText(int number, float seconds)
{
    // This cancels the previous text's pending slide-out, so it cannot hide the new text early.
    stopAllActions();
    // Example: number 5 gives the key "ttmsg5d".
    const gx::GXString* key = gx::GXString::createWithFormat("%s%dd", "ttmsg", number);
    std::string text = GetLocalizedString("tutorial", key->getCString())->getCString();
    // "_RET_" markers in the table become line breaks in the label.
    ReplaceAll(text, "_RET_", "\n");
    GX_SAFE_RELEASE(m_pText);
    m_pText = gx::GXString::create(text);
    m_pText->retain();
    ApplyText();
    // The timed slide-out is queued only after ApplyText, because SlideIn inside ApplyText stops
    // all actions; queued earlier, it would be cancelled.
    runAction(gx::GXSequence::create(
        gx::GXDelayTime::create(seconds),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&TutorialMessage::SlideOut)), nullptr));
}

void TutorialMessage::ApplyText()
{
    HC::PlaySound("Event.mp3");
    SlideIn();
    m_pLabel->setString(m_pText->getCString());
}

const char* TutorialMessage::getText() const
{
    return m_pText->getCString();
}
