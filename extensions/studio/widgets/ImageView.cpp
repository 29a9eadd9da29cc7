/*
 * Shows one image as a widget through a single renderer node, and registers itself with the object
 * factory under the name ImageView. loadTexture records the file and texture type and loads them
 * into the renderer. It then takes the image's size as the content size, refits the renderer and
 * reapplies anchor, flips, colour and opacity. setScale9Enabled swaps the renderer for a new one
 * of the other kind and replays the stored file, type and cap insets into it, so those stored
 * fields are what carry over. fitRenderer keeps the widget's size and the renderer in step after
 * every load and every size change.
 */
#include "extensions/studio/widgets/ImageView.h"

#include "engine/foundation/gxCreate.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/WidgetImage.h"

namespace gx::ui {

namespace {

// Below zero, so the renderer sorts before children added at order zero or above.
constexpr int kRendererZOrder = -1;

GXObject* createImageView()
{
    return ImageView::create();
}

// A namespace-scope object, so the registration runs during static initialisation, before any
// reader asks the factory for this name.
const extension::ObjectFactory::TInfo s_imageViewRegistration("ImageView", createImageView);

}  // namespace

// m_pImageRenderer stays null until initRenderer creates it; every method here that dereferences
// it assumes that has happened.
ImageView::ImageView()
    : m_bScale9Enabled(false), m_bPrevIgnoreSize(true), m_pImageRenderer(nullptr), m_eImageTexType(kTextureResLocal)
{
}

ImageView::~ImageView() = default;

ImageView* ImageView::create()
{
    return gxCreate<ImageView>([](ImageView* view) { return view->init(); });
}

// The renderer takes the same anchor as the widget, so the image lines up with the widget's own
// box.
void ImageView::setAnchorPoint(const GXPoint& point)
{
    Widget::setAnchorPoint(point);
    m_pImageRenderer->setAnchorPoint(point);
}

// Returns the loaded image's size, not the widget's size in m_obSize; fitRenderer copies this one
// into m_obSize while the size is ignored.
const GXSize& ImageView::getContentSize()
{
    return m_obImageTextureSize;
}

void ImageView::setIgnoreSize(bool ignore)
{
    if (m_bScale9Enabled && ignore) {
        return;
    }
    Widget::setIgnoreSize(ignore);
    // Only accepted choices are remembered, and setScale9Enabled hands this value to
    // switchIgnoreSizeForScale9.
    m_bPrevIgnoreSize = ignore;
}

GXNode* ImageView::getRendererNode()
{
    return m_pImageRenderer;
}

std::string ImageView::getDescription() const
{
    return "ImageView";
}

void ImageView::onSizeChanged()
{
    Widget::onSizeChanged();
    fitRenderer();
}

void ImageView::initRenderer()
{
    // false asks for a plain renderer; setScale9Enabled(true) later replaces it with a nine-slice
    // one.
    m_pImageRenderer = createImageRenderer(false);
    addRendererNode(m_pImageRenderer, kRendererZOrder);
}

void ImageView::updateRendererColor()
{
    applyColor(m_pImageRenderer);
}

void ImageView::updateRendererOpacity()
{
    applyOpacity(m_pImageRenderer);
}

void ImageView::updateRendererColorAndOpacity()
{
    applyColorAndOpacity(m_pImageRenderer);
}

void ImageView::updateRendererFlipX()
{
    flipRendererX(m_pImageRenderer, m_bFlipX);
}

void ImageView::updateRendererFlipY()
{
    flipRendererY(m_pImageRenderer, m_bFlipY);
}

Widget* ImageView::createEmptyCopy()
{
    return ImageView::create();
}

void ImageView::copyOwnProperties(Widget* model)
{
    auto* view = dynamic_cast<ImageView*>(model);
    if (!view) {
        return;
    }
    // Copied before the mode switch, because setScale9Enabled passes m_bPrevIgnoreSize on. The
    // mode is set before the texture so the model's texture and insets load into the right kind of
    // renderer. An empty model file makes loadTexture return, keeping this view's own image.
    m_bPrevIgnoreSize = view->m_bPrevIgnoreSize;
    setScale9Enabled(view->m_bScale9Enabled);
    loadTexture(view->m_strTextureFile.c_str(), view->m_eImageTexType);
    setCapInsets(view->m_obCapInsets);
}

void ImageView::loadTexture(const char* name, int textureType)
{
    // Returns before touching the stored name and type, so the earlier texture stays loaded and
    // recorded.
    if (!name || name[0] == '\0') {
        return;
    }
    m_strTextureFile = name;
    m_eImageTexType = textureType;
    loadImageRenderer(m_pImageRenderer, name, textureType, "ImageView");
    // Reapplied after each load so the stored insets hold for the new image.
    setRendererCapInsets(m_pImageRenderer, m_obCapInsets);
    // Read back before fitRenderer, which uses it while the size is ignored.
    m_obImageTextureSize = m_pImageRenderer->getContentSize();
    fitRenderer();
    updateAnchorPoint();
    updateRendererFlipX();
    updateRendererFlipY();
    applyColorAndOpacity(m_pImageRenderer);
}

void ImageView::setScale9Enabled(bool enabled)
{
    if (m_bScale9Enabled == enabled) {
        return;
    }
    m_bScale9Enabled = enabled;
    // The old renderer is removed with cleanup. The new one is loaded from the stored file before
    // it is added; with no stored file loadTexture returns early and the new renderer stays empty.
    removeChild(m_pImageRenderer, true);
    m_pImageRenderer = createImageRenderer(enabled);
    loadTexture(m_strTextureFile.c_str(), m_eImageTexType);
    addRendererNode(m_pImageRenderer, kRendererZOrder);
    switchIgnoreSizeForScale9(this, enabled, m_bPrevIgnoreSize);
    // Reaches the new renderer, including insets set while the view was plain.
    setCapInsets(m_obCapInsets);
}

void ImageView::setCapInsets(const GXRect& capInsets)
{
    m_obCapInsets = capInsets;
    setRendererCapInsets(m_pImageRenderer, capInsets);
}

void ImageView::fitRenderer()
{
    // Example: image 40x30, widget 80x60. Ignored and plain: scale 1 and the widget becomes 40x30.
    // Not ignored and nine-slice: the renderer's preferred size becomes 80x60. Not ignored and
    // plain: stretchRenderer gets target 80x60 and content 40x30. Ignored with nine-slice on
    // changes nothing here.
    if (m_bIgnoreSize) {
        if (!m_bScale9Enabled) {
            m_pImageRenderer->setScale(1.0f);
            m_obSize = m_obImageTextureSize;
        }
        return;
    }
    if (m_bScale9Enabled) {
        setRendererPreferredSize(m_pImageRenderer, m_obSize);
        return;
    }
    stretchRenderer(m_pImageRenderer, m_obSize, m_pImageRenderer->getContentSize());
}

}  // namespace gx::ui
