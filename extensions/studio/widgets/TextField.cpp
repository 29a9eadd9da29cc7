/*
 * Implements a text-input widget around one UIGXTextField renderer, to which most settings are
 * handed. Keyboard activity arrives as four flags held by the renderer; update, scheduled once the
 * widget starts running, turns each raised flag into one listener event, clears it, and refits
 * after text changes. setText applies the maximum length and the password mask, and the setters
 * for those pass the current text through it again. Sizing either lets the widget take the drawn
 * text's size or gives the renderer the widget's size as its dimensions and stretches it to fit.
 */
#include "extensions/studio/widgets/TextField.h"

#include "engine/foundation/gxCreate.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/UIGXTextField.h"
#include "extensions/studio/widgets/WidgetImage.h"

namespace gx::ui {

namespace {

constexpr int kRendererZOrder = -1;

GXObject* createTextField()
{
    return TextField::create();
}

// Registers the name "TextField" with the object factory during static initialisation, so readers
// can build one by name.
const extension::ObjectFactory::TInfo s_textFieldRegistration("TextField", createTextField);

}  // namespace

TextField::TextField()
    : m_pTextFieldRenderer(nullptr),
      m_fTouchWidth(0.0f),
      m_fTouchHeight(0.0f),
      m_bUseTouchArea(false),
      m_pTextFieldEventListener(nullptr),
      m_pfnTextFieldEventSelector(nullptr)
{
}

TextField::~TextField() = default;

TextField* TextField::create()
{
    return gxCreate<TextField>([](TextField* field) { return field->init(); });
}

void TextField::update(float)
{
    // Flags are read in a fixed order (attach, detach, insert, delete) and each is cleared after
    // its event, so a flag raised several times between frames yields a single event.
    if (getAttachWithIME()) {
        sendAttachWithIMEEvent();
        setAttachWithIME(false);
    }
    if (getDetachWithIME()) {
        sendDetachWithIMEEvent();
        setDetachWithIME(false);
    }
    if (getInsertText()) {
        sendInsertTextEvent();
        setInsertText(false);
        // Typing changes the drawn size, so the renderer is refitted.
        textfieldRendererScaleChangedWithSize();
    }
    if (getDeleteBackward()) {
        sendDeleteBackwardEvent();
        setDeleteBackward(false);
        textfieldRendererScaleChangedWithSize();
    }
}

bool TextField::init()
{
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

void TextField::setAnchorPoint(const GXPoint& point)
{
    Widget::setAnchorPoint(point);
    // The renderer shares the widget's anchor, which hitTest also uses for the touch area.
    m_pTextFieldRenderer->setAnchorPoint(point);
}

const GXSize& TextField::getContentSize()
{
    return m_pTextFieldRenderer->getContentSize();
}

void TextField::onStartRunning()
{
    Widget::onStartRunning();
    // Without this scheduled update no listener event is ever sent.
    scheduleUpdate();
}

bool TextField::hitTest(const GXPoint& pt)
{
    if (!m_bUseTouchArea) {
        return Widget::hitTest(pt);
    }
    // Example: touch size 100 × 40 with anchor (0.5, 0.5) accepts local x from -50 to 50 and y
    // from -20 to 20, edges included; the widget's own size plays no part.
    const GXPoint local = convertToNodeSpace(pt);
    const float left = -m_fTouchWidth * m_obAnchorPoint.x;
    const float bottom = -m_fTouchHeight * m_obAnchorPoint.y;
    return local.x >= left && local.x <= left + m_fTouchWidth && local.y >= bottom &&
           local.y <= bottom + m_fTouchHeight;
}

bool TextField::onTouchBegan(GXTouch* touch, GXEvent* event)
{
    const bool claimed = Widget::onTouchBegan(touch, event);
    if (m_bHit) {
        // Only a touch the base marks as a hit opens the keyboard.
        m_pTextFieldRenderer->attachToInput();
    }
    return claimed;
}

GXNode* TextField::getRendererNode()
{
    return m_pTextFieldRenderer;
}

std::string TextField::getDescription() const
{
    return "TextField";
}

void TextField::onSizeChanged()
{
    Widget::onSizeChanged();
    textfieldRendererScaleChangedWithSize();
}

void TextField::initRenderer()
{
    m_pTextFieldRenderer = UIGXTextField::create("input words here", "Thonburi", 20);
    addRendererNode(m_pTextFieldRenderer, kRendererZOrder);
}

void TextField::updateRendererColor()
{
    applyColor(m_pTextFieldRenderer);
}

void TextField::updateRendererOpacity()
{
    applyOpacity(m_pTextFieldRenderer);
}

void TextField::updateRendererColorAndOpacity()
{
    applyColorAndOpacity(m_pTextFieldRenderer);
}

Widget* TextField::createEmptyCopy()
{
    return TextField::create();
}

void TextField::copyOwnProperties(Widget* model)
{
    // Anything that is not a TextField is ignored. The text is set before the maximum length and
    // password mode, whose setters pass it through setText again so it ends cut and masked as on
    // the model. The four flags come last, overwriting any flag the text setters raised, so
    // pending events carry over to the copy's next frame.
    auto* field = dynamic_cast<TextField*>(model);
    if (!field) {
        return;
    }
    UIGXTextField* renderer = field->m_pTextFieldRenderer;
    setText(renderer->getString());
    setPlaceHolder(renderer->getPlaceHolder());
    setFontSize(static_cast<int>(renderer->getFontSize()));
    setFontName(renderer->getFontName());
    setMaxLengthEnabled(renderer->isMaxLengthEnabled());
    setMaxLength(renderer->getMaxLength());
    setPasswordEnabled(renderer->isPasswordEnabled());
    // Taken from the model's stored copy of the style text.
    setPasswordStyleText(field->m_strPasswordStyleText.c_str());
    setAttachWithIME(renderer->getAttachWithIME());
    setDetachWithIME(renderer->getDetachWithIME());
    setInsertText(renderer->getInsertText());
    setDeleteBackward(renderer->getDeleteBackward());
}

void TextField::detachWithIME()
{
    m_pTextFieldRenderer->detachFromInput();
}

void TextField::setText(const std::string& text)
{
    std::string kept = text;
    if (m_pTextFieldRenderer->isMaxLengthEnabled()) {
        const int maxLength = m_pTextFieldRenderer->getMaxLength();
        // Length is counted in characters; prefixBytes gives the byte length of the first
        // maxLength characters, so the cut falls between characters. Example: maximum 4 on a
        // 6-character text keeps the first 4.
        if (UIGXTextField::characterCount(kept.c_str(), kept.size()) > maxLength) {
            kept.resize(UIGXTextField::prefixBytes(kept, maxLength));
        }
    }
    if (m_pTextFieldRenderer->isPasswordEnabled()) {
        // Through the insertion, which shows the mask: the listener hears an
        // insertion next frame.
        m_pTextFieldRenderer->setPasswordText(kept.c_str());
        m_pTextFieldRenderer->setString("");
        m_pTextFieldRenderer->insertText(kept.c_str(), static_cast<int>(kept.size()));
    } else {
        m_pTextFieldRenderer->setString(kept.c_str());
    }
    // Refit after either path, since the drawn text changed.
    textfieldRendererScaleChangedWithSize();
}

const char* TextField::getText()
{
    return m_pTextFieldRenderer->getString();
}

void TextField::setPlaceHolder(const std::string& placeHolder)
{
    m_pTextFieldRenderer->setPlaceHolder(placeHolder.c_str());
    // Placeholder, font size and font name all change the drawn size, so each setter refits.
    textfieldRendererScaleChangedWithSize();
}

void TextField::setFontSize(int size)
{
    m_pTextFieldRenderer->setFontSize(static_cast<float>(size));
    textfieldRendererScaleChangedWithSize();
}

void TextField::setFontName(const std::string& name)
{
    m_pTextFieldRenderer->setFontName(name.c_str());
    textfieldRendererScaleChangedWithSize();
}

void TextField::setTouchSize(const GXSize& size)
{
    // Read by hitTest only while the touch area is enabled.
    m_fTouchWidth = size.width;
    m_fTouchHeight = size.height;
}

void TextField::setMaxLengthEnabled(bool enabled)
{
    m_pTextFieldRenderer->setMaxLengthEnabled(enabled);
}

bool TextField::isMaxLengthEnabled()
{
    return m_pTextFieldRenderer->isMaxLengthEnabled();
}

void TextField::setMaxLength(int length)
{
    m_pTextFieldRenderer->setMaxLength(length);
    // Cuts the current text to the new length. getText's pointer becomes a std::string before
    // setText runs, so changing the renderer's string inside does not disturb the argument.
    setText(getText());
}

int TextField::getMaxLength()
{
    return m_pTextFieldRenderer->getMaxLength();
}

void TextField::setPasswordEnabled(bool enabled)
{
    m_pTextFieldRenderer->setPasswordEnabled(enabled);
    // Re-applies the text so it is masked or shown plainly to match.
    setText(getText());
}

bool TextField::isPasswordEnabled()
{
    return m_pTextFieldRenderer->isPasswordEnabled();
}

void TextField::setPasswordStyleText(const char* styleText)
{
    m_pTextFieldRenderer->setPasswordStyleText(styleText);
    // A null style is stored as empty; the text is re-applied so the new style shows.
    m_strPasswordStyleText = styleText ? styleText : "";
    setText(getText());
}

void TextField::setTextAreaSize(const GXSize& size)
{
    m_pTextFieldRenderer->setDimensions(size);
}

void TextField::setTextHorizontalAlignment(int alignment)
{
    m_pTextFieldRenderer->setHorizontalAlignment(alignment);
}

void TextField::setTextVerticalAlignment(int alignment)
{
    m_pTextFieldRenderer->setVerticalAlignment(alignment);
}

void TextField::setAttachWithIME(bool attach)
{
    // The four flag setters and getters work on state held by the renderer; update reads and
    // clears it each frame.
    m_pTextFieldRenderer->setAttachWithIME(attach);
}

bool TextField::getAttachWithIME()
{
    return m_pTextFieldRenderer->getAttachWithIME();
}

void TextField::setDetachWithIME(bool detach)
{
    m_pTextFieldRenderer->setDetachWithIME(detach);
}

bool TextField::getDetachWithIME()
{
    return m_pTextFieldRenderer->getDetachWithIME();
}

void TextField::setInsertText(bool insert)
{
    m_pTextFieldRenderer->setInsertText(insert);
}

bool TextField::getInsertText()
{
    return m_pTextFieldRenderer->getInsertText();
}

void TextField::setDeleteBackward(bool deleteBackward)
{
    m_pTextFieldRenderer->setDeleteBackward(deleteBackward);
}

bool TextField::getDeleteBackward()
{
    return m_pTextFieldRenderer->getDeleteBackward();
}

void TextField::addEventListenerTextField(GXObject* target, TextFieldEventSelector selector)
{
    m_pTextFieldEventListener = target;
    m_pfnTextFieldEventSelector = selector;
}

void TextField::sendAttachWithIMEEvent()
{
    // The send methods call the listener at once and leave the flags untouched.
    callListener(kTextFieldEventAttachWithIME);
}

void TextField::sendDetachWithIMEEvent()
{
    callListener(kTextFieldEventDetachWithIME);
}

void TextField::sendInsertTextEvent()
{
    callListener(kTextFieldEventInsertText);
}

void TextField::sendDeleteBackwardEvent()
{
    callListener(kTextFieldEventDeleteBackward);
}

void TextField::textfieldRendererScaleChangedWithSize()
{
    // With ignored size the renderer gets zero dimensions and unit scale, and the widget takes the
    // renderer's content size; no stretch follows.
    if (m_bIgnoreSize) {
        m_pTextFieldRenderer->setDimensions(GXSizeZero);
        m_pTextFieldRenderer->setScale(1.0f);
        m_obSize = m_pTextFieldRenderer->getContentSize();
        return;
    }
    // Otherwise the widget's size becomes the renderer's dimensions, and the renderer is stretched
    // from its content size to the widget's size.
    m_pTextFieldRenderer->setDimensions(m_obSize);
    stretchRenderer(m_pTextFieldRenderer, m_obSize, m_pTextFieldRenderer->getContentSize());
}

void TextField::callListener(TextFieldEventType event)
{
    // Both a target and a selector must be set.
    if (m_pTextFieldEventListener && m_pfnTextFieldEventSelector) {
        (m_pTextFieldEventListener->*m_pfnTextFieldEventSelector)(this, event);
    }
}

}  // namespace gx::ui
