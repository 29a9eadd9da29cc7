#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include <array>
#include <cstdint>

#include "engine/foundation/GXGeometry.h"
#include "engine/platform/GXTouchBindings.h"

union SDL_Event;

namespace gx {

class EAGLView;

// A desktop player has one mouse but the match wants several fingers at once:
// the keyboard and a gamepad stand in for them by pressing, on touch slots the
// mouse leaves free, the controls that the screen in front has published
// (GXTouchBindings). Arrows or the stick hold a walk pad; Up or A drags the
// attack control toward the net while held (Down away from it) and lets go on
// release; S or X slides as the screen asks; Z or Y presses the special
// button; P or Start the pause button; Enter or Space (or Start
// where there is no pause button) the screen's confirm point. Escape or Back
// is the back key: it goes to the layer in front that wants it, and where no
// layer does, it presses the pause button (so that it pauses a match).
class GXKeyTouches {
public:
    explicit GXKeyTouches(EAGLView* pView);

    // True when the event was a key or gamepad event that this stand-in took.
    bool handleEvent(const SDL_Event& event);
    // Once a frame: a held drag keeps moving, so that it arms once the fighter is up.
    void step();

    // The identifiers of the stand-in's fingers, apart from the mouse's.
    static constexpr int64_t kPadTouch = -101;
    static constexpr int64_t kAttackTouch = -102;
    static constexpr int64_t kTapTouch = -103;

private:
    enum Button {
        kLeft,
        kRight,
        kUp,
        kDown,
        kSlideButton,
        kSpecialButton,
        kPauseButton,
        kConfirmButton,
        kBackButton,
        kButtonCount
    };
    // Each button may be held from several places at once; it is let go when none holds it.
    enum Source : unsigned { kKeyboard = 1, kGamepadButton = 2, kStick = 4 };

    bool press(Button button, Source source, bool down);
    bool keyEvent(int32_t key, bool down, bool repeat);
    bool gamepadButton(uint8_t button, bool down);
    bool stick(uint8_t axis, int16_t value);
    void pressed(Button button);
    void released(Button button);

    void updatePad();
    void updateAttack(bool moveNow);
    void slide();
    void tap(GXTouchControl control, int times = 1);
    bool held(Button button) const { return m_aHeld[button] != 0; }
    // The pad direction in force: the one pressed last of those held, or none.
    int padDirection() const;
    // A published control's place in the view's points, from the top left.
    bool viewPoint(GXTouchControl control, GXPoint* pPoint) const;
    void send(int phase, int64_t identifier, const GXPoint& point);

    EAGLView* m_pView;
    std::array<unsigned, kButtonCount> m_aHeld{};
    Button m_eLastDirection = kRight;
    Button m_eLastAim = kUp;
    bool m_bPadDown = false;
    GXPoint m_obPadAt;
    bool m_bAttackDown = false;
    GXPoint m_obAttackAt;
};

}  // namespace gx
