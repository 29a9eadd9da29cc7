/*
 * Registers a factory creator for "LoadingBar" and drives a single image renderer that shows a
 * percentage of the bar's full length. m_fTotalLength is the widget width when the size is not
 * ignored, and the texture width when it is. setPercent shortens a nine-slice renderer through its
 * preferred width and crops a plain sprite's texture width. The file name, texture type, cap
 * insets and percent are stored, so switching nine-slice mode can build a new renderer and reload
 * all of them. The renderer is anchored at the filled end and placed half the length out toward
 * that end.
 */
#include "extensions/studio/widgets/LoadingBar.h"

#include "engine/foundation/gxCreate.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/WidgetImage.h"

namespace gx::ui {

namespace {

// Negative, so the bar image draws behind the widget's children.
constexpr int kRendererZOrder = -1;

GXObject* createLoadingBar()
{
    return LoadingBar::create();
}

const extension::ObjectFactory::TInfo s_loadingBarRegistration("LoadingBar", createLoadingBar);

}  // namespace

// The length starts at 0, so setPercent is refused until a size or texture gives the bar a length.
LoadingBar::LoadingBar()
    : m_nBarType(kLoadingBarTypeLeft),
      m_nPercent(100),
      m_fTotalLength(0.0f),
      m_pBarRenderer(nullptr),
      m_eRenderBarTexType(kTextureResLocal),
      m_bScale9Enabled(false),
      m_bPrevIgnoreSize(true)
{
}

LoadingBar::~LoadingBar() = default;

LoadingBar* LoadingBar::create()
{
    return gxCreate<LoadingBar>([](LoadingBar* bar) { return bar->init(); });
}

const GXSize& LoadingBar::getContentSize()
{
    return m_obBarRendererTextureSize;
}

void LoadingBar::setIgnoreSize(bool ignore)
{
    // m_bPrevIgnoreSize is not updated on a refusal, so it still holds the last accepted choice
    // for switchIgnoreSizeForScale9.
    if (m_bScale9Enabled && ignore) {
        return;
    }
    Widget::setIgnoreSize(ignore);
    m_bPrevIgnoreSize = ignore;
}

GXNode* LoadingBar::getRendererNode()
{
    return m_pBarRenderer;
}

std::string LoadingBar::getDescription() const
{
    return "LoadingBar";
}

void LoadingBar::onSizeChanged()
{
    Widget::onSizeChanged();
    barRendererScaleChangedWithSize();
}

void LoadingBar::initRenderer()
{
    m_pBarRenderer = createImageRenderer(false);
    addRendererNode(m_pBarRenderer, kRendererZOrder);
    // The left-middle anchor matches the default left-filling direction.
    m_pBarRenderer->setAnchorPoint(GXPoint(0.0f, 0.5f));
}

void LoadingBar::updateRendererColor()
{
    applyColor(m_pBarRenderer);
}

void LoadingBar::updateRendererOpacity()
{
    applyOpacity(m_pBarRenderer);
}

void LoadingBar::updateRendererColorAndOpacity()
{
    applyColorAndOpacity(m_pBarRenderer);
}

Widget* LoadingBar::createEmptyCopy()
{
    return LoadingBar::create();
}

void LoadingBar::copyOwnProperties(Widget* model)
{
    auto* bar = dynamic_cast<LoadingBar*>(model);
    if (!bar) {
        return;
    }
    // Copied before the nine-slice switch, because that switch restores the ignore-size choice
    // from this field.
    m_bPrevIgnoreSize = bar->m_bPrevIgnoreSize;
    // This reload of the current, still empty, file name does nothing. The model's texture is
    // loaded on the next line.
    setScale9Enabled(bar->m_bScale9Enabled);
    loadTexture(bar->m_strTextureFile.c_str(), bar->m_eRenderBarTexType);
    setCapInsets(bar->m_obCapInsets);
    setPercent(bar->m_nPercent);
    setDirection(bar->m_nBarType);
}

void LoadingBar::setDirection(int direction)
{
    if (m_nBarType == direction) {
        return;
    }
    m_nBarType = direction;
    // Invalid values are stored but move nothing.
    if (direction != kLoadingBarTypeLeft && direction != kLoadingBarTypeRight) {
        return;
    }
    applyDirection();
    // Example: with a length of 200, a right bar sits at x = 100 and a left bar at x = −100.
    const float end = direction == kLoadingBarTypeRight ? m_fTotalLength / 2.0f : -m_fTotalLength / 2.0f;
    m_pBarRenderer->setPosition(GXPoint(end, 0.0f));
}

void LoadingBar::loadTexture(const char* name, int textureType)
{
    if (!name || name[0] == '\0') {
        return;
    }
    // Stored before loading so that a later nine-slice switch can reload the same file.
    m_eRenderBarTexType = textureType;
    m_strTextureFile = name;
    loadImageRenderer(m_pBarRenderer, name, textureType, "LoadingBar");
    setRendererCapInsets(m_pBarRenderer, m_obCapInsets);
    applyColorAndOpacity(m_pBarRenderer);
    // Read after the load. It drives the ignored size and the plain-mode crop width.
    m_obBarRendererTextureSize = m_pBarRenderer->getContentSize();
    if (m_nBarType == kLoadingBarTypeLeft || m_nBarType == kLoadingBarTypeRight) {
        applyDirection();
    }
    barRendererScaleChangedWithSize();
}

void LoadingBar::setScale9Enabled(bool enabled)
{
    if (m_bScale9Enabled == enabled) {
        return;
    }
    m_bScale9Enabled = enabled;
    removeChild(m_pBarRenderer, true);
    // The new renderer has no texture, insets or percent, so the lines below apply all three
    // again.
    m_pBarRenderer = createImageRenderer(enabled);
    loadTexture(m_strTextureFile.c_str(), m_eRenderBarTexType);
    addRendererNode(m_pBarRenderer, kRendererZOrder);
    switchIgnoreSizeForScale9(this, enabled, m_bPrevIgnoreSize);
    setCapInsets(m_obCapInsets);
    setPercent(m_nPercent);
}

void LoadingBar::setCapInsets(const GXRect& capInsets)
{
    m_obCapInsets = capInsets;
    setRendererCapInsets(m_pBarRenderer, capInsets);
}

void LoadingBar::setPercent(int percent)
{
    // A rejected value is not stored. Example of an accepted value: 40 percent of a length of 200
    // gives a nine-slice width of 80. A plain sprite with a texture 150 wide is cropped to 60,
    // because the crop works in texture units before the sprite is stretched.
    if (percent < 0 || percent > 100 || m_fTotalLength <= 0.0f) {
        return;
    }
    m_nPercent = percent;
    const float fraction = static_cast<float>(percent) / 100.0f;
    if (m_bScale9Enabled) {
        setRendererPreferredSize(m_pBarRenderer, GXSize(fraction * m_fTotalLength, m_obSize.height));
    } else if (auto* sprite = dynamic_cast<GXSprite*>(m_pBarRenderer)) {
        cropSpriteWidth(sprite, m_obBarRendererTextureSize.width * fraction);
    }
}

void LoadingBar::barRendererScaleChangedWithSize()
{
    if (!m_bIgnoreSize) {
        m_fTotalLength = m_obSize.width;
        if (m_bScale9Enabled) {
            setRendererPreferredSize(m_pBarRenderer,
                                     GXSize(static_cast<float>(m_nPercent) / 100.0f * m_fTotalLength, m_obSize.height));
        } else if (!stretchRenderer(m_pBarRenderer, m_obSize, m_obBarRendererTextureSize)) {
            return;
        }
    } else if (!m_bScale9Enabled) {
        m_fTotalLength = m_obBarRendererTextureSize.width;
        m_pBarRenderer->setScale(1.0f);
        // An ignored size follows the texture.
        m_obSize = m_obBarRendererTextureSize;
    }
    const float end = m_nBarType == kLoadingBarTypeRight ? m_fTotalLength / 2.0f : -m_fTotalLength / 2.0f;
    m_pBarRenderer->setPosition(GXPoint(end, 0.0f));
}

void LoadingBar::applyDirection()
{
    const bool fromRight = m_nBarType == kLoadingBarTypeRight;
    m_pBarRenderer->setAnchorPoint(GXPoint(fromRight ? 1.0f : 0.0f, 0.5f));
    // Only sprites are mirrored, so a nine-slice renderer is re-anchored but not flipped.
    if (auto* sprite = dynamic_cast<GXSprite*>(m_pBarRenderer)) {
        sprite->setFlipX(fromRight);
    }
}

}  // namespace gx::ui
