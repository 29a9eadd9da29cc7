/*
 * Builds the shared modal pop-up. init sets up touch and keypad handling, and InitPanel lays out
 * the dimmer, the panel, the title, the menu with its cancel button and the status label.
 * InitPanel must run before AddText, AddButton or AddField, which add to the panel and menu it
 * makes. A touch on the layer decides which text field holds the keyboard, while a FieldFilter
 * owned in m_filters vets each field's input and shrinks its text to fit. Cancel, by its button or
 * the back key, ends in the subclass's Cancelled.
 */
#include "game/screens/online/NetPopup.h"

#include "engine/GXDirector.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXLayerColor.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/text_input_node/GXTextFieldTTF.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/HC.h"
#include "game/shell/KZUtils.h"

namespace {

// The panel's browns, as the message box has them, and white on the band.
const gx::_gxColor3B kTextBrown{89, 51, 29};
const gx::_gxColor3B kTitleWhite{255, 255, 255};
// The menu gets one less than this, so its buttons come before the layer, which claims the touches
// they leave.
const int kTouchPriority = -129;

// Rows follow the Button enum, so kind indexes them directly: column 0 is the normal image and
// column 1 the selected one.
const char* const kButtonImages[][2] = {
    {"pu_ok_bn.png", "pu_ok_bns.png"},
    {"pu_can_bn.png", "pu_can_bns.png"},
    {"pu_con_bn.png", "pu_con_bns.png"},
};

}  // namespace

// Keeps a field to the characters and the length it takes.
class NetPopup::FieldFilter final : public gx::GXTextFieldDelegate {
public:
    // width is the inside of the field's box less its padding, the most the text may cover.
    FieldFilter(std::string allowed, int maxLength, float width)
        : m_sAllowed(std::move(allowed)), m_nMaxLength(maxLength), m_fWidth(width)
    {
    }
    // The field keeps to one line inside its box: a longer text is drawn
    // smaller rather than broken where a line would end.
    bool vetoDraw(gx::GXTextFieldTTF* sender) override
    {
        Fit(sender);
        return false;
    }
    void Fit(gx::GXTextFieldTTF* field) const
    {
        const float width = field->getContentSize().width;
        // Example: a box 110 wide gives m_fWidth 94; a text 188 wide is drawn at 0.5, and one 60
        // wide at 1.0.
        field->setScale(width > m_fWidth ? m_fWidth / width : 1.0f);
    }
    // Returning true refuses the insert.
    bool vetoInsertText(gx::GXTextFieldTTF* sender, const char* text, int length) override
    {
        // Return closes the keyboard; the field takes it as a way out.
        if (length == 1 && text[0] == '\n') {
            return false;
        }
        // An insert that would pass the limit is refused whole, not cut: with a limit of 5, "4000"
        // plus "12" is 6 and is refused.
        if (static_cast<int>(std::string(sender->getString()).size()) + length > m_nMaxLength) {
            return true;
        }
        for (int i = 0; i < length; ++i) {
            // One character outside the allowed set refuses the whole insert.
            if (m_sAllowed.find(text[i]) == std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    std::string m_sAllowed;
    int m_nMaxLength;
    float m_fWidth;
};

NetPopup::NetPopup() = default;

NetPopup::~NetPopup()
{
    // m_filters is destroyed after this body runs, so each field is unhooked from its filter
    // first.
    for (gx::GXTextFieldTTF* field : m_fields) {
        field->setDelegate(nullptr);
    }
}

bool NetPopup::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    // registerWithTouchDispatcher reads getTouchPriority, so the priority is set before touches
    // are enabled.
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    // Escape, like the close button, cancels: the screen under the pop-up
    // does not see it.
    setKeypadEnabled(true);
    return true;
}

void NetPopup::InitPanel(const char* title)
{
    AddDimmer(this, 150);
    const gx::GXSize size = getContentSize();
    // Everything added later is placed in the panel's coordinates, from its bottom-left corner.
    m_pPanel = SpriteOrEmpty("pu_bar.png");
    m_pPanel->setPosition(gx::GXPoint(size.width / 2, size.height / 2));
    addChild(m_pPanel, 1);
    const gx::GXSize panel = m_pPanel->getContentSize();

    gx::GXLabelTTF* titleLabel =
        gx::GXLabelTTF::create(title, GetFontName()->getCString(), 34, gx::GXSize(panel.width - 80, 60), 1, 1);
    titleLabel->setColor(kTitleWhite);
    // The blue band is the panel's top 72 points.
    titleLabel->setPosition(gx::GXPoint(panel.width / 2, panel.height - 40));
    m_pPanel->addChild(titleLabel, 2);

    m_pMenu = gx::GXMenu::create(nullptr);
    m_pMenu->setPosition(gx::GXPoint(0, 0));
    m_pMenu->setTouchPriority(kTouchPriority - 1);
    m_pPanel->addChild(m_pMenu, 3);
    // The cancel button has no word and sits centred on the panel's bottom edge.
    m_pCancelItem = AddButton(kButtonCancel, nullptr, gx::GXPoint(panel.width / 2, 0),
                              static_cast<gx::GXMenuHandler>(&NetPopup::CancelPressed));
    m_pStatusLabel = AddText("", 24, gx::GXPoint(50, 78), panel.width - 100);
}

void NetPopup::SetStatus(const std::string& text)
{
    // Kept even before InitPanel makes the label, so getStatus always has the last text.
    m_sStatus = text;
    if (m_pStatusLabel) {
        m_pStatusLabel->setString(text.c_str());
    }
}

gx::GXLabelTTF* NetPopup::AddText(const std::string& text, float size, const gx::GXPoint& position, float width)
{
    gx::GXLabelTTF* label =
        gx::GXLabelTTF::create(text.c_str(), GetFontName()->getCString(), size, gx::GXSize(width, size * 1.6f), 0, 1);
    label->setColor(kTextBrown);
    label->setAnchorPoint(gx::GXPoint(0, 0.5f));
    label->setPosition(position);
    m_pPanel->addChild(label, 2);
    return label;
}

gx::GXMenuItemSprite* NetPopup::AddButton(Button kind, const char* word, const gx::GXPoint& position,
                                          gx::GXMenuHandler selector)
{
    gx::GXMenuItemSprite* item = gx::GXMenuItemSprite::create(SpriteOrEmpty(kButtonImages[kind][0]),
                                                              SpriteOrEmpty(kButtonImages[kind][1]), this, selector);
    item->setPosition(position);
    m_pMenu->addChild(item);
    // Only a button with a word is scaled to 0.8; its label is the item's child and scales with
    // it, while the cancel button keeps full size.
    if (word) {
        // The word sits under the pill, whose icon keeps its middle.
        const gx::GXSize pill = item->getContentSize();
        item->setScale(0.8f);
        gx::GXLabelTTF* label =
            gx::GXLabelTTF::create(word, GetFontName()->getCString(), 30, gx::GXSize(pill.width, 40), 1, 1);
        label->setPosition(gx::GXPoint(pill.width / 2, -22));
        label->setColor(kTextBrown);
        item->addChild(label, 1);
    }
    return item;
}

gx::GXTextFieldTTF* NetPopup::AddField(const std::string& text, const gx::GXRect& box, const std::string& allowed,
                                       int maxLength)
{
    // The border is 3 points wider on each side, with the white box inside it at (3, 3) and the
    // field inside that. gxTouchBegan hit-tests the white box, and MatchmakerPopup hides the
    // border. Example: box (236, 208, 110, 48) gives a 116 by 54 border at (233, 205).
    auto* border = new gx::GXLayerColor();
    border->initWithColor(gx::_gxColor4B{45, 35, 70, 255}, box.size.width + 6, box.size.height + 6);
    border->autorelease();
    border->setPosition(gx::GXPoint(box.origin.x - 3, box.origin.y - 3));
    m_pPanel->addChild(border, 2);
    auto* inside = new gx::GXLayerColor();
    inside->initWithColor(gx::_gxColor4B{255, 255, 255, 255}, box.size.width, box.size.height);
    inside->autorelease();
    inside->setPosition(gx::GXPoint(3, 3));
    border->addChild(inside);

    gx::GXTextFieldTTF* field = gx::GXTextFieldTTF::create(text.c_str(), GetFontName()->getCString(), 26);
    field->setString(text.c_str());
    field->setColor(kTextBrown);
    field->setAnchorPoint(gx::GXPoint(0, 0.5f));
    field->setPosition(gx::GXPoint(8, box.size.height / 2));
    inside->addChild(field);
    // The filter is owned here; the field only points at it. Fit runs now so the first text fits
    // before the first draw.
    m_filters.push_back(std::make_unique<FieldFilter>(allowed, maxLength, box.size.width - 16));
    field->setDelegate(m_filters.back().get());
    m_filters.back()->Fit(field);
    m_fields.push_back(field);
    return field;
}

void NetPopup::onTransitionInFinished()
{
    gx::GXLayer::onTransitionInFinished();
    // The panel starts at half size and bounces to 1.1, 0.9 and 1.0, 0.1 seconds a step and 0.3
    // seconds in all.
    MakeInitialPos();
    if (m_pPanel) {
        m_pPanel->setScale(0.5f);
        m_pPanel->runAction(gx::GXSequence::create(gx::GXScaleTo::create(0.1f, 1.1f), gx::GXScaleTo::create(0.1f, 0.9f),
                                                   gx::GXScaleTo::create(0.1f, 1.0f), nullptr));
    }
}

void NetPopup::onStopRunning()
{
    // The keyboard is let go when the pop-up leaves the running scene, so no field keeps input
    // after that.
    for (gx::GXTextFieldTTF* field : m_fields) {
        field->detachFromInput();
    }
    gx::GXLayer::onStopRunning();
}

void NetPopup::MakeInitialPos()
{
    setPosition(PopupCoverPosition(this));
}

void NetPopup::registerWithTouchDispatcher()
{
    // Swallowing: the layer claims every touch it is offered, so the screen below gets none.
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

bool NetPopup::gxTouchBegan(gx::GXTouch* touch, gx::GXEvent*)
{
    // Each touch decides anew for every field: the one whose white box holds the point takes the
    // keyboard, and every other field lets go. A touch outside all the boxes closes the keyboard,
    // and the touch is still claimed.
    for (gx::GXTextFieldTTF* field : m_fields) {
        gx::GXNode* box = field->getParent();
        const gx::GXPoint local = box->convertToNodeSpace(touch->getLocation());
        const gx::GXSize size = box->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) {
            field->attachToInput();
        } else {
            field->detachFromInput();
        }
    }
    return true;
}

void NetPopup::onKeyBack()
{
    // The back key takes the same path as the button, sound included.
    CancelPressed(m_pCancelItem);
}

void NetPopup::CancelPressed(gx::GXObject*)
{
    HC::PlaySound("ButtonSub.mp3");
    Cancelled();
}

void NetPopup::dismiss()
{
    if (getParent()) {
        removeFromParentAndCleanup(true);
    }
}
