#pragma once

#include <string>

#include "engine/foundation/GXGeometry.h"

namespace gx {

// A control the platform's surface view draws over the GL frame: the edit
// box's text field. While it is the first responder the keyboard's text goes
// to it rather than to the engine.
class GXSurfaceSubview {
public:
    virtual ~GXSurfaceSubview() = default;
    // Drawn after the scene, before the frame is presented.
    virtual void drawOverFrame() = 0;
    virtual bool isFirstResponder() const = 0;
    virtual bool resignFirstResponder() = 0;
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    // An edit box's text field: a touch on the view while the keyboard is
    // up makes the focused one resign, unless the touch is on it.
    virtual bool isCustomUITextField() const { return false; }
    // Whether a point of the view (points, origin top left) is on the subview.
    virtual bool containsPoint(const GXPoint& /*point*/) const { return false; }
};

// What a control over the GL frame asks of the platform's surface view, the
// view that holds the GL surface and the keyboard: a place over the frame,
// the keyboard while it has the focus, and room made for the keyboard. Each
// platform's view registers itself as the shared one once it can draw.
class GXSurfaceViewProtocol {
public:
    // Null while no platform view is registered.
    static GXSurfaceViewProtocol* sharedSurfaceView();
    // A view registers itself when it is made and clears the registration
    // (null) as it goes.
    static void setSharedSurfaceView(GXSurfaceViewProtocol* pView);

    // In points, origin top left.
    virtual const GXRect& getBounds() const = 0;
    // Pixels per point.
    virtual float getContentScaleFactor() const = 0;

    // Subviews are not owned; each removes itself before it goes.
    virtual void addSubview(GXSurfaceSubview* subview) = 0;
    virtual void removeSubview(GXSurfaceSubview* subview) = 0;
    // A subview tells the view when it takes or gives up the keyboard.
    virtual void subviewDidBecomeFirstResponder(GXSurfaceSubview* subview) = 0;
    virtual void subviewDidResignFirstResponder(GXSurfaceSubview* subview) = 0;

    virtual bool isKeyboardShown() const = 0;
    // Moves the view up by a distance in design units to uncover a field;
    // a distance of 0 or less puts it back.
    virtual void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance) = 0;
    // Another field took the focus while the keyboard was up: everything
    // lays out for the new field as if the keyboard had just come up.
    virtual void doAnimationWhenAnotherEditBeClicked() = 0;

protected:
    ~GXSurfaceViewProtocol() = default;
};

}  // namespace gx
