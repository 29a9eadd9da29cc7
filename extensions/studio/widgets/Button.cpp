/*
 * Implements the push button as three image renderers (normal, pressed, disabled) with a TTF title
 * label drawn above them. The button is registered with the studio object factory under "Button",
 * so readers can build it by name. Every image load and refit goes through one State bundle:
 * loadState stores the name, type and size, and fitState scales the image to the widget. The
 * show*State methods switch which image is visible and play or reset the press zoom.
 * setScale9Enabled swaps all three renderers for another kind and reloads them from the stored
 * names. The renderers are created in initRenderer, and every method that dereferences them
 * assumes initRenderer has already run.
 */
#include "extensions/studio/widgets/Button.h"

#include "engine/actions/GXScaleTo.h"
#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/WidgetImage.h"

namespace gx::ui {

namespace {

// Both image z orders sit below the title's, so the title always draws over whichever image is
// visible.
constexpr int kImageZOrder = -2;
constexpr int kTitleZOrder = -1;
// The press zoom adds this to the fitted scale and takes this long.
constexpr float kZoomOffset = 0.1f;
constexpr float kZoomDuration = 0.05f;
// A nine-slice button without a pressed image is shown in this grey while pressed.
constexpr _gxColor3B kPressedGrey = {166, 166, 166};

GXObject* createButton()
{
    return Button::create();
}

// A static object that pairs the name "Button" with createButton in the object factory when the
// program starts.
const extension::ObjectFactory::TInfo s_buttonRegistration("Button", createButton);

}  // namespace

// Each image starts as a local-file texture with a fitted scale of 1 and no image loaded; the
// title starts white; ignoring the size is remembered as on.
Button::Button()
    : m_pButtonNormalRenderer(nullptr),
      m_pButtonClickedRenderer(nullptr),
      m_pButtonDisableRenderer(nullptr),
      m_pTitleRenderer(nullptr),
      m_bPrevIgnoreSize(true),
      m_bScale9Enabled(false),
      m_eNormalTexType(kTextureResLocal),
      m_ePressedTexType(kTextureResLocal),
      m_eDisabledTexType(kTextureResLocal),
      m_bPressedActionEnabled(false),
      m_oTitleColor{255, 255, 255},
      m_fNormalTextureScaleXInSize(1.0f),
      m_fNormalTextureScaleYInSize(1.0f),
      m_fPressedTextureScaleXInSize(1.0f),
      m_fPressedTextureScaleYInSize(1.0f),
      m_bNormalTextureLoaded(false),
      m_bPressedTextureLoaded(false),
      m_bDisabledTextureLoaded(false)
{
}

Button::~Button() = default;

Button* Button::create()
{
    return gxCreate<Button>([](Button* button) { return button->init(); });
}

bool Button::init()
{
    if (!Widget::init()) {
        return false;
    }
    // Touch is switched on so that presses reach the pressed and normal state changes.
    setTouchEnabled(true);
    return true;
}

// The three images take the new anchor directly.
void Button::setAnchorPoint(const GXPoint& point)
{
    Widget::setAnchorPoint(point);
    m_pButtonNormalRenderer->setAnchorPoint(point);
    m_pButtonClickedRenderer->setAnchorPoint(point);
    m_pButtonDisableRenderer->setAnchorPoint(point);
    // The title keeps its centre anchor and is moved to the rectangle's centre.
    m_pTitleRenderer->setPosition(GXPoint(m_obSize.width * (0.5f - point.x), m_obSize.height * (0.5f - point.y)));
}

const GXSize& Button::getContentSize()
{
    // The layout sees the normal image's size, not m_obSize, so a button with no normal image
    // reports the default-constructed size.
    return m_obNormalTextureSize;
}

void Button::setIgnoreSize(bool ignore)
{
    // With nine-slice on, a request to ignore the size is refused and m_bPrevIgnoreSize is left
    // unchanged. A request to stop ignoring the size still passes.
    if (m_bScale9Enabled && ignore) {
        return;
    }
    Widget::setIgnoreSize(ignore);
    // Remembered so that switchIgnoreSizeForScale9 can restore this choice when nine-slice mode is
    // switched.
    m_bPrevIgnoreSize = ignore;
}

GXNode* Button::getRendererNode()
{
    // A disabled button shows the disabled image whatever its bright style is.
    if (!m_bBright) {
        return m_pButtonDisableRenderer;
    }
    switch (m_nBrightStyle) {
    case kBrightStyleNormal:
        return m_pButtonNormalRenderer;
    case kBrightStyleHighlight:
        return m_pButtonClickedRenderer;
    default:
        // kBrightStyleNone, which setScale9Enabled sets, and any other unlisted style give a null
        // renderer node.
        return nullptr;
    }
}

std::string Button::getDescription() const
{
    return "Button";
}

void Button::onSizeChanged()
{
    Widget::onSizeChanged();
    // Each image is refitted to the new size. Only the normal and pressed images record their
    // fitted scale.
    fitState(normalState());
    fitState(pressedState());
    fitState(disabledState());
}

void Button::initRenderer()
{
    // The renderers start in plain mode; setScale9Enabled replaces them with nine-slice ones.
    m_pButtonNormalRenderer = createImageRenderer(false);
    m_pButtonClickedRenderer = createImageRenderer(false);
    m_pButtonDisableRenderer = createImageRenderer(false);
    m_pTitleRenderer = GXLabelTTF::create();
    // All three images share one z order, so their relative draw order follows the order in which
    // they are added.
    addRendererNode(m_pButtonNormalRenderer, kImageZOrder);
    addRendererNode(m_pButtonClickedRenderer, kImageZOrder);
    addRendererNode(m_pButtonDisableRenderer, kImageZOrder);
    addRendererNode(m_pTitleRenderer, kTitleZOrder);
}

void Button::showNormalState()
{
    m_pButtonNormalRenderer->setVisible(true);
    m_pButtonClickedRenderer->setVisible(false);
    m_pButtonDisableRenderer->setVisible(false);
    // With a pressed image, the normal state only touches scales when the pressed action is on.
    // The normal image then animates back to its fitted scale, and the hidden pressed image snaps
    // back to its own.
    if (m_bPressedTextureLoaded) {
        if (m_bPressedActionEnabled) {
            m_pButtonNormalRenderer->stopAllActions();
            m_pButtonClickedRenderer->stopAllActions();
            m_pButtonNormalRenderer->runAction(
                GXScaleTo::create(kZoomDuration, m_fNormalTextureScaleXInSize, m_fNormalTextureScaleYInSize));
            setRendererScales(m_pButtonClickedRenderer, m_fPressedTextureScaleXInSize, m_fPressedTextureScaleYInSize);
        }
    } else if (m_bScale9Enabled) {
        // A nine-slice button without a pressed image gets its colour and opacity reapplied, which
        // undoes the grey set in showPressedState.
        updateRendererColorAndOpacity();
    } else {
        // A plain button without a pressed image snaps the normal image back from the instant zoom
        // that showPressedState applied.
        m_pButtonNormalRenderer->stopAllActions();
        setRendererScales(m_pButtonNormalRenderer, m_fNormalTextureScaleXInSize, m_fNormalTextureScaleYInSize);
    }
}

void Button::showPressedState()
{
    if (m_bPressedTextureLoaded) {
        m_pButtonNormalRenderer->setVisible(false);
        m_pButtonClickedRenderer->setVisible(true);
        m_pButtonDisableRenderer->setVisible(false);
        if (m_bPressedActionEnabled) {
            m_pButtonNormalRenderer->stopAllActions();
            m_pButtonClickedRenderer->stopAllActions();
            // For example, a fitted scale of 1.0 zooms to 1.1 over kZoomDuration.
            const float zoomX = m_fPressedTextureScaleXInSize + kZoomOffset;
            const float zoomY = m_fPressedTextureScaleYInSize + kZoomOffset;
            m_pButtonClickedRenderer->runAction(GXScaleTo::create(kZoomDuration, zoomX, zoomY));
            // The hidden normal image takes the zoomed scale at once, so the ScaleTo in
            // showNormalState starts shrinking it from the zoom.
            setRendererScales(m_pButtonNormalRenderer, zoomX, zoomY);
        }
        return;
    }
    // The normal image stands in for the missing pressed one.
    m_pButtonNormalRenderer->setVisible(true);
    m_pButtonDisableRenderer->setVisible(false);
    if (m_bScale9Enabled) {
        // Only a renderer that implements GXRGBAProtocol is greyed; if the cast fails, the image
        // stays as it is.
        if (auto* rgba = dynamic_cast<GXRGBAProtocol*>(m_pButtonNormalRenderer)) {
            rgba->setColor(kPressedGrey);
        }
    } else {
        // This fallback zoom is instant and happens whether or not the pressed action is enabled.
        m_pButtonNormalRenderer->stopAllActions();
        setRendererScales(m_pButtonNormalRenderer, m_fNormalTextureScaleXInSize + kZoomOffset,
                          m_fNormalTextureScaleYInSize + kZoomOffset);
    }
}

void Button::showDisabledState()
{
    m_pButtonNormalRenderer->setVisible(false);
    m_pButtonClickedRenderer->setVisible(false);
    m_pButtonDisableRenderer->setVisible(true);
    // Both images are reset to their fitted scales, so a zoom left from a press does not carry
    // over into the disabled state.
    setRendererScales(m_pButtonNormalRenderer, m_fNormalTextureScaleXInSize, m_fNormalTextureScaleYInSize);
    setRendererScales(m_pButtonClickedRenderer, m_fPressedTextureScaleXInSize, m_fPressedTextureScaleYInSize);
}

void Button::updateRendererColor()
{
    // Only the three images are tinted; the title keeps the colour set by setTitleColor.
    applyColor(m_pButtonNormalRenderer);
    applyColor(m_pButtonClickedRenderer);
    applyColor(m_pButtonDisableRenderer);
}

void Button::updateRendererOpacity()
{
    applyOpacity(m_pButtonNormalRenderer);
    applyOpacity(m_pButtonClickedRenderer);
    applyOpacity(m_pButtonDisableRenderer);
}

void Button::updateRendererColorAndOpacity()
{
    applyColorAndOpacity(m_pButtonNormalRenderer);
    applyColorAndOpacity(m_pButtonClickedRenderer);
    applyColorAndOpacity(m_pButtonDisableRenderer);
}

void Button::updateRendererFlipX()
{
    // Unlike colour, flipping also applies to the title.
    m_pTitleRenderer->setFlipX(m_bFlipX);
    flipRendererX(m_pButtonNormalRenderer, m_bFlipX);
    flipRendererX(m_pButtonClickedRenderer, m_bFlipX);
    flipRendererX(m_pButtonDisableRenderer, m_bFlipX);
}

void Button::updateRendererFlipY()
{
    m_pTitleRenderer->setFlipY(m_bFlipY);
    flipRendererY(m_pButtonNormalRenderer, m_bFlipY);
    flipRendererY(m_pButtonClickedRenderer, m_bFlipY);
    flipRendererY(m_pButtonDisableRenderer, m_bFlipY);
}

Widget* Button::createEmptyCopy()
{
    // Returns a fresh button; copyOwnProperties then fills it from the model.
    return Button::create();
}

void Button::copyOwnProperties(Widget* model)
{
    auto* button = dynamic_cast<Button*>(model);
    // A model that is not a Button copies nothing.
    if (!button) {
        return;
    }
    // This is copied before setScale9Enabled so that switchIgnoreSizeForScale9 uses the model's
    // remembered choice.
    m_bPrevIgnoreSize = button->m_bPrevIgnoreSize;
    // The mode is switched first, so the textures below load into renderers of the final kind and
    // the cap insets apply to them.
    setScale9Enabled(button->m_bScale9Enabled);
    // Empty names on the model load nothing, so those images stay as they are on this button.
    loadNormalTexture(button->m_strNormalFileName.c_str(), button->m_eNormalTexType);
    loadPressedTexture(button->m_strClickedFileName.c_str(), button->m_ePressedTexType);
    loadDisabledTexture(button->m_strDisabledFileName.c_str(), button->m_eDisabledTexType);
    setNormalCapInsets(button->m_obCapInsetsNormal);
    setPressedCapInsets(button->m_obCapInsetsPressed);
    setDisabledCapInsets(button->m_obCapInsetsDisabled);
    setTitleText(button->getTitleText());
    setTitleFontName(button->getTitleFontName());
    setTitleFontSize(button->getTitleFontSize());
    setTitleColor(button->getTitleColor());
    setPressedActionEnabled(button->m_bPressedActionEnabled);
}

void Button::setScale9Enabled(bool enabled)
{
    // Setting the same mode again does nothing, so the renderers are rebuilt only on a real
    // change.
    if (m_bScale9Enabled == enabled) {
        return;
    }
    // The bright style is cleared because the renderers it points to are being replaced; setBright
    // at the end runs once the new ones are in place.
    m_nBrightStyle = kBrightStyleNone;
    m_bScale9Enabled = enabled;
    // The old renderers are removed from this node with cleanup before the new ones are made.
    removeChild(m_pButtonNormalRenderer, true);
    removeChild(m_pButtonClickedRenderer, true);
    removeChild(m_pButtonDisableRenderer, true);
    m_pButtonNormalRenderer = createImageRenderer(enabled);
    m_pButtonClickedRenderer = createImageRenderer(enabled);
    m_pButtonDisableRenderer = createImageRenderer(enabled);
    // Each image is reloaded from its stored name and type; an image that was never loaded has an
    // empty name and is skipped.
    loadNormalTexture(m_strNormalFileName.c_str(), m_eNormalTexType);
    loadPressedTexture(m_strClickedFileName.c_str(), m_ePressedTexType);
    loadDisabledTexture(m_strDisabledFileName.c_str(), m_eDisabledTexType);
    addRendererNode(m_pButtonNormalRenderer, kImageZOrder);
    addRendererNode(m_pButtonClickedRenderer, kImageZOrder);
    addRendererNode(m_pButtonDisableRenderer, kImageZOrder);
    // Restores or refuses the ignored size to match the new mode, using the remembered choice.
    switchIgnoreSizeForScale9(this, enabled, m_bPrevIgnoreSize);
    // The cap insets kept in plain mode are now pushed to the new renderers.
    setNormalCapInsets(m_obCapInsetsNormal);
    setPressedCapInsets(m_obCapInsetsPressed);
    setDisabledCapInsets(m_obCapInsetsDisabled);
    // Reapplies the current brightness so the right image shows on the new renderers.
    setBright(m_bBright);
}

void Button::loadTextures(const char* normal, const char* pressed, const char* disabled, int textureType)
{
    // All three images are loaded with the same texture type.
    loadNormalTexture(normal, textureType);
    loadPressedTexture(pressed, textureType);
    loadDisabledTexture(disabled, textureType);
}

void Button::loadNormalTexture(const char* name, int textureType)
{
    loadState(normalState(), name, textureType);
}

void Button::loadPressedTexture(const char* name, int textureType)
{
    loadState(pressedState(), name, textureType);
}

void Button::loadDisabledTexture(const char* name, int textureType)
{
    loadState(disabledState(), name, textureType);
}

void Button::setCapInsets(const GXRect& capInsets)
{
    setNormalCapInsets(capInsets);
    setPressedCapInsets(capInsets);
    setDisabledCapInsets(capInsets);
}

void Button::setNormalCapInsets(const GXRect& capInsets)
{
    m_obCapInsetsNormal = capInsets;
    setRendererCapInsets(m_pButtonNormalRenderer, capInsets);
}

void Button::setPressedCapInsets(const GXRect& capInsets)
{
    m_obCapInsetsPressed = capInsets;
    setRendererCapInsets(m_pButtonClickedRenderer, capInsets);
}

void Button::setDisabledCapInsets(const GXRect& capInsets)
{
    m_obCapInsetsDisabled = capInsets;
    setRendererCapInsets(m_pButtonDisableRenderer, capInsets);
}

void Button::setPressedActionEnabled(bool enabled)
{
    m_bPressedActionEnabled = enabled;
}

void Button::setTitleText(const std::string& text)
{
    m_pTitleRenderer->setString(text.c_str());
}

const char* Button::getTitleText()
{
    return m_pTitleRenderer->getString();
}

void Button::setTitleColor(const _gxColor3B& color)
{
    m_oTitleColor = color;
    m_pTitleRenderer->setColor(color);
}

const _gxColor3B& Button::getTitleColor()
{
    return m_pTitleRenderer->getColor();
}

void Button::setTitleFontSize(float size)
{
    m_pTitleRenderer->setFontSize(size);
}

float Button::getTitleFontSize()
{
    return m_pTitleRenderer->getFontSize();
}

void Button::setTitleFontName(const char* fontName)
{
    m_pTitleRenderer->setFontName(fontName);
}

const char* Button::getTitleFontName()
{
    return m_pTitleRenderer->getFontName();
}

Button::State Button::normalState()
{
    // A State points into this button's members, so it is only valid while the button lives and is
    // used immediately by loadState or fitState.
    return {m_pButtonNormalRenderer,       &m_strNormalFileName,         &m_eNormalTexType,
            &m_obNormalTextureSize,        &m_obCapInsetsNormal,         &m_bNormalTextureLoaded,
            &m_fNormalTextureScaleXInSize, &m_fNormalTextureScaleYInSize};
}

Button::State Button::pressedState()
{
    return {m_pButtonClickedRenderer,       &m_strClickedFileName,         &m_ePressedTexType,
            &m_obPressedTextureSize,        &m_obCapInsetsPressed,         &m_bPressedTextureLoaded,
            &m_fPressedTextureScaleXInSize, &m_fPressedTextureScaleYInSize};
}

Button::State Button::disabledState()
{
    // The null scale pointers make fitState skip recording a fitted scale for the disabled image.
    return {m_pButtonDisableRenderer,
            &m_strDisabledFileName,
            &m_eDisabledTexType,
            &m_obDisabledTextureSize,
            &m_obCapInsetsDisabled,
            &m_bDisabledTextureLoaded,
            nullptr,
            nullptr};
}

void Button::loadState(const State& state, const char* name, int textureType)
{
    // A null or empty name leaves the stored name, the type and the loaded flag untouched.
    if (!name || name[0] == '\0') {
        return;
    }
    // The stored name may be the argument itself, when nine-slice mode reloads it.
    const std::string kept = name;
    *state.fileName = kept;
    *state.textureType = textureType;
    // The image is loaded before the cap insets are set and its size is read, so textureSize holds
    // the new image's content size.
    loadImageRenderer(state.renderer, kept.c_str(), textureType, "Button");
    setRendererCapInsets(state.renderer, *state.capInsets);
    *state.textureSize = state.renderer->getContentSize();
    // The new image is fitted first; anchor and flips are then reapplied to all renderers, since
    // the loaded image may have reset its own.
    fitState(state);
    updateAnchorPoint();
    updateRendererFlipX();
    updateRendererFlipY();
    // Colour and opacity are applied to this renderer only.
    applyColorAndOpacity(state.renderer);
    *state.loaded = true;
}

void Button::fitState(const State& state)
{
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // When the size is ignored, plain images show at scale 1 and the normal image defines the
    // widget size. For example, a 120x48 normal texture makes m_obSize 120x48.
    if (m_bIgnoreSize) {
        if (m_bScale9Enabled) {
            // With both ignoring the size and nine-slice on, neither the scales nor the size are
            // touched.
            return;
        }
        state.renderer->setScale(1.0f);
        if (state.renderer == m_pButtonNormalRenderer) {
            m_obSize = m_obNormalTextureSize;
        }
    } else if (m_bScale9Enabled) {
        // Nine-slice images are resized instead of scaled, so the recorded scale stays 1 and the
        // press zoom adds its offset to 1.
        setRendererPreferredSize(state.renderer, m_obSize);
    } else if (stretchRenderer(state.renderer, m_obSize, *state.textureSize)) {
        scaleX = state.renderer->getScaleX();
        scaleY = state.renderer->getScaleY();
    } else {
        // When stretchRenderer reports no stretch, the previously recorded scales are kept.
        return;
    }
    // Null only for the disabled image, which has no scale to record.
    if (state.scaleX) {
        *state.scaleX = scaleX;
        *state.scaleY = scaleY;
    }
}

void Button::setRendererScales(GXNode* renderer, float scaleX, float scaleY)
{
    renderer->setScaleX(scaleX);
    renderer->setScaleY(scaleY);
}

}  // namespace gx::ui
