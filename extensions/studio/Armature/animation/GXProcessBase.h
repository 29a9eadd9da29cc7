#pragma once

#include "engine/foundation/GXObject.h"

namespace gx::extension {

enum AnimationType {
    // The movement, or a bone's track, has no duration or one key frame.
    SINGLE_FRAME = -4,
    // Blending in; the movement then plays once.
    ANIMATION_NO_LOOP,
    // Blending in; the movement then loops.
    ANIMATION_TO_LOOP_FRONT,
    // Below this, percents are eased into the movement.
    ANIMATION_TO_LOOP_BACK,
    ANIMATION_LOOP_FRONT,
    ANIMATION_LOOP_BACK,
    // Playing the single pass after blending in.
    ANIMATION_MAX,
};

// The time base shared by a movement player and its bones' tweens: frames of
// 1/60 s, a phase of next-frame-index frames (the blend-in, then each pass)
// and the percent played of it.
class GXProcessBase : public GXObject {
public:
    GXProcessBase() = default;

    // Steps the current phase; a frame longer than a second is dropped.
    void update(float dt) override;
    virtual void play(int durationTo, int durationTween, int loop, int tweenEasing);
    virtual void pause();
    virtual void resume();
    virtual void stop();
    virtual int getCurrentFrameIndex();
    virtual void gotoFrame(int frameIndex);
    // Called after each step, to end phases and apply the percent.
    virtual void updateHandler() {}

    virtual float getProcessScale() const { return m_fProcessScale; }
    virtual void setProcessScale(float scale) { m_fProcessScale = scale; }
    virtual bool isPause() const { return m_bIsPause; }
    virtual void setIsPause(bool pause) { m_bIsPause = pause; }
    virtual bool isComplete() const { return m_bIsComplete; }
    virtual void setIsComplete(bool complete) { m_bIsComplete = complete; }
    virtual bool isPlaying() const { return m_bIsPlaying; }
    virtual void setIsPlaying(bool playing) { m_bIsPlaying = playing; }
    virtual float getCurrentPercent() const { return m_fCurrentPercent; }
    virtual void setCurrentPercent(float percent) { m_fCurrentPercent = percent; }
    virtual int getRawDuration() const { return m_iRawDuration; }
    virtual void setRawDuration(int duration) { m_iRawDuration = duration; }
    virtual int getLoopType() const { return m_eLoopType; }
    virtual void setLoopType(int loopType) { m_eLoopType = loopType; }
    virtual int getTweenEasing() const { return m_eTweenEasing; }
    virtual void setTweenEasing(int easing) { m_eTweenEasing = easing; }

protected:
    float m_fProcessScale = 1.0f;
    bool m_bIsPause = true;
    bool m_bIsComplete = true;
    bool m_bIsPlaying = false;
    float m_fCurrentPercent = 0.0f;
    int m_iRawDuration = 0;
    int m_eLoopType = ANIMATION_LOOP_BACK;
    int m_eTweenEasing = 0;
    int m_iDurationTween = 0;
    float m_fCurrentFrame = 0.0f;
    int m_iCurFrameIndex = 0;
    // Length of the current phase in frames.
    int m_iNextFrameIndex = 0;
    float m_fAnimationInternal = 1.0f / 60.0f;
};

}  // namespace gx::extension
