/*
 * Implements a horizontal slider widget: a track, a fill anchored at the track's left end, and a
 * thumb node holding three state sprites, all added as renderer nodes with the thumb drawn on top.
 * Touch handlers map the finger's x to a percent, setPercent places the thumb and sizes the fill,
 * and the listener is told of each touch-driven change. Size changes and texture loads rescale the
 * track first, which sets the track length, then the fill, and each ends in setPercent so thumb
 * and fill match the new length. Texture names, types and cap insets are stored so switching
 * nine-slice mode or copying can rebuild the renderers.
 */
#include "extensions/studio/widgets/Slider.h"

#include <algorithm>

#include "engine/foundation/gxCreate.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/WidgetImage.h"

namespace gx::ui {

namespace {

// Lower z draws first: the track under the fill, the thumb above both.
constexpr int kBarZOrder = -3;
constexpr int kProgressBarZOrder = -2;
constexpr int kBallZOrder = -1;
// Left-middle anchor: once placed at the track's left end, the fill grows rightward as its width
// rises.
const GXPoint kProgressAnchor(0.0f, 0.5f);

GXObject* createSlider()
{
    return Slider::create();
}

// A namespace-scope object, so the name "Slider" is registered with the object factory during
// static initialisation, letting readers build a slider by name.
const extension::ObjectFactory::TInfo s_sliderRegistration("Slider", createSlider);

}  // namespace

Slider::Slider()
    : m_pBarRenderer(nullptr),
      m_pProgressBarRenderer(nullptr),
      m_pSlidBallNormalRenderer(nullptr),
      m_pSlidBallPressedRenderer(nullptr),
      m_pSlidBallDisabledRenderer(nullptr),
      m_pSlidBallRenderer(nullptr),
      m_fBarLength(0.0f),
      m_nPercent(0),
      m_bScale9Enabled(false),
      m_bPrevIgnoreSize(true),
      m_pSliderEventListener(nullptr),
      m_pfnSliderEventSelector(nullptr),
      m_eBarTexType(kTextureResLocal),
      m_eProgressBarTexType(kTextureResLocal),
      m_eBallNTexType(kTextureResLocal),
      m_eBallPTexType(kTextureResLocal),
      m_eBallDTexType(kTextureResLocal)
{
}

Slider::~Slider() = default;

Slider* Slider::create()
{
    return gxCreate<Slider>([](Slider* slider) { return slider->init(); });
}

bool Slider::init()
{
    if (!Widget::init()) {
        return false;
    }
    // Touch is on from the start so a slider reacts without further setup.
    setTouchEnabled(true);
    return true;
}

const GXSize& Slider::getContentSize()
{
    return m_pBarRenderer->getContentSize();
}

bool Slider::onTouchBegan(GXTouch* touch, GXEvent* event)
{
    // The base call decides the hit and records the start point; only a hit moves the thumb, so a
    // press anywhere on the track jumps there and notifies at once.
    const bool claimed = Widget::onTouchBegan(touch, event);
    if (m_bHit) {
        setPercent(percentFromPoint(m_obTouchStartPos));
        percentChangedEvent();
    }
    return claimed;
}

void Slider::onTouchMoved(GXTouch* touch, GXEvent*)
{
    // Notifies on every move, even when the percent did not change; a finger past either end gives
    // a value that setPercent clamps.
    m_obTouchMovePos = touch->getLocation();
    setPercent(percentFromPoint(m_obTouchMovePos));
    percentChangedEvent();
}

void Slider::setIgnoreSize(bool ignore)
{
    if (m_bScale9Enabled && ignore) {
        return;
    }
    Widget::setIgnoreSize(ignore);
    // Keeps the last accepted value, which switchIgnoreSizeForScale9 is given when nine-slice mode
    // changes.
    m_bPrevIgnoreSize = ignore;
}

GXNode* Slider::getRendererNode()
{
    return m_pBarRenderer;
}

std::string Slider::getDescription() const
{
    return "Slider";
}

void Slider::onSizeChanged()
{
    Widget::onSizeChanged();
    barRendererScaleChangedWithSize();
    progressBarRendererScaleChangedWithSize();
}

void Slider::initRenderer()
{
    // Starts with plain renderers; setScale9Enabled replaces the track and fill later.
    m_pBarRenderer = createImageRenderer(false);
    m_pProgressBarRenderer = createImageRenderer(false);
    m_pProgressBarRenderer->setAnchorPoint(kProgressAnchor);
    addRendererNode(m_pBarRenderer, kBarZOrder);
    addRendererNode(m_pProgressBarRenderer, kProgressBarZOrder);
    m_pSlidBallNormalRenderer = GXSprite::create();
    m_pSlidBallPressedRenderer = GXSprite::create();
    m_pSlidBallPressedRenderer->setVisible(false);
    m_pSlidBallDisabledRenderer = GXSprite::create();
    m_pSlidBallDisabledRenderer->setVisible(false);
    // The three thumb sprites share one parent, so setPercent moves them together and the state
    // methods only toggle which one is visible, normal first.
    m_pSlidBallRenderer = GXNode::create();
    m_pSlidBallRenderer->addChild(m_pSlidBallNormalRenderer);
    m_pSlidBallRenderer->addChild(m_pSlidBallPressedRenderer);
    m_pSlidBallRenderer->addChild(m_pSlidBallDisabledRenderer);
    addRendererNode(m_pSlidBallRenderer, kBallZOrder);
}

void Slider::showNormalState()
{
    m_pSlidBallNormalRenderer->setVisible(true);
    m_pSlidBallPressedRenderer->setVisible(false);
    m_pSlidBallDisabledRenderer->setVisible(false);
}

void Slider::showPressedState()
{
    m_pSlidBallNormalRenderer->setVisible(false);
    m_pSlidBallPressedRenderer->setVisible(true);
    m_pSlidBallDisabledRenderer->setVisible(false);
}

void Slider::showDisabledState()
{
    m_pSlidBallNormalRenderer->setVisible(false);
    m_pSlidBallPressedRenderer->setVisible(false);
    m_pSlidBallDisabledRenderer->setVisible(true);
}

void Slider::updateRendererColor()
{
    // Tints the five drawn renderers; the thumb's parent node is left alone.
    for (GXNode* renderer :
         {m_pBarRenderer, m_pProgressBarRenderer, static_cast<GXNode*>(m_pSlidBallNormalRenderer),
          static_cast<GXNode*>(m_pSlidBallPressedRenderer), static_cast<GXNode*>(m_pSlidBallDisabledRenderer)}) {
        applyColor(renderer);
    }
}

void Slider::updateRendererOpacity()
{
    for (GXNode* renderer :
         {m_pBarRenderer, m_pProgressBarRenderer, static_cast<GXNode*>(m_pSlidBallNormalRenderer),
          static_cast<GXNode*>(m_pSlidBallPressedRenderer), static_cast<GXNode*>(m_pSlidBallDisabledRenderer)}) {
        applyOpacity(renderer);
    }
}

void Slider::updateRendererColorAndOpacity()
{
    updateRendererColor();
    updateRendererOpacity();
}

Widget* Slider::createEmptyCopy()
{
    return Slider::create();
}

void Slider::copyOwnProperties(Widget* model)
{
    // Anything that is not a Slider is ignored. Order matters: the ignore-size flag is set before
    // setScale9Enabled uses it, loaders skip the model's empty names so this slider keeps its own
    // images, and the percent comes last so thumb and fill are placed against the freshly loaded
    // sizes.
    auto* slider = dynamic_cast<Slider*>(model);
    if (!slider) {
        return;
    }
    m_bPrevIgnoreSize = slider->m_bPrevIgnoreSize;
    setScale9Enabled(slider->m_bScale9Enabled);
    loadBarTexture(slider->m_strTextureFile.c_str(), slider->m_eBarTexType);
    loadProgressBarTexture(slider->m_strProgressBarTextureFile.c_str(), slider->m_eProgressBarTexType);
    loadBallNormalTexture(slider->m_strSlidBallNormalTextureFile.c_str(), slider->m_eBallNTexType);
    loadBallPressedTexture(slider->m_strSlidBallPressedTextureFile.c_str(), slider->m_eBallPTexType);
    loadBallDisabledTexture(slider->m_strSlidBallDisabledTextureFile.c_str(), slider->m_eBallDTexType);
    setPercent(slider->m_nPercent);
}

void Slider::loadBarTexture(const char* name, int textureType)
{
    if (!name || name[0] == '\0') {
        return;
    }
    // Stored so setScale9Enabled and copies can reload the same texture.
    m_strTextureFile = name;
    m_eBarTexType = textureType;
    loadImageRenderer(m_pBarRenderer, name, textureType, "Slider");
    applyColorAndOpacity(m_pBarRenderer);
    // The track is rescaled before the fill because the track sets m_fBarLength, which the fill's
    // position uses.
    barRendererScaleChangedWithSize();
    progressBarRendererScaleChangedWithSize();
}

void Slider::loadProgressBarTexture(const char* name, int textureType)
{
    if (!name || name[0] == '\0') {
        return;
    }
    m_strProgressBarTextureFile = name;
    m_eProgressBarTexType = textureType;
    loadImageRenderer(m_pProgressBarRenderer, name, textureType, "Slider");
    applyColorAndOpacity(m_pProgressBarRenderer);
    // Set again after loading so the fill keeps growing from its left end.
    m_pProgressBarRenderer->setAnchorPoint(kProgressAnchor);
    // The full natural size, which plain mode crops from in setPercent.
    m_obProgressBarTextureSize = m_pProgressBarRenderer->getContentSize();
    progressBarRendererScaleChangedWithSize();
}

void Slider::loadBallTextures(const char* normal, const char* pressed, const char* disabled, int textureType)
{
    loadBallNormalTexture(normal, textureType);
    loadBallPressedTexture(pressed, textureType);
    loadBallDisabledTexture(disabled, textureType);
}

void Slider::loadBallNormalTexture(const char* name, int textureType)
{
    loadBallPart(m_pSlidBallNormalRenderer, m_strSlidBallNormalTextureFile, m_eBallNTexType, name, textureType);
}

void Slider::loadBallPressedTexture(const char* name, int textureType)
{
    loadBallPart(m_pSlidBallPressedRenderer, m_strSlidBallPressedTextureFile, m_eBallPTexType, name, textureType);
}

void Slider::loadBallDisabledTexture(const char* name, int textureType)
{
    loadBallPart(m_pSlidBallDisabledRenderer, m_strSlidBallDisabledTextureFile, m_eBallDTexType, name, textureType);
}

void Slider::setScale9Enabled(bool enabled)
{
    // No change, no rebuild. Otherwise the old track and fill are removed with cleanup, new
    // renderers of the chosen kind reload the stored textures (never-loaded ones are skipped by
    // the empty-name check), and the stored cap insets are applied to them.
    if (m_bScale9Enabled == enabled) {
        return;
    }
    m_bScale9Enabled = enabled;
    removeChild(m_pBarRenderer, true);
    removeChild(m_pProgressBarRenderer, true);
    m_pBarRenderer = createImageRenderer(enabled);
    m_pProgressBarRenderer = createImageRenderer(enabled);
    loadBarTexture(m_strTextureFile.c_str(), m_eBarTexType);
    loadProgressBarTexture(m_strProgressBarTextureFile.c_str(), m_eProgressBarTexType);
    addRendererNode(m_pBarRenderer, kBarZOrder);
    addRendererNode(m_pProgressBarRenderer, kProgressBarZOrder);
    switchIgnoreSizeForScale9(this, enabled, m_bPrevIgnoreSize);
    setBarCapInsets(m_obCapInsetsBarRenderer);
    setProgressBarCapInsets(m_obCapInsetsProgressBarRenderer);
}

void Slider::setBarCapInsets(const GXRect& capInsets)
{
    m_obCapInsetsBarRenderer = capInsets;
    setRendererCapInsets(m_pBarRenderer, capInsets);
}

void Slider::setProgressBarCapInsets(const GXRect& capInsets)
{
    m_obCapInsetsProgressBarRenderer = capInsets;
    setRendererCapInsets(m_pProgressBarRenderer, capInsets);
}

void Slider::setPercent(int percent)
{
    // Example: length 200 and percent 25 give fraction 0.25, thumb x = -100 + 50 = -50, and a
    // nine-slice fill 50 wide. The listener is not notified here; only the touch handlers do that.
    m_nPercent = std::clamp(percent, 0, 100);
    const float fraction = static_cast<float>(m_nPercent) / 100.0f;
    m_pSlidBallRenderer->setPosition(GXPoint(-m_fBarLength / 2.0f + m_fBarLength * fraction, 0.0f));
    if (m_bScale9Enabled) {
        setRendererPreferredSize(m_pProgressBarRenderer,
                                 GXSize(m_fBarLength * fraction, m_obProgressBarTextureSize.height));
    } else if (auto* sprite = dynamic_cast<GXSprite*>(m_pProgressBarRenderer)) {
        cropSpriteWidth(sprite, m_obProgressBarTextureSize.width * fraction);
    }
}

void Slider::addEventListenerSlider(GXObject* target, SliderEventSelector selector)
{
    m_pSliderEventListener = target;
    m_pfnSliderEventSelector = selector;
}

// Shared by the three thumb loaders; the references update that state's stored name and type.
void Slider::loadBallPart(GXSprite* renderer, std::string& fileName, int& storedType, const char* name, int textureType)
{
    if (!name || name[0] == '\0') {
        return;
    }
    fileName = name;
    storedType = textureType;
    loadImageRenderer(renderer, name, textureType, "Slider");
    applyColorAndOpacity(renderer);
}

void Slider::barRendererScaleChangedWithSize()
{
    // With ignored size the track keeps its natural size and the widget takes it; otherwise the
    // track is fitted to the widget. Either way the length is the widget's width.
    if (m_bIgnoreSize) {
        m_pBarRenderer->setScale(1.0f);
        m_obSize = m_pBarRenderer->getContentSize();
        m_fBarLength = m_obSize.width;
    } else {
        m_fBarLength = m_obSize.width;
        if (m_bScale9Enabled) {
            setRendererPreferredSize(m_pBarRenderer, m_obSize);
        } else if (!stretchRenderer(m_pBarRenderer, m_obSize, m_pBarRenderer->getContentSize())) {
            // A failed plain stretch leaves before the thumb and fill are placed again.
            return;
        }
    }
    setPercent(m_nPercent);
}

void Slider::progressBarRendererScaleChangedWithSize()
{
    if (m_bScale9Enabled) {
        // With ignored size in nine-slice mode the fill is not resized; otherwise the resized
        // fill's size becomes the full size that setPercent scales from.
        if (!m_bIgnoreSize) {
            setRendererPreferredSize(m_pProgressBarRenderer, m_obSize);
            m_obProgressBarTextureSize = m_pProgressBarRenderer->getContentSize();
        }
    } else if (!stretchRenderer(m_pProgressBarRenderer, m_obSize, m_obProgressBarTextureSize)) {
        return;
    }
    // With the left-middle anchor, x = -length/2 puts the fill's left end on the track's left end.
    m_pProgressBarRenderer->setPosition(GXPoint(-m_fBarLength / 2.0f, 0.0f));
    setPercent(m_nPercent);
}

int Slider::percentFromPoint(const GXPoint& worldPoint)
{
    // A track of no length has no position to map the finger to.
    if (m_fBarLength <= 0.0f) {
        return m_nPercent;
    }
    // Example: length 200 and local x -50 give (-50 + 100) / 200 × 100 = 25. The cast truncates
    // toward zero; points past either end give values outside 0..100 for setPercent to clamp.
    const float x = convertToNodeSpace(worldPoint).x;
    return static_cast<int>((x + m_fBarLength / 2.0f) / m_fBarLength * 100.0f);
}

void Slider::percentChangedEvent()
{
    // Both a target and a selector must be set.
    if (m_pSliderEventListener && m_pfnSliderEventSelector) {
        (m_pSliderEventListener->*m_pfnSliderEventSelector)(this, kSliderPercentChanged);
    }
}

}  // namespace gx::ui
