/*
 * Wraps a TrueType label node as a widget, and registers it with the object factory as Label.
 * Every text, font, area and alignment setter writes through to the renderer and then calls
 * labelScaleChangedWithSize to refit. With the size ignored, that fit clears the text box, resets
 * the scale to 1 and takes the drawn text's size as the widget size. Otherwise it gives the text
 * box the widget size and stretches the renderer to it. The scale the fit leaves is stored as the
 * normal scale, which the pressed and normal states start from when touch scaling is on.
 */
#include "extensions/studio/widgets/Label.h"

#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/WidgetImage.h"

namespace gx::ui {

namespace {

// Below zero, so the text sorts before children added at order zero or above.
constexpr int kRendererZOrder = -1;

GXObject* createLabel()
{
    return Label::create();
}

const extension::ObjectFactory::TInfo s_labelRegistration("Label", createLabel);

}  // namespace

// The stored font is what a copy is given; the renderer keeps its own
// defaults until a font is set.
Label::Label()
    : m_bTouchScaleChangeEnabled(false),
      m_fNormalScaleValueX(1.0f),
      m_fNormalScaleValueY(1.0f),
      m_strFontName("Thonburi"),
      m_nFontSize(10),
      m_fOnSelectedScaleOffset(0.5f),
      m_pLabelRenderer(nullptr)
{
}

Label::~Label() = default;

Label* Label::create()
{
    return gxCreate<Label>([](Label* label) { return label->init(); });
}

void Label::setAnchorPoint(const GXPoint& point)
{
    Widget::setAnchorPoint(point);
    m_pLabelRenderer->setAnchorPoint(point);
}

// Read from the renderer, so it changes with the text and font; the widget's own size is m_obSize.
const GXSize& Label::getContentSize()
{
    return m_pLabelRenderer->getContentSize();
}

GXNode* Label::getRendererNode()
{
    return m_pLabelRenderer;
}

std::string Label::getDescription() const
{
    return "Label";
}

void Label::onSizeChanged()
{
    Widget::onSizeChanged();
    // The base class updates the size first, then the text is refitted to it.
    labelScaleChangedWithSize();
}

void Label::initRenderer()
{
    m_pLabelRenderer = GXLabelTTF::create();
    addRendererNode(m_pLabelRenderer, kRendererZOrder);
}

// Example: after a fit left the scale at 2 by 1.5, the pressed state shows 2.5 by 2.0 and the
// normal state goes back to 2 by 1.5. With touch scale off, neither state touches the renderer.
void Label::showNormalState()
{
    if (m_bTouchScaleChangeEnabled) {
        m_pLabelRenderer->setScaleX(m_fNormalScaleValueX);
        m_pLabelRenderer->setScaleY(m_fNormalScaleValueY);
    }
}

void Label::showPressedState()
{
    if (m_bTouchScaleChangeEnabled) {
        m_pLabelRenderer->setScaleX(m_fNormalScaleValueX + m_fOnSelectedScaleOffset);
        m_pLabelRenderer->setScaleY(m_fNormalScaleValueY + m_fOnSelectedScaleOffset);
    }
}

// A disabled label looks the same as a normal one.
void Label::showDisabledState() {}

void Label::updateRendererColor()
{
    applyColor(m_pLabelRenderer);
}

void Label::updateRendererOpacity()
{
    applyOpacity(m_pLabelRenderer);
}

void Label::updateRendererColorAndOpacity()
{
    applyColorAndOpacity(m_pLabelRenderer);
}

// Flips go straight to the label node rather than through a shared helper.
void Label::updateRendererFlipX()
{
    m_pLabelRenderer->setFlipX(m_bFlipX);
}

void Label::updateRendererFlipY()
{
    m_pLabelRenderer->setFlipY(m_bFlipY);
}

Widget* Label::createEmptyCopy()
{
    return Label::create();
}

void Label::copyOwnProperties(Widget* model)
{
    auto* label = dynamic_cast<Label*>(model);
    if (!label) {
        return;
    }
    setFontName(label->m_strFontName);
    // Read from the model's renderer rather than m_nFontSize, then truncated to int for
    // setFontSize. Each setter below refits, so the copy is refitted after every step.
    setFontSize(static_cast<int>(label->m_pLabelRenderer->getFontSize()));
    setText(label->getText());
    setTouchScaleEnabled(label->m_bTouchScaleChangeEnabled);
    setTextHorizontalAlignment(label->m_pLabelRenderer->getHorizontalAlignment());
    setTextVerticalAlignment(label->m_pLabelRenderer->getVerticalAlignment());
    // Last of the setters, though its fit then gives the text box the copy's size, or none while
    // that size is ignored.
    setTextAreaSize(label->m_pLabelRenderer->getDimensions());
}

void Label::setText(const std::string& text)
{
    // Passed as a C string, so the renderer sees the text only up to any embedded NUL.
    m_pLabelRenderer->setString(text.c_str());
    labelScaleChangedWithSize();
}

const char* Label::getText()
{
    return m_pLabelRenderer->getString();
}

void Label::setFontSize(int size)
{
    m_nFontSize = size;
    m_pLabelRenderer->setFontSize(static_cast<float>(size));
    labelScaleChangedWithSize();
}

void Label::setFontName(const std::string& name)
{
    m_strFontName = name;
    m_pLabelRenderer->setFontName(name.c_str());
    labelScaleChangedWithSize();
}

void Label::setTextAreaSize(const GXSize& size)
{
    m_pLabelRenderer->setDimensions(size);
    labelScaleChangedWithSize();
}

const GXSize& Label::getTextAreaSize()
{
    return m_pLabelRenderer->getDimensions();
}

void Label::setTextHorizontalAlignment(int alignment)
{
    m_pLabelRenderer->setHorizontalAlignment(alignment);
    labelScaleChangedWithSize();
}

void Label::setTextVerticalAlignment(int alignment)
{
    m_pLabelRenderer->setVerticalAlignment(alignment);
    labelScaleChangedWithSize();
}

void Label::setTouchScaleEnabled(bool enabled)
{
    m_bTouchScaleChangeEnabled = enabled;
}

void Label::labelScaleChangedWithSize()
{
    // Zero dimensions let the renderer size itself to the text, and the widget then adopts that
    // size. The normal scale resets to 1 so the pressed state grows from the unscaled text.
    if (m_bIgnoreSize) {
        m_pLabelRenderer->setDimensions(GXSizeZero);
        m_pLabelRenderer->setScale(1.0f);
        m_obSize = m_pLabelRenderer->getContentSize();
        m_fNormalScaleValueX = 1.0f;
        m_fNormalScaleValueY = 1.0f;
        return;
    }
    // The scales are recorded only when stretchRenderer returns true; on false the last normal
    // scale is kept.
    m_pLabelRenderer->setDimensions(m_obSize);
    if (stretchRenderer(m_pLabelRenderer, m_obSize, m_pLabelRenderer->getContentSize())) {
        m_fNormalScaleValueX = m_pLabelRenderer->getScaleX();
        m_fNormalScaleValueY = m_pLabelRenderer->getScaleY();
    }
}

}  // namespace gx::ui
