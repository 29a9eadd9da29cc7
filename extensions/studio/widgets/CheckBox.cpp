/*
 * Implements a two-state check box drawn with five GXSprite renderers, registered with the studio
 * object factory under "CheckBox". All five image loads go through loadPart, which stores the name
 * and type, fits the sprite and reapplies anchor, flips, colour and opacity. A completed tap in
 * onTouchEnded flips the selection, hides or shows the mark, and calls the listener through a
 * stored member-function pointer. The show*State methods only switch visibility, using the current
 * selection for the mark. The sprites are created in initRenderer, and every method that
 * dereferences them assumes initRenderer has already run.
 */
#include "extensions/studio/widgets/CheckBox.h"

#include "engine/foundation/gxCreate.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/WidgetImage.h"

namespace gx::ui {

namespace {

// One z order is shared by all five sprites.
constexpr int kRendererZOrder = -1;

GXObject* createCheckBox()
{
    return CheckBox::create();
}

// A static object that pairs the name "CheckBox" with createCheckBox in the object factory when
// the program starts.
const extension::ObjectFactory::TInfo s_checkBoxRegistration("CheckBox", createCheckBox);

}  // namespace

// Selected from the start, so that init's unselecting really hides the mark.
CheckBox::CheckBox()
    : m_pBackGroundBoxRenderer(nullptr),
      m_pBackGroundSelectedBoxRenderer(nullptr),
      m_pFrontCrossRenderer(nullptr),
      m_pBackGroundBoxDisabledRenderer(nullptr),
      m_pFrontCrossDisabledRenderer(nullptr),
      m_bIsSelected(true),
      m_pCheckBoxEventListener(nullptr),
      m_pfnCheckBoxEventSelector(nullptr),
      m_eBackGroundTexType(kTextureResLocal),
      m_eBackGroundSelectedTexType(kTextureResLocal),
      m_eFrontCrossTexType(kTextureResLocal),
      m_eBackGroundDisabledTexType(kTextureResLocal),
      m_eFrontCrossDisabledTexType(kTextureResLocal)
{
}

CheckBox::~CheckBox() = default;

CheckBox* CheckBox::create()
{
    return gxCreate<CheckBox>([](CheckBox* box) { return box->init(); });
}

bool CheckBox::init()
{
    if (!Widget::init()) {
        return false;
    }
    setSelectedState(false);
    // Touch is switched on so that taps reach onTouchEnded.
    setTouchEnabled(true);
    return true;
}

void CheckBox::setAnchorPoint(const GXPoint& point)
{
    Widget::setAnchorPoint(point);
    // All five sprites take the new anchor, so marks stay aligned with the box.
    for (GXSprite* renderer : {m_pBackGroundBoxRenderer, m_pBackGroundSelectedBoxRenderer, m_pFrontCrossRenderer,
                               m_pBackGroundBoxDisabledRenderer, m_pFrontCrossDisabledRenderer}) {
        renderer->setAnchorPoint(point);
    }
}

const GXSize& CheckBox::getContentSize()
{
    // The layout sees the box sprite's size, whatever image is showing.
    return m_pBackGroundBoxRenderer->getContentSize();
}

void CheckBox::onTouchEnded(GXTouch* touch, GXEvent*)
{
    // The release position is recorded before anything else, because it is also handed to the
    // parent below.
    m_obTouchEndPos = touch->getLocation();
    // Without focus, nothing toggles and no event is sent, but focus is still cleared and the
    // parent is still told.
    if (m_bFocus) {
        // The touch listener hears the release before the selection flips and before the check box
        // listener is told.
        callTouchListener(kTouchEventEnded);
        if (m_bIsSelected) {
            setSelectedState(false);
            sendUnselectedEvent();
        } else {
            setSelectedState(true);
            sendSelectedEvent();
        }
    }
    setFocused(false);
    // The parent is informed of every release, whether or not this tap toggled the box.
    if (Widget* parent = getWidgetParent()) {
        parent->handleChildTouchEvent(kTouchEventEnded, this, m_obTouchEndPos);
    }
}

GXNode* CheckBox::getRendererNode()
{
    // The box sprite stands for the widget in every state.
    return m_pBackGroundBoxRenderer;
}

std::string CheckBox::getDescription() const
{
    return "CheckBox";
}

void CheckBox::onSizeChanged()
{
    Widget::onSizeChanged();
    // Only the box is fitted as the widget's own image; the others are scaled to match.
    fitPart(m_pBackGroundBoxRenderer, true);
    fitPart(m_pBackGroundSelectedBoxRenderer, false);
    fitPart(m_pFrontCrossRenderer, false);
    fitPart(m_pBackGroundBoxDisabledRenderer, false);
    fitPart(m_pFrontCrossDisabledRenderer, false);
}

void CheckBox::initRenderer()
{
    // In this order, so that the mark is drawn over the boxes.
    for (GXSprite** renderer : {&m_pBackGroundBoxRenderer, &m_pBackGroundSelectedBoxRenderer, &m_pFrontCrossRenderer,
                                &m_pBackGroundBoxDisabledRenderer, &m_pFrontCrossDisabledRenderer}) {
        *renderer = GXSprite::create();
        addRendererNode(*renderer, kRendererZOrder);
    }
}

void CheckBox::showNormalState()
{
    m_pBackGroundBoxRenderer->setVisible(true);
    m_pBackGroundSelectedBoxRenderer->setVisible(false);
    m_pBackGroundBoxDisabledRenderer->setVisible(false);
    m_pFrontCrossDisabledRenderer->setVisible(false);
    // The mark follows the selection in the normal and pressed states alike.
    m_pFrontCrossRenderer->setVisible(m_bIsSelected);
}

void CheckBox::showPressedState()
{
    m_pBackGroundBoxRenderer->setVisible(false);
    m_pBackGroundSelectedBoxRenderer->setVisible(true);
    m_pBackGroundBoxDisabledRenderer->setVisible(false);
    m_pFrontCrossDisabledRenderer->setVisible(false);
    m_pFrontCrossRenderer->setVisible(m_bIsSelected);
}

void CheckBox::showDisabledState()
{
    m_pBackGroundBoxRenderer->setVisible(false);
    m_pBackGroundSelectedBoxRenderer->setVisible(false);
    m_pBackGroundBoxDisabledRenderer->setVisible(true);
    m_pFrontCrossRenderer->setVisible(false);
    if (m_bIsSelected) {
        m_pFrontCrossDisabledRenderer->setVisible(true);
    }
}

void CheckBox::updateRendererColor()
{
    for (GXSprite* renderer : {m_pBackGroundBoxRenderer, m_pBackGroundSelectedBoxRenderer, m_pFrontCrossRenderer,
                               m_pBackGroundBoxDisabledRenderer, m_pFrontCrossDisabledRenderer}) {
        applyColor(renderer);
    }
}

void CheckBox::updateRendererOpacity()
{
    for (GXSprite* renderer : {m_pBackGroundBoxRenderer, m_pBackGroundSelectedBoxRenderer, m_pFrontCrossRenderer,
                               m_pBackGroundBoxDisabledRenderer, m_pFrontCrossDisabledRenderer}) {
        applyOpacity(renderer);
    }
}

void CheckBox::updateRendererColorAndOpacity()
{
    // Done as two separate passes over all five sprites, colour first.
    updateRendererColor();
    updateRendererOpacity();
}

void CheckBox::updateRendererFlipX()
{
    for (GXSprite* renderer : {m_pBackGroundBoxRenderer, m_pBackGroundSelectedBoxRenderer, m_pFrontCrossRenderer,
                               m_pBackGroundBoxDisabledRenderer, m_pFrontCrossDisabledRenderer}) {
        renderer->setFlipX(m_bFlipX);
    }
}

void CheckBox::updateRendererFlipY()
{
    for (GXSprite* renderer : {m_pBackGroundBoxRenderer, m_pBackGroundSelectedBoxRenderer, m_pFrontCrossRenderer,
                               m_pBackGroundBoxDisabledRenderer, m_pFrontCrossDisabledRenderer}) {
        renderer->setFlipY(m_bFlipY);
    }
}

Widget* CheckBox::createEmptyCopy()
{
    return CheckBox::create();
}

void CheckBox::copyOwnProperties(Widget* model)
{
    auto* box = dynamic_cast<CheckBox*>(model);
    if (!box) {
        return;
    }
    // Empty names on the model load nothing. The selection is copied last, without telling any
    // listener.
    loadBackGroundTexture(box->m_strBackGroundFileName.c_str(), box->m_eBackGroundTexType);
    loadBackGroundSelectedTexture(box->m_strBackGroundSelectedFileName.c_str(), box->m_eBackGroundSelectedTexType);
    loadFrontCrossTexture(box->m_strFrontCrossFileName.c_str(), box->m_eFrontCrossTexType);
    loadBackGroundDisabledTexture(box->m_strBackGroundDisabledFileName.c_str(), box->m_eBackGroundDisabledTexType);
    loadFrontCrossDisabledTexture(box->m_strFrontCrossDisabledFileName.c_str(), box->m_eFrontCrossDisabledTexType);
    setSelectedState(box->m_bIsSelected);
}

void CheckBox::loadTextures(const char* backGround, const char* backGroundSelected, const char* cross,
                            const char* backGroundDisabled, const char* frontCrossDisabled, int textureType)
{
    loadBackGroundTexture(backGround, textureType);
    loadBackGroundSelectedTexture(backGroundSelected, textureType);
    loadFrontCrossTexture(cross, textureType);
    loadBackGroundDisabledTexture(backGroundDisabled, textureType);
    loadFrontCrossDisabledTexture(frontCrossDisabled, textureType);
}

void CheckBox::loadBackGroundTexture(const char* name, int textureType)
{
    loadPart(m_pBackGroundBoxRenderer, m_strBackGroundFileName, m_eBackGroundTexType, name, textureType);
}

void CheckBox::loadBackGroundSelectedTexture(const char* name, int textureType)
{
    loadPart(m_pBackGroundSelectedBoxRenderer, m_strBackGroundSelectedFileName, m_eBackGroundSelectedTexType, name,
             textureType);
}

void CheckBox::loadFrontCrossTexture(const char* name, int textureType)
{
    loadPart(m_pFrontCrossRenderer, m_strFrontCrossFileName, m_eFrontCrossTexType, name, textureType);
}

void CheckBox::loadBackGroundDisabledTexture(const char* name, int textureType)
{
    loadPart(m_pBackGroundBoxDisabledRenderer, m_strBackGroundDisabledFileName, m_eBackGroundDisabledTexType, name,
             textureType);
}

void CheckBox::loadFrontCrossDisabledTexture(const char* name, int textureType)
{
    loadPart(m_pFrontCrossDisabledRenderer, m_strFrontCrossDisabledFileName, m_eFrontCrossDisabledTexType, name,
             textureType);
}

void CheckBox::setSelectedState(bool selected)
{
    // Setting the same state again does nothing, so the mark is touched only on a change.
    if (selected == m_bIsSelected) {
        return;
    }
    m_bIsSelected = selected;
    // Only the normal mark is toggled; the disabled mark's visibility is set in showDisabledState.
    m_pFrontCrossRenderer->setVisible(selected);
}

void CheckBox::addEventListenerCheckBox(GXObject* target, CheckBoxEventSelector selector)
{
    // A single listener is kept; a new call replaces the old target and selector.
    m_pCheckBoxEventListener = target;
    m_pfnCheckBoxEventSelector = selector;
}

void CheckBox::sendSelectedEvent()
{
    // Goes through callListener, which calls nothing unless both target and selector are set.
    callListener(kCheckBoxStateEventSelected);
}

void CheckBox::sendUnselectedEvent()
{
    callListener(kCheckBoxStateEventUnselected);
}

void CheckBox::loadPart(GXSprite* renderer, std::string& fileName, int& storedType, const char* name, int textureType)
{
    // A null or empty name leaves the stored name and type untouched.
    if (!name || name[0] == '\0') {
        return;
    }
    fileName = name;
    storedType = textureType;
    loadImageRenderer(renderer, name, textureType, "CheckBox");
    // The box is recognised by pointer, so only it is fitted as the widget's own image.
    fitPart(renderer, renderer == m_pBackGroundBoxRenderer);
    // Anchor and flips are reapplied to all five sprites, since the loaded sprite may have reset
    // its own.
    updateAnchorPoint();
    updateRendererFlipX();
    updateRendererFlipY();
    applyColorAndOpacity(renderer);
}

void CheckBox::fitPart(GXSprite* renderer, bool isBox)
{
    if (isBox) {
        // The box follows the ignore flag and the widget size through fitRendererToWidget.
        fitRendererToWidget(renderer, m_bIgnoreSize, m_obSize);
    } else if (m_bIgnoreSize) {
        // When the size is ignored, the other images show at their natural size.
        renderer->setScale(1.0f);
    } else {
        // Otherwise each image is stretched to the widget size, measured from its own content
        // size.
        stretchRenderer(renderer, m_obSize, renderer->getContentSize());
    }
}

void CheckBox::callListener(CheckBoxEventType event)
{
    // Both the target and the selector must be set, and the call passes this check box and the
    // event.
    if (m_pCheckBoxEventListener && m_pfnCheckBoxEventSelector) {
        (m_pCheckBoxEventListener->*m_pfnCheckBoxEventSelector)(this, event);
    }
}

}  // namespace gx::ui
