/*
 * Turns SDL keyboard and gamepad events into synthetic touches on the view, so that held keys
 * press, drag and tap the on-screen controls the current screen publishes. handleEvent maps each
 * event to a logical button, and press keeps, per button, a bit mask of the sources holding it;
 * only a change between held and not held calls pressed or released. Those drive three fingers: a
 * pad touch that follows the walk direction, an attack touch that begins on the attack control and
 * moves to the aim target, and short taps. viewPoint turns a published control point into view
 * coordinates, and send hands each touch to the view.
 */
#include "engine/platform/linux/GXKeyTouches.h"

#include <SDL.h>

#include "engine/GXDirector.h"
#include "engine/keypad_dispatcher/GXKeypadDispatcher.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXEGLView.h"

namespace gx {

namespace {

// The phases send turns into touchesBegan, touchesMoved or touchesEnded; any value other than the
// first two ends the touch.
enum Phase { kBegan, kMoved, kEnded };

// Past a third of its travel the stick counts as pushed.
constexpr int16_t kStickThreshold = 11000;

}  // namespace

GXKeyTouches::GXKeyTouches(EAGLView* pView) : m_pView(pView) {}

bool GXKeyTouches::handleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return keyEvent(event.key.keysym.sym, event.type == SDL_KEYDOWN, event.key.repeat != 0);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        return gamepadButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
    case SDL_CONTROLLERAXISMOTION:
        return stick(event.caxis.axis, event.caxis.value);
    case SDL_CONTROLLERDEVICEADDED:
        // A newly attached gamepad is opened so that SDL reports its button and axis events; a
        // failure is only logged, and the event still counts as taken.
        if (!SDL_GameControllerOpen(event.cdevice.which)) {
            gxLog("The gamepad %d cannot be opened: %s", event.cdevice.which, SDL_GetError());
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(event.cdevice.which)) {
            SDL_GameControllerClose(controller);
        }
        // A gamepad pulled out while held must not hold a finger down for ever.
        for (int button = 0; button < kButtonCount; ++button) {
            // Only the gamepad and stick bits are cleared, so a button also held on the keyboard
            // stays down; a button left with no source fires released, ending the pad or attack
            // touch.
            press(static_cast<Button>(button), kGamepadButton, false);
            press(static_cast<Button>(button), kStick, false);
        }
        return true;
    default:
        return false;
    }
}

bool GXKeyTouches::keyEvent(int32_t key, bool down, bool repeat)
{
    // kButtonCount stands for no button until the switch picks one; unmapped keys are reported as
    // not taken.
    Button button = kButtonCount;
    switch (key) {
    case SDLK_LEFT:
        button = kLeft;
        break;
    case SDLK_RIGHT:
        button = kRight;
        break;
    case SDLK_UP:
        button = kUp;
        break;
    case SDLK_DOWN:
        button = kDown;
        break;
    case SDLK_s:
        button = kSlideButton;
        break;
    case SDLK_z:
        button = kSpecialButton;
        break;
    case SDLK_p:
        button = kPauseButton;
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
        button = kConfirmButton;
        break;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        button = kBackButton;
        break;
    default:
        return false;
    }
    // A key held down repeats; a finger does not.
    return repeat || press(button, kKeyboard, down);
}

bool GXKeyTouches::gamepadButton(uint8_t sdlButton, bool down)
{
    Button button = kButtonCount;
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        button = kLeft;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        button = kRight;
        break;
    case SDL_CONTROLLER_BUTTON_A:
        // A maps to kUp, the forward attack; the d-pad's up has no mapping and is reported as not
        // taken.
        button = kUp;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        button = kDown;
        break;
    case SDL_CONTROLLER_BUTTON_X:
        button = kSlideButton;
        break;
    case SDL_CONTROLLER_BUTTON_Y:
        button = kSpecialButton;
        break;
    case SDL_CONTROLLER_BUTTON_START:
        button = kPauseButton;
        break;
    case SDL_CONTROLLER_BUTTON_BACK:
        button = kBackButton;
        break;
    default:
        return false;
    }
    return press(button, kGamepadButton, down);
}

bool GXKeyTouches::stick(uint8_t axis, int16_t value)
{
    // Only the left stick's horizontal axis is used; any other axis is reported as not taken.
    if (axis != SDL_CONTROLLER_AXIS_LEFTX) {
        return false;
    }
    // A value of -20000 holds left and releases right; 5000 releases both, being inside the dead
    // zone of plus or minus 11000.
    press(kLeft, kStick, value <= -kStickThreshold);
    press(kRight, kStick, value >= kStickThreshold);
    return true;
}

bool GXKeyTouches::press(Button button, Source source, bool down)
{
    // With keyboard (1) and gamepad (2) both holding a button the mask is 3; releasing the key
    // leaves 2, so released does not fire until the last source goes.
    const bool wasHeld = held(button);
    if (down) {
        m_aHeld[button] |= source;
    } else {
        m_aHeld[button] &= ~static_cast<unsigned>(source);
    }
    if (held(button) && !wasHeld) {
        pressed(button);
    } else if (!held(button) && wasHeld) {
        released(button);
    }
    return true;
}

void GXKeyTouches::pressed(Button button)
{
    switch (button) {
    case kLeft:
    case kRight:
        // The newest direction wins while both are held, through padDirection.
        m_eLastDirection = button;
        updatePad();
        break;
    case kUp:
    case kDown:
        m_eLastAim = button;
        // The attack touch begins without moving; the drag toward the target comes on release or
        // from step.
        updateAttack(false);
        break;
    case kSlideButton:
        slide();
        break;
    case kSpecialButton:
        tap(GXTouchControl::kSpecial);
        break;
    case kPauseButton:
        // On screens that publish no pause control, Start or P taps confirm instead.
        tap(GXTouchBindings::sharedBindings()->has(GXTouchControl::kPause) ? GXTouchControl::kPause
                                                                           : GXTouchControl::kConfirm);
        break;
    case kConfirmButton:
        tap(GXTouchControl::kConfirm);
        break;
    case kBackButton:
        // dispatchBack returning false means no layer took the back key, so the pause control is
        // tapped.
        if (!GXDirector::sharedDirector()->getKeypadDispatcher()->dispatchBack()) {
            tap(GXTouchControl::kPause);
        }
        break;
    case kButtonCount:
        break;
    }
}

void GXKeyTouches::released(Button button)
{
    switch (button) {
    case kLeft:
    case kRight:
    // Letting go of slide re-runs updatePad, so a pad-edge slide goes back to plain walking.
    case kSlideButton:
        updatePad();
        break;
    case kUp:
    case kDown:
        updateAttack(true);
        break;
    default:
        break;
    }
}

int GXKeyTouches::padDirection() const
{
    // Both held: the last pressed wins; with none held the result is -1.
    if (held(kLeft) && held(kRight)) {
        return m_eLastDirection;
    }
    if (held(kLeft)) {
        return kLeft;
    }
    return held(kRight) ? kRight : -1;
}

void GXKeyTouches::updatePad()
{
    const int direction = padDirection();
    GXPoint point;
    bool wanted = false;
    if (direction >= 0) {
        const bool left = direction == kLeft;
        // In the pad-edge mode, holding slide moves the pad touch onto the slide control of the
        // same side.
        const bool edge =
            held(kSlideButton) && GXTouchBindings::sharedBindings()->slideGesture() == GXSlideGesture::kPadEdge;
        const GXTouchControl control = edge ? (left ? GXTouchControl::kSlideLeft : GXTouchControl::kSlideRight)
                                            : (left ? GXTouchControl::kWalkLeft : GXTouchControl::kWalkRight);
        wanted = viewPoint(control, &point);
    }
    // A control the screen does not publish counts as not wanted, so the pad lifts rather than
    // staying at an old point.
    if (!wanted) {
        if (m_bPadDown) {
            m_bPadDown = false;
            send(kEnded, kPadTouch, m_obPadAt);
        }
        return;
    }
    if (!m_bPadDown) {
        m_bPadDown = true;
        m_obPadAt = point;
        send(kBegan, kPadTouch, point);
    } else if (!point.equals(m_obPadAt)) {
        m_obPadAt = point;
        send(kMoved, kPadTouch, point);
    }
}

void GXKeyTouches::updateAttack(bool moveNow)
{
    const bool up = held(kUp);
    const bool down = held(kDown);
    if (!up && !down) {
        if (m_bAttackDown) {
            m_bAttackDown = false;
            send(kEnded, kAttackTouch, m_obAttackAt);
        }
        return;
    }
    const Button aim = up && down ? m_eLastAim : (up ? kUp : kDown);
    GXPoint target;
    // Without a published target the attack touch is left as it is, neither begun nor ended.
    if (!viewPoint(aim == kUp ? GXTouchControl::kAttackForward : GXTouchControl::kAttackBack, &target)) {
        return;
    }
    if (!m_bAttackDown) {
        GXPoint start;
        // The touch starts on the attack control itself and moves to the aim target only when
        // moveNow is set.
        if (!viewPoint(GXTouchControl::kAttack, &start)) {
            return;
        }
        m_bAttackDown = true;
        m_obAttackAt = start;
        send(kBegan, kAttackTouch, start);
    }
    if (moveNow) {
        m_obAttackAt = target;
        send(kMoved, kAttackTouch, target);
    }
}

void GXKeyTouches::step()
{
    if (m_bAttackDown) {
        updateAttack(true);
    }
}

void GXKeyTouches::slide()
{
    const GXTouchBindings* bindings = GXTouchBindings::sharedBindings();
    // With no direction held, the last one pressed decides the side.
    const bool left = padDirection() >= 0 ? padDirection() == kLeft : m_eLastDirection == kLeft;
    switch (bindings->slideGesture()) {
    case GXSlideGesture::kTap:
        tap(GXTouchControl::kSlide);
        break;
    case GXSlideGesture::kPadEdge:
        // The slide key is already marked held here, so updatePad moves the down pad onto the
        // slide control.
        if (m_bPadDown) {
            updatePad();
        } else {
            tap(left ? GXTouchControl::kSlideLeft : GXTouchControl::kSlideRight);
        }
        break;
    case GXSlideGesture::kDoubleTap:
        if (m_bPadDown) {
            // Lifting the held pad and pressing it again at once is the double tap.
            send(kEnded, kPadTouch, m_obPadAt);
            send(kBegan, kPadTouch, m_obPadAt);
        } else {
            // Two quick taps on the walk control make the double tap.
            tap(left ? GXTouchControl::kWalkLeft : GXTouchControl::kWalkRight, 2);
        }
        break;
    }
}

void GXKeyTouches::tap(GXTouchControl control, int times)
{
    GXPoint point;
    if (!viewPoint(control, &point)) {
        return;
    }
    for (int i = 0; i < times; ++i) {
        send(kBegan, kTapTouch, point);
        send(kEnded, kTapTouch, point);
    }
}

bool GXKeyTouches::viewPoint(GXTouchControl control, GXPoint* pPoint) const
{
    const GXTouchBindings* bindings = GXTouchBindings::sharedBindings();
    GXEGLView* glView = GXEGLView::sharedOpenGLView();
    // Nothing is sent for a control the screen has not published, or before the GL view exists.
    if (!bindings->has(control) || !glView) {
        return false;
    }
    // The inverse of the road a touch takes: the director's projection
    // turns view points into GL points, so a few corrections from the plain
    // flip of y land on the published point; then the viewport's offset and
    // scale, and the view's pixels.
    const GXPoint world = bindings->pointOf(control);
    GXDirector* director = GXDirector::sharedDirector();
    GXPoint ui(world.x, director->getWinSize().height - world.y);
    // Each pass shifts ui by how far its GL image missed world, x with the error and y against it
    // because y is flipped; the number of passes is fixed at four.
    for (int i = 0; i < 4; ++i) {
        const GXPoint gl = director->convertToGL(ui);
        ui.x += world.x - gl.x;
        ui.y -= world.y - gl.y;
    }
    const GXRect& viewPort = glView->getViewPortRect();
    const float contentScale = m_pView->getContentScaleFactor();
    // The viewport's scale and offset map design points to framebuffer pixels; dividing by the
    // content scale gives view points.
    pPoint->x = (ui.x * glView->getScaleX() + viewPort.origin.x) / contentScale;
    pPoint->y = (ui.y * glView->getScaleY() + viewPort.origin.y) / contentScale;
    return true;
}

void GXKeyTouches::send(int phase, int64_t identifier, const GXPoint& point)
{
    // Each call sends one touch, so the pad, attack and tap fingers never share a list.
    const std::vector<GXPlatformTouch> touches = {{identifier, point.x, point.y}};
    switch (phase) {
    case kBegan:
        m_pView->touchesBegan(touches);
        break;
    case kMoved:
        m_pView->touchesMoved(touches);
        break;
    default:
        m_pView->touchesEnded(touches);
        break;
    }
}

}  // namespace gx
