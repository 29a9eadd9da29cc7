#pragma once

#include <array>

#include "engine/foundation/GXGeometry.h"

namespace gx {

// The on-screen controls that a keyboard or a gamepad can stand in for. A
// screen that has them says where they stand; the host presses there.
enum class GXTouchControl {
    kWalkLeft,
    kWalkRight,
    // The outer edge of each walk pad, where holding it slides.
    kSlideLeft,
    kSlideRight,
    kSlide,
    // The attack control, and where a drag toward the net and one away from it end.
    kAttack,
    kAttackForward,
    kAttackBack,
    kSpecial,
    kPause,
    // What a screen without a pause button takes as going on: Enter or Start.
    kConfirm,
    kCount,
};

// How the screen asks for a slide: a tap on its own button, holding a walk
// pad at its edge, or tapping a walk pad twice.
enum class GXSlideGesture {
    kTap,
    kPadEdge,
    kDoubleTap,
};

// Where the controls of the screen in front stand, in world (GL) points. A
// screen publishes them when it lays its controls out and withdraws them when
// it goes; an overlay may take the set over and give it back.
class GXTouchBindings {
public:
    static GXTouchBindings* sharedBindings();

    void publish(GXTouchControl control, const GXPoint& point);
    void withdraw(GXTouchControl control);
    void clear();
    bool has(GXTouchControl control) const;
    // (0, 0) for a control that is not published.
    GXPoint pointOf(GXTouchControl control) const;

    void setSlideGesture(GXSlideGesture gesture) { m_eSlideGesture = gesture; }
    GXSlideGesture slideGesture() const { return m_eSlideGesture; }

    // Whoever published last, so that a screen withdraws only its own set.
    void setOwner(const void* owner) { m_pOwner = owner; }
    const void* owner() const { return m_pOwner; }

private:
    struct Binding {
        GXPoint point;
        bool published = false;
    };
    std::array<Binding, static_cast<size_t>(GXTouchControl::kCount)> m_aBindings{};
    GXSlideGesture m_eSlideGesture = GXSlideGesture::kPadEdge;
    const void* m_pOwner = nullptr;
};

}  // namespace gx
