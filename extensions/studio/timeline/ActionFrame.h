#pragma once

#include <vector>

#include "engine/GXTypes.h"
#include "engine/actions/GXActionInterval.h"
#include "engine/foundation/GXGeometry.h"
#include "engine/foundation/GXObject.h"

namespace gx::extension {

// One keyframe of a layout animation: the value one property of a widget has
// at one frame index, and the easing by which it gets there. Each kind makes
// the engine action that reaches its value over a given duration.
class ActionFrame : public GXObject {
public:
    // The kinds, also the index of the frame list that holds each.
    enum FrameType { kMove = 0, kScale = 1, kRotation = 2, kTint = 3, kFade = 4 };

    explicit ActionFrame(int frameType = -1);

    // The action reaching this frame's value, eased by the tween type; null
    // for a frame of no kind.
    virtual GXActionInterval* getAction(float fDuration);
    // The transition from the source frame to this one.
    virtual GXActionInterval* getAction(float fDuration, ActionFrame* pSrcFrame);
    virtual void setEasingParameter(const std::vector<float>& parameters);
    // The action wrapped in the easing the tween type selects.
    virtual GXActionInterval* getEasingAction(GXActionInterval* pAction);

    void setFrameIndex(int index) { m_frameIndex = index; }
    int getFrameIndex() const { return m_frameIndex; }
    void setEasingType(int easingType) { m_easingType = easingType; }
    int getEasingType() const { return m_easingType; }
    int getFrameType() const { return m_frameType; }
    const std::vector<float>& getEasingParameter() const { return m_easingParameter; }

protected:
    int m_frameType;
    int m_frameIndex;
    int m_easingType;
    std::vector<float> m_easingParameter;
};

class ActionMoveFrame : public ActionFrame {
public:
    ActionMoveFrame();
    using ActionFrame::getAction;
    GXActionInterval* getAction(float fDuration) override;
    void setPosition(const GXPoint& position) { m_position = position; }
    const GXPoint& getPosition() const { return m_position; }

private:
    GXPoint m_position;
};

class ActionScaleFrame : public ActionFrame {
public:
    ActionScaleFrame();
    using ActionFrame::getAction;
    GXActionInterval* getAction(float fDuration) override;
    void setScaleX(float scaleX) { m_scaleX = scaleX; }
    void setScaleY(float scaleY) { m_scaleY = scaleY; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

private:
    float m_scaleX;
    float m_scaleY;
};

class ActionRotationFrame : public ActionFrame {
public:
    ActionRotationFrame();
    GXActionInterval* getAction(float fDuration) override;
    // From a source frame the widget turns by the difference of the two
    // rotations, so 30 then 390 is a whole turn, not none.
    GXActionInterval* getAction(float fDuration, ActionFrame* pSrcFrame) override;
    void setRotation(float rotation) { m_rotation = rotation; }
    float getRotation() const { return m_rotation; }

private:
    float m_rotation;
};

class ActionTintFrame : public ActionFrame {
public:
    ActionTintFrame();
    using ActionFrame::getAction;
    GXActionInterval* getAction(float fDuration) override;
    void setColor(const _gxColor3B& color) { m_color = color; }
    const _gxColor3B& getColor() const { return m_color; }

private:
    _gxColor3B m_color;
};

class ActionFadeFrame : public ActionFrame {
public:
    ActionFadeFrame();
    using ActionFrame::getAction;
    // Fades to the low 8 bits of the opacity, as the file's integer wraps.
    GXActionInterval* getAction(float fDuration) override;
    void setOpacity(int opacity) { m_opacity = static_cast<float>(opacity); }
    float getOpacity() const { return m_opacity; }

private:
    float m_opacity;
};

}  // namespace gx::extension
