/*
 * Builds a character-map label widget in two layers. UIGXLabelAtlas is a GXLabelAtlas that can
 * live without a map and serves as the renderer; LabelAtlas is the widget, registered with the
 * object factory as LabelAtlas. LabelAtlas::setProperties stores every argument so that a copy can
 * replay them. It turns the start-character string into a code, hands everything to the renderer,
 * then reapplies the anchor and refits through fitRendererToWidget with the ignore flag and size.
 */
#include "extensions/studio/widgets/LabelAtlas.h"

#include "engine/foundation/gxCreate.h"
#include "engine/textures/GXTextureAtlas.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/WidgetImage.h"

namespace gx::ui {

namespace {

constexpr int kRendererZOrder = -1;

GXObject* createLabelAtlas()
{
    return LabelAtlas::create();
}

const extension::ObjectFactory::TInfo s_labelAtlasRegistration("LabelAtlas", createLabelAtlas);

}  // namespace

// Plain new and autorelease with no init call. Nothing is loaded until setProperties, and draw
// checks m_pTextureAtlas before drawing.
UIGXLabelAtlas* UIGXLabelAtlas::create()
{
    auto* label = new UIGXLabelAtlas();
    label->autorelease();
    return label;
}

void UIGXLabelAtlas::setProperties(const std::string& text, const std::string& charMapFile, int itemWidth,
                                   int itemHeight, int startCharMap)
{
    // A refused map can leave a half-made atlas behind; drop it, so the
    // label draws nothing rather than quads that were never filled.
    if (!initWithString(text.c_str(), charMapFile.c_str(), static_cast<unsigned int>(itemWidth),
                        static_cast<unsigned int>(itemHeight), static_cast<unsigned int>(startCharMap))) {
        setTextureAtlas(nullptr);
    }
}

void UIGXLabelAtlas::draw()
{
    // With no atlas, after a refused map or before any map, nothing is drawn.
    if (!m_pTextureAtlas) {
        return;
    }
    GXLabelAtlas::draw();
}

// As setOpacity, without handing the value down again: setOpacity asks for
// this update itself while opacity cascades.
void UIGXLabelAtlas::updateDisplayedOpacity(std::uint8_t parentOpacity)
{
    // Both the real and the displayed opacity become the parent's value, replacing the label's
    // own. When opacity modifies RGB, the unmodified colour is set again so the colour is applied
    // under the new opacity.
    m_cDisplayedOpacity = m_cRealOpacity = parentOpacity;
    if (m_bIsOpacityModifyRGB) {
        setColor(m_tColorUnmodified);
    }
}

// Item sizes stay zero until setProperties gives them.
LabelAtlas::LabelAtlas() : m_pLabelAtlasRenderer(nullptr), m_nItemWidth(0), m_nItemHeight(0) {}

LabelAtlas::~LabelAtlas() = default;

LabelAtlas* LabelAtlas::create()
{
    return gxCreate<LabelAtlas>([](LabelAtlas* label) { return label->init(); });
}

void LabelAtlas::setAnchorPoint(const GXPoint& point)
{
    Widget::setAnchorPoint(point);
    m_pLabelAtlasRenderer->setAnchorPoint(point);
}

const GXSize& LabelAtlas::getContentSize()
{
    return m_pLabelAtlasRenderer->getContentSize();
}

GXNode* LabelAtlas::getRendererNode()
{
    return m_pLabelAtlasRenderer;
}

std::string LabelAtlas::getDescription() const
{
    return "LabelAtlas";
}

void LabelAtlas::onSizeChanged()
{
    Widget::onSizeChanged();
    labelAtlasScaleChangedWithSize();
}

void LabelAtlas::initRenderer()
{
    m_pLabelAtlasRenderer = UIGXLabelAtlas::create();
    addRendererNode(m_pLabelAtlasRenderer, kRendererZOrder);
}

void LabelAtlas::updateRendererColor()
{
    applyColor(m_pLabelAtlasRenderer);
}

void LabelAtlas::updateRendererOpacity()
{
    applyOpacity(m_pLabelAtlasRenderer);
}

void LabelAtlas::updateRendererColorAndOpacity()
{
    applyColorAndOpacity(m_pLabelAtlasRenderer);
}

Widget* LabelAtlas::createEmptyCopy()
{
    return LabelAtlas::create();
}

void LabelAtlas::copyOwnProperties(Widget* model)
{
    if (auto* label = dynamic_cast<LabelAtlas*>(model)) {
        // Replays the model's stored arguments, passing the start string whole so it is converted
        // the same way.
        setProperties(label->m_strStringValue, label->m_strCharMapFileName, label->m_nItemWidth, label->m_nItemHeight,
                      label->m_strStartCharMap);
    }
}

void LabelAtlas::setProperties(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                               const std::string& startCharMap)
{
    m_strStringValue = text;
    m_strCharMapFileName = charMapFile;
    m_nItemWidth = itemWidth;
    m_nItemHeight = itemHeight;
    m_strStartCharMap = startCharMap;
    // Only the first character counts. Example: "0" gives 48. The cast through unsigned char keeps
    // a byte such as 0xE9 at 233 instead of going negative.
    const int firstCode = startCharMap.empty() ? 0 : static_cast<unsigned char>(startCharMap[0]);
    m_pLabelAtlasRenderer->setProperties(text, charMapFile, itemWidth, itemHeight, firstCode);
    // The anchor is reapplied after the renderer has taken its new text, then the fit runs on the
    // new content.
    updateAnchorPoint();
    labelAtlasScaleChangedWithSize();
}

void LabelAtlas::labelAtlasScaleChangedWithSize()
{
    // The shared helper gets the ignore flag and the widget size; the fit itself happens there.
    fitRendererToWidget(m_pLabelAtlasRenderer, m_bIgnoreSize, m_obSize);
}

}  // namespace gx::ui
