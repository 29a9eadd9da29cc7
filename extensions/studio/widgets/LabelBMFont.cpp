/*
 * Shows text in a bitmap font as a widget, and registers it with the object factory as
 * LabelBMFont. The text is kept in m_strStringValue whether or not a font has been set. setText
 * passes it to the renderer and refits only after setFntFile has run once. Each setFntFile
 * discards the renderer, makes a new one through initRenderer, loads the font and replays the
 * stored text, so text and font can be set in either order.
 */
#include "extensions/studio/widgets/LabelBMFont.h"

#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelBMFont.h"
#include "engine/platform/GXCommon.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/WidgetImage.h"

namespace gx::ui {

namespace {

constexpr int kRendererZOrder = -1;

GXObject* createLabelBMFont()
{
    return LabelBMFont::create();
}

const extension::ObjectFactory::TInfo s_labelBMFontRegistration("LabelBMFont", createLabelBMFont);

}  // namespace

// m_bFntFileHasInit stays false until the first non-empty setFntFile; until then setText only
// stores.
LabelBMFont::LabelBMFont() : m_pLabelBMFontRenderer(nullptr), m_bFntFileHasInit(false) {}

LabelBMFont::~LabelBMFont() = default;

LabelBMFont* LabelBMFont::create()
{
    return gxCreate<LabelBMFont>([](LabelBMFont* label) { return label->init(); });
}

void LabelBMFont::setAnchorPoint(const GXPoint& point)
{
    Widget::setAnchorPoint(point);
    m_pLabelBMFontRenderer->setAnchorPoint(point);
}

const GXSize& LabelBMFont::getContentSize()
{
    return m_pLabelBMFontRenderer->getContentSize();
}

GXNode* LabelBMFont::getRendererNode()
{
    return m_pLabelBMFontRenderer;
}

std::string LabelBMFont::getDescription() const
{
    return "LabelBMFont";
}

void LabelBMFont::onSizeChanged()
{
    Widget::onSizeChanged();
    labelBMFontScaleChangedWithSize();
}

void LabelBMFont::initRenderer()
{
    m_pLabelBMFontRenderer = GXLabelBMFont::create();
    addRendererNode(m_pLabelBMFontRenderer, kRendererZOrder);
}

void LabelBMFont::updateRendererColor()
{
    applyColor(m_pLabelBMFontRenderer);
}

void LabelBMFont::updateRendererOpacity()
{
    applyOpacity(m_pLabelBMFontRenderer);
}

void LabelBMFont::updateRendererColorAndOpacity()
{
    applyColorAndOpacity(m_pLabelBMFontRenderer);
}

Widget* LabelBMFont::createEmptyCopy()
{
    return LabelBMFont::create();
}

void LabelBMFont::copyOwnProperties(Widget* model)
{
    if (auto* label = dynamic_cast<LabelBMFont*>(model)) {
        // Font first, which replays this label's current text; the model's text then replaces it.
        // If the model has no font, setFntFile returns and the text just waits.
        setFntFile(label->m_strFntFileName.c_str());
        setText(label->m_strStringValue.c_str());
    }
}

void LabelBMFont::setFntFile(const char* fileName)
{
    if (!fileName || fileName[0] == '\0') {
        return;
    }
    m_strFntFileName = fileName;
    // Removed with cleanup and rebuilt through initRenderer, which reassigns
    // m_pLabelBMFontRenderer and adds the new node. No text or font carries over from the old
    // renderer.
    removeChild(m_pLabelBMFontRenderer, true);
    initRenderer();
    // A font that does not load leaves the new renderer empty: it draws
    // nothing and takes later texts safely, until another font is set.
    if (!m_pLabelBMFontRenderer->initWithString("", fileName, -1.0f, 0, GXPointZero)) {
        gxLog("gx: LabelBMFont: cannot load the bitmap font %s", fileName);
    }
    updateAnchorPoint();
    labelBMFontScaleChangedWithSize();
    // Set even when the load failed, so later texts go to the empty renderer.
    m_bFntFileHasInit = true;
    // Replays the text stored before any font, or the previous font's text, into the new renderer.
    setText(m_strStringValue.c_str());
}

void LabelBMFont::setText(const char* text)
{
    if (!text) {
        return;
    }
    m_strStringValue = text;
    // Before any font there is nothing to draw with; the text is kept for setFntFile to replay.
    if (!m_bFntFileHasInit) {
        return;
    }
    m_pLabelBMFontRenderer->setString(text);
    labelBMFontScaleChangedWithSize();
}

void LabelBMFont::labelBMFontScaleChangedWithSize()
{
    fitRendererToWidget(m_pLabelBMFontRenderer, m_bIgnoreSize, m_obSize);
}

}  // namespace gx::ui
