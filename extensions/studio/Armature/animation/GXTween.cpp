/*
 * Drives one bone's key-frame track on the shared time base. play picks the loop type and the
 * starting from and between frames. The base update then calls updateHandler, which ends or
 * restarts the blend-in and pass phases. updateFrameData finds the key-frame segment around the
 * played time, and tweenNodeTo writes from plus percent times between into the bone's tween data.
 * setBetween stores a segment as a start frame and a difference, and through arriveKeyFrame
 * applies the start frame's display, z order, blend and child movement.
 */
#include "extensions/studio/Armature/animation/GXTween.h"

#include <cmath>

#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXBone.h"
#include "extensions/studio/Armature/animation/GXArmatureAnimation.h"
#include "extensions/studio/Armature/utils/GXTweenFunction.h"

namespace gx::extension {

GXTween* GXTween::create(GXBone* bone)
{
    auto* tween = new GXTween();
    tween->init(bone);
    tween->autorelease();
    return tween;
}

// The tween owns the from and between frames that init creates with new.
GXTween::~GXTween()
{
    if (m_pFrom) {
        m_pFrom->release();
    }
    if (m_pBetween) {
        m_pBetween->release();
    }
}

bool GXTween::init(GXBone* bone)
{
    // init must run before play: it creates the from and between frames and caches the bone's
    // tween data, which tweenNodeTo writes by default.
    m_pFrom = new GXFrameData();
    m_pBetween = new GXFrameData();
    m_pBone = bone;
    m_pTweenData = m_pBone->getTweenData();
    m_pTweenData->displayIndex = -1;
    // A bone with no armature gets no animation here, so its key-frame events are not reported.
    m_pAnimation = m_pBone->getArmature() ? m_pBone->getArmature()->getAnimation() : nullptr;
    return true;
}

void GXTween::play(GXMovementBoneData* movementBoneData, int durationTo, int durationTween, int loop, int tweenEasing)
{
    GXProcessBase::play(durationTo, durationTween, loop, tweenEasing);
    // A nonzero loop makes the blend-in lead into looping passes. Zero leads to one pass, through
    // ANIMATION_NO_LOOP and then ANIMATION_MAX in updateHandler.
    m_eLoopType = loop ? ANIMATION_TO_LOOP_FRONT : ANIMATION_NO_LOOP;
    m_iTotalDuration = 0;
    m_iBetweenDuration = 0;
    m_iFromIndex = m_iToIndex = 0;

    // This is compared before the pointer is replaced. Replaying the same movement starts at its
    // first key frame instead of blending from the current pose.
    const bool difMovement = movementBoneData != m_pMovementBoneData;
    m_pMovementBoneData = movementBoneData;
    m_iRawDuration = static_cast<int>(m_pMovementBoneData->duration);

    GXFrameData* nextKeyFrame = m_pMovementBoneData->getFrameData(0);
    m_pTweenData->displayIndex = nextKeyFrame->displayIndex;

    const unsigned int frameCount = m_pMovementBoneData->frameList.count();
    // A zero duration or a single key frame leaves nothing to interpolate. SINGLE_FRAME ends at
    // percent 1 in updateHandler, so only the blend from the current pose remains, and not even
    // that when durationTo is 0.
    if (m_iRawDuration == 0 || frameCount == 1) {
        m_eLoopType = SINGLE_FRAME;
        if (durationTo == 0) {
            setBetween(nextKeyFrame, nextKeyFrame);
        } else {
            setBetween(m_pTweenData, nextKeyFrame);
        }
        m_eFrameTweenEasing = Linear;
    } else if (frameCount > 1) {
        // The pass length is the given tween duration times the track's scale. For example, 30
        // frames at scale 0.5 gives 15.
        m_iDurationTween = static_cast<int>(static_cast<float>(durationTween) * m_pMovementBoneData->scale);
        if (loop && m_pMovementBoneData->delay != 0) {
            // With a delay, a looping track blends toward the pose at 1 - delay of the pass. That
            // pose is computed into m_pBetween and then used as the blend target.
            setBetween(m_pTweenData, tweenNodeTo(updateFrameData(1 - m_pMovementBoneData->delay), m_pBetween));
        } else if (!difMovement || durationTo == 0) {
            setBetween(nextKeyFrame, nextKeyFrame);
        } else {
            setBetween(m_pTweenData, nextKeyFrame);
        }
    }
    // Writes the start pose at once, so the bone shows it before the first update.
    tweenNodeTo(0);
}

void GXTween::gotoAndPlay(int frameIndex)
{
    // gotoFrame sets the phase to the pass length and turns the blend-in loop types into pass
    // types, so the jump skips the blend.
    GXProcessBase::gotoFrame(frameIndex);
    // Clearing the segment state makes updateFrameData search again from the first key frame.
    m_iTotalDuration = 0;
    m_iBetweenDuration = 0;
    m_iFromIndex = m_iToIndex = 0;
    m_bIsPlaying = true;
    m_bIsComplete = m_bIsPause = false;
    // A track one frame long has nowhere to go: it stays at its start.
    m_fCurrentPercent =
        m_iRawDuration > 1 ? static_cast<float>(m_iCurFrameIndex) / static_cast<float>(m_iRawDuration - 1) : 0.0f;
    // Example: frame 15 of a 31-frame track gives percent 15/30 = 0.5. With a 60-frame pass, the
    // phase clock is set to 30.
    m_fCurrentFrame = static_cast<float>(m_iNextFrameIndex) * m_fCurrentPercent;
}

void GXTween::gotoAndPause(int frameIndex)
{
    gotoAndPlay(frameIndex);
    // After pausing, the frame and percent set by gotoAndPlay stay as they are, because update
    // returns early while paused.
    pause();
}

void GXTween::updateHandler()
{
    // A percent of 1 or more ends the current phase; what follows depends on the loop type.
    if (m_fCurrentPercent >= 1) {
        switch (m_eLoopType) {
        case SINGLE_FRAME:
            m_fCurrentPercent = 1;
            m_bIsPlaying = false;
            break;
        // The blend-in is over, and its overshoot carries into the single pass, rescaled from
        // blend frames to pass frames. Example: percent 1.2 over a 10-frame blend is 2 frames,
        // which is 0.05 of a 40-frame pass.
        case ANIMATION_NO_LOOP:
            m_eLoopType = ANIMATION_MAX;
            // A pass with no length completes at once.
            if (m_iDurationTween <= 0) {
                m_fCurrentPercent = 1;
            } else {
                m_fCurrentPercent = (m_fCurrentPercent - 1) * static_cast<float>(m_iNextFrameIndex) /
                                    static_cast<float>(m_iDurationTween);
            }
            if (m_fCurrentPercent >= 1) {
                m_fCurrentPercent = 1;
                m_bIsComplete = true;
                m_bIsPlaying = false;
                break;
            }
            // The phase becomes the pass, and the segment state is cleared so the search restarts
            // at the first key frame.
            m_iNextFrameIndex = m_iDurationTween;
            m_fCurrentFrame = m_fCurrentPercent * static_cast<float>(m_iNextFrameIndex);
            m_iTotalDuration = 0;
            m_iBetweenDuration = 0;
            m_iFromIndex = m_iToIndex = 0;
            break;
        case ANIMATION_MAX:
            // The single pass has ended, so the pose holds at its end and the tween is complete.
            m_fCurrentPercent = 1;
            m_bIsComplete = true;
            m_bIsPlaying = false;
            break;
        case ANIMATION_TO_LOOP_FRONT:
            // The blend-in is over for a looping track, so the first pass starts. With a delay it
            // starts partway in. Example: delay 0.25 over 40 frames starts at frame 30, percent
            // 0.75.
            m_eLoopType = ANIMATION_LOOP_FRONT;
            // A length of at least 1 keeps the divisions here and in update defined.
            m_iNextFrameIndex = m_iDurationTween > 0 ? m_iDurationTween : 1;
            if (m_pMovementBoneData->delay != 0) {
                m_fCurrentFrame = (1 - m_pMovementBoneData->delay) * static_cast<float>(m_iNextFrameIndex);
                m_fCurrentPercent = m_fCurrentFrame / static_cast<float>(m_iNextFrameIndex);
            } else {
                m_fCurrentPercent = 0;
                m_fCurrentFrame = 0;
            }
            m_iTotalDuration = 0;
            m_iBetweenDuration = 0;
            m_iFromIndex = m_iToIndex = 0;
            break;
        default:
            // The search starts again from the wrapped time: searching from
            // the end of the pass would raise the pass's events a second time.
            m_fCurrentFrame = std::fmod(m_fCurrentFrame, static_cast<float>(m_iNextFrameIndex));
            m_fCurrentPercent = std::fmod(m_fCurrentPercent, 1.0f);
            // Zeroing the total and between durations makes updateFrameData search for a new
            // segment on this step.
            m_iTotalDuration = 0;
            m_iBetweenDuration = 0;
            break;
        }
    }

    // While blending in, the pose eases out into the first key frame.
    if (m_fCurrentPercent < 1 && m_eLoopType < ANIMATION_TO_LOOP_BACK) {
        // SINGLE_FRAME is below the limit too, so its blend is eased the same way. Example:
        // percent 0.5 becomes sin(pi/4), about 0.707.
        m_fCurrentPercent = static_cast<float>(std::sin(static_cast<double>(m_fCurrentPercent) * M_PI / 2));
    }
    float percent = m_fCurrentPercent;
    // Only the pass types map the percent through the key frames. During the blend-in the percent
    // applies directly to the from and between frames set by play.
    if (m_eLoopType > ANIMATION_TO_LOOP_BACK) {
        percent = updateFrameData(percent);
    }
    // A frame easing of TWEEN_EASING_MAX leaves the pose untouched for this step.
    if (m_eFrameTweenEasing != TWEEN_EASING_MAX) {
        tweenNodeTo(percent);
    }
}

void GXTween::setBetween(GXFrameData* from, GXFrameData* to, bool limit)
{
    // When only one end has a display index of 0 or more, both ends take that end's values and the
    // difference is zero. The pose then jumps instead of blending toward a frame that has no
    // display.
    if (from->displayIndex < 0 && to->displayIndex >= 0) {
        m_pFrom->copy(to);
        m_pBetween->subtract(to, to, limit);
    } else if (to->displayIndex < 0 && from->displayIndex >= 0) {
        m_pFrom->copy(from);
        m_pBetween->subtract(to, to, limit);
    } else {
        m_pFrom->copy(from);
        m_pBetween->subtract(from, to, limit);
    }
    // A from frame not marked as tweened is copied straight into the tween data. tweenNodeTo then
    // holds percent at 0, so the pose stays on that frame.
    if (!m_pFrom->isTween) {
        m_pTweenData->copy(m_pFrom);
        m_pTweenData->isTween = true;
    }
    // Side effects always come from the from frame, even when the first branch took its values
    // from the to frame.
    arriveKeyFrame(from);
}

void GXTween::arriveKeyFrame(GXFrameData* keyFrameData)
{
    if (!keyFrameData) {
        return;
    }
    GXDisplayManager* displayManager = m_pBone->getDisplayManager();
    // A display forced on the bone is kept; otherwise the key frame's display index is applied.
    if (!displayManager->isForceChangeDisplay()) {
        displayManager->changeDisplayWithIndex(keyFrameData->displayIndex, false);
    }
    m_pTweenData->zOrder = keyFrameData->zOrder;
    m_pBone->updateZOrder();
    m_pBone->setBlendFunc(keyFrameData->blendFunc);

    GXArmature* childArmature = m_pBone->getChildArmature();
    // A key frame that names a movement starts that movement on the bone's child armature.
    if (childArmature && !keyFrameData->movementName.empty()) {
        childArmature->getAnimation()->play(keyFrameData->movementName.c_str());
    }
}

GXFrameData* GXTween::tweenNodeTo(float percent, GXFrameData* node)
{
    node = node ? node : m_pTweenData;
    if (!m_pFrom->isTween) {
        percent = 0;
    }
    node->x = m_pFrom->x + percent * m_pBetween->x;
    node->y = m_pFrom->y + percent * m_pBetween->y;
    node->scaleX = m_pFrom->scaleX + percent * m_pBetween->scaleX;
    node->scaleY = m_pFrom->scaleY + percent * m_pBetween->scaleY;
    node->skewX = m_pFrom->skewX + percent * m_pBetween->skewX;
    node->skewY = m_pFrom->skewY + percent * m_pBetween->skewY;
    m_pBone->setTransformDirty(true);
    // Colour is tweened only when the difference carries colour.
    if (m_pBetween->useColor) {
        tweenColorTo(percent, node);
    }
    return node;
}

void GXTween::tweenColorTo(float percent, GXFrameData* node)
{
    // The channels are ints, so the scaled difference is truncated. For example, 0.5 × 255 = 127.5
    // adds 127.
    node->alpha = m_pFrom->alpha + static_cast<int>(percent * static_cast<float>(m_pBetween->alpha));
    node->red = m_pFrom->red + static_cast<int>(percent * static_cast<float>(m_pBetween->red));
    node->green = m_pFrom->green + static_cast<int>(percent * static_cast<float>(m_pBetween->green));
    node->blue = m_pFrom->blue + static_cast<int>(percent * static_cast<float>(m_pBetween->blue));
    m_pBone->updateColor();
}

float GXTween::updateFrameData(float currentPercent)
{
    // With a delay, the percent wraps into one pass, so 1.3 becomes 0.3. Without a delay it is
    // used as given.
    if (currentPercent > 1 && m_pMovementBoneData->delay != 0) {
        currentPercent = std::fmod(currentPercent, 1.0f);
    }
    // Played time runs over 0 to duration - 1 in key-frame units. Example: a 31-frame track at
    // percent 0.5 is at time 15.
    const float playedTime = static_cast<float>(m_iRawDuration - 1) * currentPercent;

    // The cached segment, from total to total + between, is reused while the time stays inside it;
    // otherwise a new segment is searched for.
    if (playedTime < static_cast<float>(m_iTotalDuration) ||
        playedTime >= static_cast<float>(m_iTotalDuration + m_iBetweenDuration)) {
        const int length = static_cast<int>(m_pMovementBoneData->frameList.count());
        GXFrameData* first = m_pMovementBoneData->getFrameData(0);
        GXFrameData* last = m_pMovementBoneData->getFrameData(length - 1);
        // Before the first key frame the pose holds there, and the phase percent is returned
        // unchanged.
        if (playedTime < static_cast<float>(first->frameIndex)) {
            setBetween(first, first);
            return m_fCurrentPercent;
        }
        // At or past the last key frame, the first step still runs the search so that frame's
        // event is raised. Later steps just hold the last frame.
        if (playedTime >= static_cast<float>(last->frameIndex)) {
            if (m_bPassLastFrame) {
                setBetween(last, last);
                return m_fCurrentPercent;
            }
            m_bPassLastFrame = true;
        } else {
            m_bPassLastFrame = false;
        }

        GXFrameData* from = nullptr;
        GXFrameData* to = nullptr;
        // The search walks forward from the previous to index, wrapping to 0 after the last key
        // frame, and reports the event of each key frame it passes. It stops on the segment that
        // holds the played time, on an exact key-frame hit, or on the last frame when passing it.
        do {
            m_iFromIndex = m_iToIndex;
            from = m_pMovementBoneData->getFrameData(m_iFromIndex);
            m_iTotalDuration = from->frameIndex;
            m_iToIndex = m_iFromIndex + 1;
            if (m_iToIndex >= length) {
                m_iToIndex = 0;
            }
            to = m_pMovementBoneData->getFrameData(m_iToIndex);

            if (!from->eventName.empty() && m_pAnimation && !m_pAnimation->isIgnoreFrameEvent()) {
                m_pAnimation->frameEvent(m_pBone, from->eventName.c_str(), from->frameIndex,
                                         static_cast<int>(playedTime));
            }
            if (playedTime == static_cast<float>(from->frameIndex) ||
                (m_bPassLastFrame && m_iFromIndex == length - 1)) {
                break;
            }
        } while (playedTime < static_cast<float>(from->frameIndex) || playedTime >= static_cast<float>(to->frameIndex));

        // Example: key frames at 10 and 20 give a between duration of 10.
        m_iBetweenDuration = to->frameIndex - from->frameIndex;
        m_eFrameTweenEasing = from->tweenEasing;
        setBetween(from, to, false);
    }

    // Example: time 15 in the segment from 10 to 20 gives 0.5. A zero-length segment gives 0.
    currentPercent = m_iBetweenDuration == 0
                         ? 0
                         : (playedTime - static_cast<float>(m_iTotalDuration)) / static_cast<float>(m_iBetweenDuration);

    // The key frame's own easing applies unless it is Linear, in which case the movement's easing
    // applies. Once past the last key frame, no easing is applied.
    const int tweenType = m_eFrameTweenEasing != Linear ? m_eFrameTweenEasing : m_eTweenEasing;
    if (tweenType != TWEEN_EASING_MAX && tweenType != Linear && !m_bPassLastFrame) {
        currentPercent = GXTweenFunction::tweenTo(currentPercent, tweenType, m_pFrom->easingParams);
    }
    return currentPercent;
}

}  // namespace gx::extension
