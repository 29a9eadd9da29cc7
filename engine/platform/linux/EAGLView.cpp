/*
 * Creates the desktop drawing surface, either over an SDL window or as a headless renderer, and
 * turns SDL pointer, finger and key events into the GL view's touch calls. viewWithFrame builds
 * and initialises the view, setupSurface picks the renderer and measures the window, and
 * resizeSurface takes the buffer size into size_, which the point conversions and the scale factor
 * then use. A successful initialisation makes the view both the shared EGL view and the shared
 * surface view; the destructor drops either registration only if it still points here. Each frame
 * ends in swapBuffers: subviews draw over the picture, it is resolved, optionally copied back,
 * then presented.
 */
#include "engine/platform/linux/EAGLView.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/GXDirector.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/platform/linux/GXES2Renderer.h"
#include "engine/platform/linux/GXES2WindowRenderer.h"

namespace gx {

// convertPixelFormat tells these apart by string contents, so any name other than the RGB565 one
// gives RGBA8.
const char* const kEAGLColorFormatRGB565 = "EAGLColorFormat565";
const char* const kEAGLColorFormatRGBA8 = "EAGLColorFormatRGBA8";

namespace {

// Set by initWithFrame once a surface exists, and cleared only by the destructor of that same
// view.
EAGLView* s_pSharedView = nullptr;

// The most touches one event hands to the GL view; it serves five at most anyway.
constexpr size_t kMaxTouchesPerEvent = 10;

// Both the press and the release of Escape or the application-control Back key count, so the key
// touches see a whole press.
bool isBackKey(const SDL_Event& event)
{
    return (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) &&
           (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK);
}

}  // namespace

EAGLView* EAGLView::viewWithFrame(const GXRect& frame, GXSurfaceKind eKind)
{
    // Each shorter creator fills in one default and calls the next: RGB565, then no depth buffer,
    // then no preserved backbuffer, no multisampling and no samples.
    return viewWithFrame(frame, eKind, kEAGLColorFormatRGB565);
}

EAGLView* EAGLView::viewWithFrame(const GXRect& frame, GXSurfaceKind eKind, const char* pszPixelFormat)
{
    return viewWithFrame(frame, eKind, pszPixelFormat, 0);
}

EAGLView* EAGLView::viewWithFrame(const GXRect& frame, GXSurfaceKind eKind, const char* pszPixelFormat,
                                  GLenum depthFormat)
{
    return viewWithFrame(frame, eKind, pszPixelFormat, depthFormat, false, false, 0);
}

EAGLView* EAGLView::viewWithFrame(const GXRect& frame, GXSurfaceKind eKind, const char* pszPixelFormat,
                                  GLenum depthFormat, bool bPreserveBackbuffer, bool bMultiSampling,
                                  unsigned uNumberOfSamples)
{
    // A failed initialisation releases the new view at once and answers null; a successful one
    // hands back an autoreleased view that the caller must retain to keep.
    auto* view = new EAGLView();
    if (!view->initWithFrame(frame, eKind, pszPixelFormat, depthFormat, bPreserveBackbuffer, bMultiSampling,
                             uNumberOfSamples)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool EAGLView::initWithFrame(const GXRect& frame, GXSurfaceKind eKind, const char* pszPixelFormat, GLenum depthFormat,
                             bool bPreserveBackbuffer, bool bMultiSampling, unsigned uNumberOfSamples)
{
    kind_ = eKind;
    // Bounds always start at the origin and use only the frame's size; a window replaces that size
    // with its measured one in setupSurface.
    bounds_ = GXRect(0, 0, frame.size.width, frame.size.height);
    isUseUITextField_ = true;
    markedText_.reset();
    // A null format falls back to RGB565, the same default the short creators pass.
    pixelformat_ = pszPixelFormat ? pszPixelFormat : kEAGLColorFormatRGB565;
    depthFormat_ = depthFormat;
    multiSampling_ = bMultiSampling;
    requestedSamples_ = uNumberOfSamples;
    preserveBackbuffer_ = bPreserveBackbuffer;
    // The view is registered as shared only after the surface exists, so a failed attempt leaves
    // any earlier shared view in place.
    if (!setupSurface()) {
        return false;
    }
    s_pSharedView = this;
    GXSurfaceViewProtocol::setSharedSurfaceView(this);
    // Both rectangles take the bounds after setupSurface, so a window gives its measured size
    // rather than the requested one.
    originalRect_ = frame_ = bounds_;
    keyboardShowNotification_.reset();
    return true;
}

EAGLView::~EAGLView()
{
    // The renderer belongs to the view and goes with it.
    delete renderer_;
    if (s_pSharedView == this) {
        s_pSharedView = nullptr;
    }
    if (GXSurfaceViewProtocol::sharedSurfaceView() == this) {
        GXSurfaceViewProtocol::setSharedSurfaceView(nullptr);
    }
}

bool EAGLView::setupSurface()
{
    const GLenum pixelFormat = convertPixelFormat(pixelformat_.c_str());
    // A window renderer opens its own window, and the bounds then take that window's size in
    // points.
    if (kind_ == GXSurfaceKind::kWindow) {
        auto* renderer = GXES2WindowRenderer::create("gx", static_cast<int>(bounds_.size.width),
                                                     static_cast<int>(bounds_.size.height), depthFormat_, pixelFormat,
                                                     multiSampling_, requestedSamples_);
        if (!renderer) {
            return false;
        }
        int windowWidth = 0;
        int windowHeight = 0;
        int drawableWidth = 0;
        int drawableHeight = 0;
        renderer->getWindowSize(&windowWidth, &windowHeight);
        renderer->getDrawableSize(&drawableWidth, &drawableHeight);
        bounds_.size = GXSize(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
        // Pixels per point, from drawable over window size: a 1600-pixel drawable in an 800-point
        // window gives 2; a zero window width falls back to 1.
        contentScaleFactor_ = windowWidth > 0 ? static_cast<float>(drawableWidth) / windowWidth : 1.0f;
        renderer_ = renderer;
    } else {
        renderer_ = GXES2Renderer::create(depthFormat_, pixelFormat, multiSampling_, requestedSamples_);
        GXAssert(renderer_, "OpenGL ES 2.O is required.");
    }
    // From here the flag says what the renderer actually set up, which may differ from what was
    // asked.
    multiSampling_ = renderer_->multiSampling();
    // Sizes the buffers and fills size_, which the conversions and windowResized depend on.
    resizeSurface();
    // A GL error here is only logged; setup still succeeds.
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        gxLog("OpenGL error 0x%04X in %s %d\n", error, __func__, __LINE__);
    }
    return true;
}

EAGLView* EAGLView::sharedEGLView()
{
    return s_pSharedView;
}

int EAGLView::getWidth() const
{
    // For example, bounds 800 wide at scale 1.5 give 1200; any fraction is truncated.
    return static_cast<int>(bounds_.size.width * contentScaleFactor_);
}

int EAGLView::getHeight() const
{
    return static_cast<int>(bounds_.size.height * contentScaleFactor_);
}

void EAGLView::makeCurrent()
{
    renderer_->makeCurrent();
}

void EAGLView::swapBuffers()
{
    // Subviews draw first so they are part of both the kept copy and the presented frame, and
    // resolving before the copy makes a multisampled frame readable from the default framebuffer.
    for (GXSurfaceSubview* subview : subviews_) {
        subview->drawOverFrame();
    }
    renderer_->resolve();
    if (keepLastFrame_) {
        keepFrame();
    }
    renderer_->present();
}

void EAGLView::keepFrame()
{
    // The read uses the renderer's backing size in pixels, not the bounds in points.
    const int width = renderer_->getBackingWidth();
    const int height = renderer_->getBackingHeight();
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(height));
    GLint boundFramebuffer = 0;
    // The current framebuffer binding is saved and put back afterwards, so drawing that follows is
    // not redirected.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, renderer_->defaultFrameBuffer());
    // Rows are read with no padding, so each is exactly width times 4 bytes, as the flip loop
    // below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(boundFramebuffer));
    // GL's first row is the bottom one; people read images from the top.
    lastFrame_.resize(pixels.size());
    // With height 3, output row 0 takes GL row 2 and output row 2 takes GL row 0.
    for (int row = 0; row < height; ++row) {
        std::memcpy(lastFrame_.data() + static_cast<size_t>(row) * rowBytes,
                    pixels.data() + static_cast<size_t>(height - 1 - row) * rowBytes, rowBytes);
    }
    lastFrameWidth_ = width;
    lastFrameHeight_ = height;
}

void EAGLView::resizeSurface()
{
    // The context is made current before the renderer resizes; size_ then takes the backing size
    // it reports, in pixels.
    renderer_->makeCurrent();
    renderer_->resizeFromLayer(this);
    size_ = GXSize(static_cast<float>(renderer_->getBackingWidth()), static_cast<float>(renderer_->getBackingHeight()));
}

void EAGLView::layoutSubviews()
{
    resizeSurface();
    GXDirector::sharedDirector()->drawScene();
}

void EAGLView::windowResized()
{
    // Only a window can change size; a headless view ignores this.
    if (kind_ != GXSurfaceKind::kWindow) {
        return;
    }
    int windowWidth = 0;
    int windowHeight = 0;
    static_cast<GXES2WindowRenderer*>(renderer_)->getWindowSize(&windowWidth, &windowHeight);
    // A zero or negative size is skipped, which also keeps the scale division below from dividing
    // by zero.
    if (windowWidth <= 0 || windowHeight <= 0) {
        return;
    }
    bounds_.size = GXSize(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    resizeSurface();
    // The scale is recomputed from the new backing size, so 1600 pixels over 800 points gives 2;
    // the GL view is then fitted in pixels.
    contentScaleFactor_ = size_.width / bounds_.size.width;
    GXEGLView::sharedOpenGLView()->fitSurface(size_.width, size_.height);
    GXDirector::sharedDirector()->drawScene();
}

void EAGLView::setContentScaleFactor(float fContentScaleFactor)
{
    // A window's scale comes from the desktop, and a zero or negative scale is refused; otherwise
    // the buffers are resized to the new scale at once.
    if (kind_ == GXSurfaceKind::kWindow || fContentScaleFactor <= 0.0f) {
        return;
    }
    contentScaleFactor_ = fContentScaleFactor;
    resizeSurface();
}

GLenum EAGLView::convertPixelFormat(const char* pszPixelFormat)
{
    // Null and any unknown name both give RGBA8.
    if (pszPixelFormat && std::strcmp(pszPixelFormat, kEAGLColorFormatRGB565) == 0) {
        return GL_RGB565;
    }
    return GL_RGBA8_OES;
}

GXPoint EAGLView::convertPointFromViewToSurface(const GXPoint& point) const
{
    // Maps the bounds onto the backing size: with bounds 800x600 at the origin and a 1600x1200
    // backing, (100, 50) becomes (200, 100).
    return GXPoint((point.x - bounds_.origin.x) / bounds_.size.width * size_.width,
                   (point.y - bounds_.origin.y) / bounds_.size.height * size_.height);
}

GXRect EAGLView::convertRectFromViewToSurface(const GXRect& rect) const
{
    const GXPoint origin = convertPointFromViewToSurface(rect.origin);
    // Only the origin is offset by the bounds origin; the size is scaled without it.
    return GXRect(origin.x, origin.y, rect.size.width * size_.width / bounds_.size.width,
                  rect.size.height * size_.height / bounds_.size.height);
}

namespace {

// The GL view's touch arrays: identifiers cut to 32 bits, points scaled to pixels.
struct GXTouchArrays {
    // Unused slots stay zero, and count says how many are filled.
    std::array<int, kMaxTouchesPerEvent> ids{};
    std::array<float, kMaxTouchesPerEvent> xs{};
    std::array<float, kMaxTouchesPerEvent> ys{};
    int count = 0;

    GXTouchArrays(const std::vector<GXPlatformTouch>& touches, float scale)
    {
        for (const GXPlatformTouch& touch : touches) {
            // Touches past the tenth are dropped rather than sent in a second call.
            if (static_cast<size_t>(count) == kMaxTouchesPerEvent) {
                break;
            }
            // The 64-bit identifier keeps its low 32 bits, so the mouse's -1 stays -1.
            ids[count] = static_cast<int>(static_cast<uint32_t>(touch.identifier));
            xs[count] = touch.x * scale;
            ys[count] = touch.y * scale;
            ++count;
        }
    }
};

}  // namespace

void EAGLView::sendTouches(void (GXEGLViewProtocol::*handler)(int, int[], float[], float[]),
                           const std::vector<GXPlatformTouch>& touches)
{
    // Points are scaled from view points to pixels by the content scale factor, then the chosen
    // handler runs on the shared GL view.
    GXTouchArrays arrays(touches, contentScaleFactor_);
    (GXEGLView::sharedOpenGLView()->*handler)(arrays.count, arrays.ids.data(), arrays.xs.data(), arrays.ys.data());
}

// A desktop keyboard covers nothing, so a press while text is typed is a
// press like any other: it first takes the focus from the field that holds
// it, unless it lands on that field, and then reaches the game.
void EAGLView::touchesBegan(const std::vector<GXPlatformTouch>& touches)
{
    // The focus is settled before the game sees the press.
    if (isKeyboardShown_) {
        handleTouchesAfterKeyboardShow(touches);
    }
    sendTouches(&GXEGLViewProtocol::handleTouchesBegin, touches);
}

void EAGLView::touchesMoved(const std::vector<GXPlatformTouch>& touches)
{
    sendTouches(&GXEGLViewProtocol::handleTouchesMove, touches);
}

void EAGLView::touchesEnded(const std::vector<GXPlatformTouch>& touches)
{
    sendTouches(&GXEGLViewProtocol::handleTouchesEnd, touches);
}

void EAGLView::touchesCancelled(const std::vector<GXPlatformTouch>& touches)
{
    sendTouches(&GXEGLViewProtocol::handleTouchesCancel, touches);
}

bool EAGLView::handleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL also reports touch-screen fingers as a mouse; they come in as fingers below.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_) {
            return false;
        }
        mouseDown_ = true;
        touchesBegan({{kMouseTouchIdentifier, static_cast<float>(event.button.x), static_cast<float>(event.button.y)}});
        return true;
    case SDL_MOUSEMOTION:
        // Motion with no button down is hover, and it is left unused.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) {
            return false;
        }
        touchesMoved({{kMouseTouchIdentifier, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}});
        return true;
    case SDL_MOUSEBUTTONUP:
        // Only the release of a press that was begun here ends the finger.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) {
            return false;
        }
        mouseDown_ = false;
        touchesEnded({{kMouseTouchIdentifier, static_cast<float>(event.button.x), static_cast<float>(event.button.y)}});
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Fingers come normalised to the window.
        const GXPlatformTouch touch = {static_cast<int64_t>(event.tfinger.fingerId),
                                       event.tfinger.x * bounds_.size.width, event.tfinger.y * bounds_.size.height};
        // For example, an x of 0.5 in bounds 800 wide lands at 400 points. Every finger event
        // counts as used.
        if (event.type == SDL_FINGERDOWN) {
            touchesBegan({touch});
        } else if (event.type == SDL_FINGERMOTION) {
            touchesMoved({touch});
        } else {
            touchesEnded({touch});
        }
        return true;
    }
    default:
        // Keys type while a field takes text; otherwise they may stand in for fingers.
        if (handleKeyboardEvent(event)) {
            return true;
        }
        // Escape still goes back while a field takes text: it closes the
        // field's pop-up as its close button does.
        return (!takesText() || isBackKey(event)) && keyTouches_.handleEvent(event);
    }
}

}  // namespace gx
