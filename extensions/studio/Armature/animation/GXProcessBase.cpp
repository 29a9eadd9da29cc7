/*
 * Advances the time base that movement players and bone tweens share. update turns elapsed seconds
 * into frames of the current phase and a percent of that phase, then calls updateHandler, where
 * subclasses end phases. play, pause, resume and stop only set the flags that update checks first.
 */
#include "extensions/studio/Armature/animation/GXProcessBase.h"

#include <cmath>

namespace gx::extension {

void GXProcessBase::update(float dt)
{
    if (m_bIsComplete || m_bIsPause) {
        return;
    }
    if (m_iRawDuration <= 0 || dt > 1) {
        return;
    }
    // A phase of zero or fewer frames counts as already finished.
    if (m_iNextFrameIndex <= 0) {
        m_fCurrentPercent = 1;
        m_fCurrentFrame = 0;
    } else {
        // Example: at scale 1 a dt of 1/60 adds one frame. In a 10-frame phase, frame 11 becomes
        // 12, giving percent 1.2, and the frame wraps to 2.
        m_fCurrentFrame += m_fProcessScale * (dt / m_fAnimationInternal);
        m_fCurrentPercent = m_fCurrentFrame / static_cast<float>(m_iNextFrameIndex);
        m_fCurrentFrame = std::fmod(m_fCurrentFrame, static_cast<float>(m_iNextFrameIndex));
    }
    updateHandler();
}

void GXProcessBase::play(int durationTo, int /*durationTween*/, int /*loop*/, int tweenEasing)
{
    m_bIsComplete = false;
    m_bIsPause = false;
    m_bIsPlaying = true;
    m_fCurrentFrame = 0;
    m_iNextFrameIndex = durationTo;
    m_eTweenEasing = tweenEasing;
}

void GXProcessBase::pause()
{
    m_bIsPause = true;
    m_bIsPlaying = false;
}

void GXProcessBase::resume()
{
    m_bIsPause = false;
    m_bIsPlaying = true;
}

void GXProcessBase::stop()
{
    m_bIsComplete = true;
    m_bIsPlaying = false;
}

int GXProcessBase::getCurrentFrameIndex()
{
    m_iCurFrameIndex = static_cast<int>(static_cast<float>(m_iRawDuration - 1) * m_fCurrentPercent);
    return m_iCurFrameIndex;
}

void GXProcessBase::gotoFrame(int frameIndex)
{
    if (m_eLoopType == ANIMATION_NO_LOOP) {
        m_eLoopType = ANIMATION_MAX;
    } else if (m_eLoopType == ANIMATION_TO_LOOP_FRONT) {
        m_eLoopType = ANIMATION_LOOP_FRONT;
    }
    m_iCurFrameIndex = frameIndex;
    m_iNextFrameIndex = m_iDurationTween;
}

}  // namespace gx::extension
