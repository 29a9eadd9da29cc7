/*
 * Builds the engine action that carries a widget from one timeline keyframe to the next, wrapped
 * in the frame's easing. Each frame kind makes a To action of the given duration toward its stored
 * target (move, scale, rotate, tint, fade) and passes it through getEasingAction, which picks a
 * curve by easing type or, for type -1, a bezier from the stored parameters. The base getAction
 * only logs and yields null, and the two-argument form ignores the source frame except for
 * rotation.
 */
#include "extensions/studio/timeline/ActionFrame.h"

#include <cstdint>

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXEaseBack.h"
#include "engine/actions/GXEaseBounce.h"
#include "engine/actions/GXEaseElastic.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXTintTo.h"
#include "engine/platform/GXCommon.h"
#include "extensions/studio/timeline/GXEaseBezierAction.h"
#include "extensions/studio/timeline/GXEaseCurveActions.h"

namespace gx::extension {

namespace {

// Adapts each ease class's create to one function-pointer type so the table below can hold them
// all.
template <class Ease>
GXActionInterval* ease(GXActionInterval* pAction)
{
    return Ease::create(pAction);
}

// The curve families by tween type, from 1 on; 11 is quadratic-out again,
// there being no quartic-out.
GXActionInterval* easeByType(int type, GXActionInterval* pAction)
{
    using Create = GXActionInterval* (*)(GXActionInterval*);
    // Built once, on first call; entries come in threes (in, out, in-out) per curve family.
    static const Create kEasings[] = {
        &ease<GXEaseSineIn>,
        &ease<GXEaseSineOut>,
        &ease<GXEaseSineInOut>,
        &ease<GXEaseQuadraticActionIn>,
        &ease<GXEaseQuadraticActionOut>,
        &ease<GXEaseQuadraticActionInOut>,
        &ease<GXEaseCubicActionIn>,
        &ease<GXEaseCubicActionOut>,
        &ease<GXEaseCubicActionInOut>,
        &ease<GXEaseQuarticActionIn>,
        &ease<GXEaseQuadraticActionOut>,
        &ease<GXEaseQuarticActionInOut>,
        &ease<GXEaseQuinticActionIn>,
        &ease<GXEaseQuinticActionOut>,
        &ease<GXEaseQuinticActionInOut>,
        &ease<GXEaseExponentialIn>,
        &ease<GXEaseExponentialOut>,
        &ease<GXEaseExponentialInOut>,
        &ease<GXEaseCircleActionIn>,
        &ease<GXEaseCircleActionOut>,
        &ease<GXEaseCircleActionInOut>,
        &ease<GXEaseElasticIn>,
        &ease<GXEaseElasticOut>,
        &ease<GXEaseElasticInOut>,
        &ease<GXEaseBackIn>,
        &ease<GXEaseBackOut>,
        &ease<GXEaseBackInOut>,
        &ease<GXEaseBounceIn>,
        &ease<GXEaseBounceOut>,
        &ease<GXEaseBounceInOut>,
    };
    constexpr int kCount = sizeof(kEasings) / sizeof(kEasings[0]);
    // Type 1 takes index 0; 0, negatives and anything past 30 return the action unwrapped.
    // Example: type 4 gives quadratic-in, type 30 bounce in-out.
    return type >= 1 && type <= kCount ? kEasings[type - 1](pAction) : pAction;
}

}  // namespace

// Easing type 0 falls outside the table, so a new frame animates without easing until its type is
// set.
ActionFrame::ActionFrame(int frameType) : m_frameType(frameType), m_frameIndex(0), m_easingType(0) {}

GXActionInterval* ActionFrame::getAction(float)
{
    // Frame kinds that do not override the one-argument form end here with a log line and no
    // action.
    gxLog("Need a definition of <getAction> for ActionFrame");
    return nullptr;
}

GXActionInterval* ActionFrame::getAction(float fDuration, ActionFrame*)
{
    return getAction(fDuration);
}

void ActionFrame::setEasingParameter(const std::vector<float>& parameters)
{
    m_easingParameter = parameters;
}

GXActionInterval* ActionFrame::getEasingAction(GXActionInterval* pAction)
{
    // A null action, such as the base getAction returns, stays null instead of being wrapped.
    if (!pAction) {
        return nullptr;
    }
    // Every type but -1 goes to the table, including out-of-range ones, which come back bare.
    if (m_easingType != -1) {
        return easeByType(m_easingType, pAction);
    }
    // A bezier frame written with fewer than four parameters takes 0 for the
    // ones it lacks.
    float p[4] = {};
    for (size_t i = 0; i < 4 && i < m_easingParameter.size(); ++i) {
        p[i] = m_easingParameter[i];
    }
    GXEaseBezierAction* pEase = GXEaseBezierAction::create(pAction);
    pEase->setBezierParameters(p[0], p[1], p[2], p[3]);
    return pEase;
}

ActionMoveFrame::ActionMoveFrame() : ActionFrame(kMove), m_position(0, 0) {}

GXActionInterval* ActionMoveFrame::getAction(float fDuration)
{
    return getEasingAction(GXMoveTo::create(fDuration, m_position));
}

ActionScaleFrame::ActionScaleFrame() : ActionFrame(kScale), m_scaleX(1), m_scaleY(1) {}

GXActionInterval* ActionScaleFrame::getAction(float fDuration)
{
    return getEasingAction(GXScaleTo::create(fDuration, m_scaleX, m_scaleY));
}

ActionRotationFrame::ActionRotationFrame() : ActionFrame(kRotation), m_rotation(0) {}

GXActionInterval* ActionRotationFrame::getAction(float fDuration)
{
    return getEasingAction(GXRotateTo::create(fDuration, m_rotation));
}

GXActionInterval* ActionRotationFrame::getAction(float fDuration, ActionFrame* pSrcFrame)
{
    auto* pSource = dynamic_cast<ActionRotationFrame*>(pSrcFrame);
    if (!pSource) {
        // Without a rotation frame to start from, fall back to an absolute RotateTo.
        return getAction(fDuration);
    }
    // Rotates by the difference between the two keyframes: a source at 30 and this frame at 390
    // give a RotateBy of 360, one full turn.
    return getEasingAction(GXRotateBy::create(fDuration, m_rotation - pSource->m_rotation));
}

ActionTintFrame::ActionTintFrame() : ActionFrame(kTint), m_color{255, 255, 255} {}

GXActionInterval* ActionTintFrame::getAction(float fDuration)
{
    return getEasingAction(GXTintTo::create(fDuration, m_color.r, m_color.g, m_color.b));
}

ActionFadeFrame::ActionFadeFrame() : ActionFrame(kFade), m_opacity(255) {}

GXActionInterval* ActionFadeFrame::getAction(float fDuration)
{
    // Through 64 bits: an opacity near the top of the int range rounds, as a
    // float, past what an int holds.
    const auto opacity = static_cast<std::uint8_t>(static_cast<std::int64_t>(m_opacity) & 0xff);
    // Only the low byte survives the mask: 300 gives 44, while 255 stays 255.
    return getEasingAction(GXFadeTo::create(fDuration, opacity));
}

}  // namespace gx::extension
