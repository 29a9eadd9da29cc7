#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/GXGeometry.h"
#include "engine/foundation/GXObject.h"
#include "engine/platform/GXGL.h"
#include "engine/platform/GXSurfaceViewProtocol.h"
#include "engine/platform/linux/GXKeyTouches.h"

union SDL_Event;

namespace gx {

class GXEGLViewProtocol;
class GXESRenderer;

// The colour format names a view is created with.
extern const char* const kEAGLColorFormatRGB565;
extern const char* const kEAGLColorFormatRGBA8;

// Where the view's frames go: a window on the desktop, or nowhere but a
// framebuffer object that a host or a test reads back.
enum class GXSurfaceKind {
    kWindow,
    kHeadless,
};

// The keyboard's four notices, and what each carries: its frame before and
// after, in the view's points from the top left, and the change's length.
enum class GXKeyboardNotificationName {
    kWillShow,
    kDidShow,
    kWillHide,
    kDidHide,
};

struct GXKeyboardNotification {
    GXKeyboardNotificationName name = GXKeyboardNotificationName::kWillShow;
    GXRect begin;
    GXRect end;
    double duration = 0.0;
};

// A touch as the desktop reports it: an identifier that stays the same from
// its begin to its end, and where it is in the view, in points from the top left.
struct GXPlatformTouch {
    int64_t identifier;
    float x;
    float y;
};

// The surface the engine draws on: it owns the GL context through its
// renderer, presents each frame, and turns the desktop's pointer and touch
// events into the GL view's touch entry points. There is one shared view, also
// registered as the shared surface view for the controls drawn over the frame.
class EAGLView : public GXObject, public GXSurfaceViewProtocol {
public:
    // The creators answer an autoreleased view, or null when no surface can be made.
    static EAGLView* viewWithFrame(const GXRect& frame, GXSurfaceKind eKind);
    static EAGLView* viewWithFrame(const GXRect& frame, GXSurfaceKind eKind, const char* pszPixelFormat);
    static EAGLView* viewWithFrame(const GXRect& frame, GXSurfaceKind eKind, const char* pszPixelFormat,
                                   GLenum depthFormat);
    static EAGLView* viewWithFrame(const GXRect& frame, GXSurfaceKind eKind, const char* pszPixelFormat,
                                   GLenum depthFormat, bool bPreserveBackbuffer, bool bMultiSampling,
                                   unsigned uNumberOfSamples);

    ~EAGLView() override;

    bool initWithFrame(const GXRect& frame, GXSurfaceKind eKind, const char* pszPixelFormat, GLenum depthFormat,
                       bool bPreserveBackbuffer, bool bMultiSampling, unsigned uNumberOfSamples);

    // Null before the first successful initialisation.
    static EAGLView* sharedEGLView();

    // The surface in pixels: the bounds times the content scale factor, truncated.
    int getWidth() const;
    int getHeight() const;
    const GXRect& getBounds() const override { return bounds_; }
    // Pixels per point: above 1 on a high-density screen. A window takes it
    // from the desktop; a headless surface may be given one, and its buffers
    // follow at once.
    float getContentScaleFactor() const override { return contentScaleFactor_; }
    void setContentScaleFactor(float fContentScaleFactor);

    void makeCurrent();
    // Presents the frame, keeping a copy first when asked to (keepLastFrame).
    void swapBuffers();
    // Resizes the buffers to the surface and draws a frame at once, so the
    // new size never shows an empty one.
    void layoutSubviews();
    // The window changed size (or went fullscreen): the surface follows it
    // and the GL view fits the picture into it.
    void windowResized();

    static GLenum convertPixelFormat(const char* pszPixelFormat);
    GXPoint convertPointFromViewToSurface(const GXPoint& point) const;
    GXRect convertRectFromViewToSurface(const GXRect& rect) const;

    const GXSize& surfaceSize() const { return size_; }
    const std::string& pixelFormat() const { return pixelformat_; }
    GLenum depthFormat() const { return depthFormat_; }
    GXESRenderer* renderer() const { return renderer_; }
    bool preserveBackbuffer() const { return preserveBackbuffer_; }
    bool multiSampling() const { return multiSampling_; }
    void setMultiSampling(bool bMultiSampling) { multiSampling_ = bMultiSampling; }
    GXSurfaceKind kind() const { return kind_; }

    // The keyboard: the view takes text input between these two calls. A
    // desktop keyboard covers nothing, so it shows as a rectangle of no
    // height at the bottom of the view.
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isUseUITextField() const { return isUseUITextField_; }

    // Typed text: to the focused subview if there is one, else to the text
    // input dispatcher while the view is the first responder.
    void insertText(const std::string& text);
    void deleteBackward();
    // Provisional text of an input method, kept until it is committed.
    void setMarkedText(const std::string& text);
    void unmarkText();
    const std::optional<std::string>& markedText() const { return markedText_; }
    bool hasText() const { return false; }

    // Turns a keyboard notice into design coordinates for the input delegates.
    void onUIKeyboardNotification(const GXKeyboardNotification& notification);
    bool isKeyboardShown() const override { return isKeyboardShown_; }
    const std::optional<GXKeyboardNotification>& keyboardShowNotification() const { return keyboardShowNotification_; }
    const GXRect& caretRect() const { return caretRect_; }
    // Moves the view up by a distance in design units to uncover a field,
    // at once; a distance of 0 or less puts it back.
    void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance) override;
    // Another field took the focus while the keyboard was up: its show
    // notice goes out again, so everything lays out for the new field.
    void doAnimationWhenAnotherEditBeClicked() override;
    // A press with the keyboard up takes the focus from the field that holds
    // it, an edit box's or one the view types into, unless the press lands on
    // that field; a field may refuse to let it go.
    void handleTouchesAfterKeyboardShow(const std::vector<GXPlatformTouch>& touches);
    // Where the view sits in its window, in points; its resting frame until
    // it moves for the keyboard.
    const GXRect& getFrame() const { return frame_; }

    void addSubview(GXSurfaceSubview* subview) override;
    void removeSubview(GXSurfaceSubview* subview) override;
    const std::vector<GXSurfaceSubview*>& subviews() const { return subviews_; }
    void subviewDidBecomeFirstResponder(GXSurfaceSubview* subview) override;
    void subviewDidResignFirstResponder(GXSurfaceSubview* subview) override;

    // The desktop's touches, at most 10 to an event; the GL view maps them onto its slots.
    void touchesBegan(const std::vector<GXPlatformTouch>& touches);
    void touchesMoved(const std::vector<GXPlatformTouch>& touches);
    void touchesEnded(const std::vector<GXPlatformTouch>& touches);
    void touchesCancelled(const std::vector<GXPlatformTouch>& touches);
    // Turns one window event into touches: the left mouse button is one
    // finger, touch-screen fingers are fingers. True when the event was used.
    bool handleEvent(const SDL_Event& event);
    // Once a frame: keys and gamepad buttons held down keep their fingers moving.
    void stepKeyTouches() { keyTouches_.step(); }

    // The GL view has ended: the surface leaves the screen and the host stops.
    void removeFromSuperview() { inSuperview_ = false; }
    bool isInSuperview() const { return inSuperview_; }

    // While set, every frame is read back before it is presented, so that
    // the last one can be written out after the window has moved on.
    void setKeepLastFrame(bool bKeep) { keepLastFrame_ = bKeep; }
    // The last kept frame, RGBA, top row first; empty when none was drawn.
    const std::vector<uint8_t>& lastFrame() const { return lastFrame_; }
    int lastFrameWidth() const { return lastFrameWidth_; }
    int lastFrameHeight() const { return lastFrameHeight_; }

    // The identifier the mouse's finger is known by.
    static constexpr int64_t kMouseTouchIdentifier = -1;

private:
    EAGLView() = default;
    bool setupSurface();
    void sendTouches(void (GXEGLViewProtocol::*handler)(int, int[], float[], float[]),
                     const std::vector<GXPlatformTouch>& touches);
    // Where a touch is in the design, as the touch dispatcher will see it.
    GXPoint designLocation(const GXPlatformTouch& touch) const;
    void resizeSurface();
    void keepFrame();
    bool handleKeyboardEvent(const SDL_Event& event);
    bool takesText() const { return !isUseUITextField_ || textResponder_ != nullptr; }
    // Raises the show or hide notices when the keyboard's state changes.
    void updateKeyboard();

    GXESRenderer* renderer_ = nullptr;
    GXSurfaceKind kind_ = GXSurfaceKind::kHeadless;
    GXRect bounds_;
    float contentScaleFactor_ = 1.0f;
    std::string pixelformat_;
    GLenum depthFormat_ = 0;
    bool preserveBackbuffer_ = false;
    GXSize size_;
    bool multiSampling_ = false;
    unsigned requestedSamples_ = 0;
    bool isUseUITextField_ = true;
    std::optional<std::string> markedText_;
    GXRect caretRect_;
    GXRect originalRect_;
    GXRect frame_;
    std::optional<GXKeyboardNotification> keyboardShowNotification_;
    bool isKeyboardShown_ = false;
    bool keyboardUp_ = false;
    std::vector<GXSurfaceSubview*> subviews_;
    GXSurfaceSubview* textResponder_ = nullptr;
    bool inSuperview_ = true;
    bool mouseDown_ = false;
    GXKeyTouches keyTouches_{this};
    bool keepLastFrame_ = false;
    std::vector<uint8_t> lastFrame_;
    int lastFrameWidth_ = 0;
    int lastFrameHeight_ = 0;
};

}  // namespace gx
