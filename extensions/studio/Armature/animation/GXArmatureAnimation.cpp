/*
 * Drives one armature's movements. play looks up a movement by name and resolves the -1 and zero
 * defaults for blend and tween lengths. It then gives each bone that has frames in the movement
 * its frame list and collects those tweens so update steps them after the base process.
 * updateHandler, which acts only once the percent reaches 1, turns the end of a pass into the next
 * loop state and emits movement events. playWithNames chains movements through updateMovementList
 * as each one completes. Frame and movement events are queued and delivered at the end of update.
 */
#include "extensions/studio/Armature/animation/GXArmatureAnimation.h"

#include <cmath>

#include "engine/foundation/GXInteger.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXCommon.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXBone.h"
#include "extensions/studio/Armature/animation/GXTween.h"

namespace gx::extension {

namespace {

template <typename Apply>
void forEachTween(GXArray* tweens, Apply apply)
{
    GXObject* object = nullptr;
    GXARRAY_FOREACH(tweens, object)
    {
        apply(static_cast<GXTween*>(object));
    }
}

// Bones are visited in the bone dictionary's order.
template <typename Apply>
void forEachBone(GXArmature* armature, Apply apply)
{
    GXDictElement* element = nullptr;
    GXDICT_FOREACH(armature->getBoneDic(), element)
    {
        apply(static_cast<GXBone*>(element->getObject()));
    }
}

}  // namespace

GXArmatureAnimation* GXArmatureAnimation::create(GXArmature* armature)
{
    auto* animation = new GXArmatureAnimation();
    animation->init(armature);
    animation->autorelease();
    return animation;
}

GXArmatureAnimation::~GXArmatureAnimation()
{
    // The tween list was created in init, and the animation data and user object were retained by
    // their setters; these are the three references owned here.
    for (GXObject* object :
         {static_cast<GXObject*>(m_pTweenList), static_cast<GXObject*>(m_pAnimationData), m_pUserObject}) {
        if (object) {
            object->release();
        }
    }
}

bool GXArmatureAnimation::init(GXArmature* armature)
{
    m_pArmature = armature;
    if (m_pTweenList) {
        m_pTweenList->release();
    }
    m_pTweenList = new GXArray();
    return true;
}

void GXArmatureAnimation::pause()
{
    forEachTween(m_pTweenList, [](GXTween* tween) { tween->pause(); });
    GXProcessBase::pause();
}

void GXArmatureAnimation::resume()
{
    forEachTween(m_pTweenList, [](GXTween* tween) { tween->resume(); });
    GXProcessBase::resume();
}

void GXArmatureAnimation::stop()
{
    forEachTween(m_pTweenList, [](GXTween* tween) { tween->stop(); });
    // Clearing the list stops update from stepping these tweens until the next play.
    m_pTweenList->removeAllObjects();
    GXProcessBase::stop();
}

void GXArmatureAnimation::setSpeedScale(float speedScale)
{
    if (speedScale == m_fSpeedScale) {
        return;
    }
    m_fSpeedScale = speedScale;
    // Without a movement, the scale is the speed alone; with one, it is the speed times the
    // movement's scale. For example, speed 2 on a movement of scale 0.5 gives 1.
    m_fProcessScale = m_pMovementData ? m_fSpeedScale * m_pMovementData->scale : m_fSpeedScale;
    const float processScale = m_fProcessScale;
    forEachBone(m_pArmature, [processScale](GXBone* bone) {
        bone->getTween()->setProcessScale(processScale);
        if (bone->getChildArmature()) {
            // A child armature receives the product as its speed, so its own movement's scale
            // multiplies it again.
            bone->getChildArmature()->getAnimation()->setSpeedScale(processScale);
        }
    });
}

void GXArmatureAnimation::play(const char* animationName, int durationTo, int durationTween, int loop, int tweenEasing)
{
    GXMovementData* movementData = m_pAnimationData ? m_pAnimationData->getMovement(animationName) : nullptr;
    // Covers a missing name and missing animation data alike: the movement is not changed.
    if (!movementData) {
        gxLog("gx: armature '%s' has no movement '%s'", m_pArmature ? m_pArmature->getName().c_str() : "",
              animationName ? animationName : "(null)");
        return;
    }
    m_pMovementData = movementData;
    m_iRawDuration = m_pMovementData->duration;
    m_strMovementID = animationName;
    m_fProcessScale = m_fSpeedScale * m_pMovementData->scale;

    // -1 takes the blend length from the movement.
    durationTo = durationTo == -1 ? m_pMovementData->durationTo : durationTo;
    if (durationTween == -1) {
        durationTween = m_pMovementData->durationTween;
    }
    // Zero, whether given or taken from the movement, stretches the tween over the whole movement.
    // For example, durationTween 0 on a 30-frame movement becomes 30.
    durationTween = durationTween == 0 ? m_pMovementData->duration : durationTween;
    tweenEasing = tweenEasing == TWEEN_EASING_MAX ? m_pMovementData->tweenEasing : tweenEasing;
    // A negative loop takes the movement's own flag, and any non-zero loop asks for looping.
    loop = loop < 0 ? static_cast<int>(m_pMovementData->loop) : loop;

    // A direct play leaves any list run. updateMovementList sets the flag back after its own calls
    // to play.
    m_bOnMovementList = false;
    GXProcessBase::play(durationTo, durationTween, loop, tweenEasing);

    if (m_iRawDuration == 0) {
        m_eLoopType = SINGLE_FRAME;
    } else {
        // A looping movement starts in ANIMATION_TO_LOOP_FRONT, which becomes ANIMATION_LOOP_FRONT
        // at the end of its first pass.
        m_eLoopType = loop ? ANIMATION_TO_LOOP_FRONT : ANIMATION_NO_LOOP;
        m_iDurationTween = durationTween;
    }

    // The tween list is rebuilt, so only bones with frames in this movement are stepped.
    m_pTweenList->removeAllObjects();
    forEachBone(m_pArmature, [&](GXBone* bone) {
        GXMovementBoneData* movementBoneData = m_pMovementData->getMovementBoneData(bone->getName().c_str());
        GXTween* tween = bone->getTween();
        if (movementBoneData && movementBoneData->frameList.count() > 0) {
            m_pTweenList->addObject(tween);
            // The movement's length is written into the bone record before the tween reads it.
            movementBoneData->duration = static_cast<float>(m_pMovementData->duration);
            tween->play(movementBoneData, durationTo, durationTween, loop, tweenEasing);
            tween->setProcessScale(m_fProcessScale);
            if (bone->getChildArmature()) {
                bone->getChildArmature()->getAnimation()->setSpeedScale(m_fProcessScale);
            }
        } else if (!bone->isIgnoreMovementBoneData()) {
            bone->getDisplayManager()->changeDisplayWithIndex(-1, false);
            tween->stop();
        }
    });
    // Updating with zero time applies the new pose at once, without waiting for a tick.
    m_pArmature->update(0);
}

void GXArmatureAnimation::playByIndex(int animationIndex, int durationTo, int durationTween, int loop, int tweenEasing)
{
    playWithIndex(animationIndex, durationTo, durationTween, loop, tweenEasing);
}

void GXArmatureAnimation::playWithIndex(int animationIndex, int durationTo, int durationTween, int loop,
                                        int tweenEasing)
{
    const std::vector<std::string>& names = m_pAnimationData->movementNames;
    // The index must lie within the armature's list of movement names.
    GXAssert((animationIndex > -1) && (static_cast<unsigned int>(animationIndex) < names.size()),
             "the movement index is past the armature's list of movements");
    play(names[static_cast<size_t>(animationIndex)].c_str(), durationTo, durationTween, loop, tweenEasing);
}

void GXArmatureAnimation::playWithNames(const std::vector<std::string>& movementNames, int durationTo, bool loop)
{
    m_sMovementList.clear();
    m_bMovementListLoop = loop;
    m_iMovementListDurationTo = durationTo;
    m_bOnMovementList = true;
    // The run starts from the first name, and updateMovementList plays it straight away.
    m_uMovementIndex = 0;
    m_sMovementList = movementNames;
    updateMovementList();
}

void GXArmatureAnimation::playWithIndexes(const std::vector<int>& movementIndexes, int durationTo, bool loop)
{
    const std::vector<std::string>& names = m_pAnimationData->movementNames;
    std::vector<std::string> list;
    for (int index : movementIndexes) {
        GXAssert(index > -1 && static_cast<unsigned int>(index) < names.size(),
                 "a movement index of the list is past the armature's list of movements");
        list.push_back(names[static_cast<size_t>(index)]);
    }
    playWithNames(list, durationTo, loop);
}

void GXArmatureAnimation::playWithArray(GXArray* movementNames, int durationTo, bool loop)
{
    std::vector<std::string> names;
    GXObject* object = nullptr;
    GXARRAY_FOREACH(movementNames, object)
    {
        // Items that are not strings are skipped, so an array of three holding one number plays
        // two movements.
        if (auto* name = dynamic_cast<GXString*>(object)) {
            names.push_back(name->getCString());
        }
    }
    playWithNames(names, durationTo, loop);
}

void GXArmatureAnimation::playWithIndexArray(GXArray* movementIndexes, int durationTo, bool loop)
{
    std::vector<int> indexes;
    GXObject* object = nullptr;
    GXARRAY_FOREACH(movementIndexes, object)
    {
        if (auto* index = dynamic_cast<GXInteger*>(object)) {
            indexes.push_back(index->getValue());
        }
    }
    playWithIndexes(indexes, durationTo, loop);
}

void GXArmatureAnimation::gotoAndPlay(int frameIndex)
{
    // The frame must lie in [0, duration); otherwise nothing changes.
    if (!m_pMovementData || frameIndex < 0 || frameIndex >= m_pMovementData->duration) {
        return;
    }
    // m_bIgnoreFrameEvent is held true for the jump and its earlier value is put back afterwards.
    const bool ignoreFrameEvent = m_bIgnoreFrameEvent;
    m_bIgnoreFrameEvent = true;
    m_bIsPlaying = true;
    m_bIsComplete = m_bIsPause = false;

    GXProcessBase::gotoFrame(frameIndex);
    // A movement one frame long has nowhere to go: it stays at its start.
    m_fCurrentPercent = m_pMovementData->duration > 1
                            ? static_cast<float>(m_iCurFrameIndex) / static_cast<float>(m_pMovementData->duration - 1)
                            : 0.0f;
    // If gotoFrame leaves the current index at 15 on a 31-frame movement, the percent is 15/30 =
    // 0.5, and the current frame is that share of m_iNextFrameIndex.
    m_fCurrentFrame = static_cast<float>(m_iNextFrameIndex) * m_fCurrentPercent;
    forEachTween(m_pTweenList, [frameIndex](GXTween* tween) { tween->gotoAndPlay(frameIndex); });
    m_pArmature->update(0);
    m_bIgnoreFrameEvent = ignoreFrameEvent;
}

void GXArmatureAnimation::gotoAndPause(int frameIndex)
{
    gotoAndPlay(frameIndex);
    // The pause comes after the play, so the pose at that frame is applied before freezing.
    pause();
}

int GXArmatureAnimation::getMovementCount() const
{
    return m_pAnimationData ? m_pAnimationData->getMovementCount() : 0;
}

void GXArmatureAnimation::update(float dt)
{
    GXProcessBase::update(dt);
    forEachTween(m_pTweenList, [dt](GXTween* tween) { tween->update(dt); });

    // Each event is copied and popped before its callback runs, so a callback that queues events
    // or plays another movement does not disturb the loop. Frame callbacks run with
    // m_bIgnoreFrameEvent set, and it is cleared after each one.
    while (!m_sFrameEventQueue.empty()) {
        const GXFrameEvent event = m_sFrameEventQueue.front();
        m_sFrameEventQueue.pop_front();
        m_bIgnoreFrameEvent = true;
        // The listener is checked for each event, so clearing it in a callback stops delivery of
        // the rest.
        if (m_sFrameEventTarget && m_sFrameEventCallFunc) {
            (m_sFrameEventTarget->*m_sFrameEventCallFunc)(event.bone, event.frameEventName.c_str(),
                                                          event.originFrameIndex, event.currentFrameIndex);
        }
        m_bIgnoreFrameEvent = false;
    }
    while (!m_sMovementEventQueue.empty()) {
        const GXMovementEvent event = m_sMovementEventQueue.front();
        m_sMovementEventQueue.pop_front();
        if (m_sMovementEventTarget && m_sMovementEventCallFunc) {
            (m_sMovementEventTarget->*m_sMovementEventCallFunc)(event.armature, event.movementType,
                                                                event.movementID.c_str());
        }
    }
}

void GXArmatureAnimation::updateHandler()
{
    // Nothing happens until the pass reaches its end.
    if (m_fCurrentPercent < 1) {
        return;
    }
    switch (m_eLoopType) {
    // The overshoot past the first pass, measured in m_iNextFrameIndex frames, is carried into a
    // pass of m_iDurationTween frames. For example, percent 1.2 over 10 frames gives frame 2,
    // which is percent 0.1 of a 20-frame tween, so START is sent. If the overshoot already covers
    // the tween, the loop type stays ANIMATION_MAX and completes at the next pass end.
    case ANIMATION_NO_LOOP:
        m_eLoopType = ANIMATION_MAX;
        m_fCurrentFrame = (m_fCurrentPercent - 1) * static_cast<float>(m_iNextFrameIndex);
        m_fCurrentPercent = m_fCurrentFrame / static_cast<float>(m_iDurationTween);
        if (m_fCurrentPercent < 1.0f) {
            m_iNextFrameIndex = m_iDurationTween;
            movementEvent(m_pArmature, START, m_strMovementID.c_str());
        }
        break;
    case ANIMATION_MAX:
    case SINGLE_FRAME:
        // Completion clamps the percent, sends COMPLETE and moves a list run on to its next name.
        m_fCurrentPercent = 1;
        m_bIsComplete = true;
        m_bIsPlaying = false;
        movementEvent(m_pArmature, COMPLETE, m_strMovementID.c_str());
        updateMovementList();
        break;
    case ANIMATION_TO_LOOP_FRONT:
        // The fraction is kept, so percent 1.25 becomes 0.25. The pass length becomes the tween
        // length, at least 1, so the later modulo never divides by zero.
        m_eLoopType = ANIMATION_LOOP_FRONT;
        m_fCurrentPercent = std::fmod(m_fCurrentPercent, 1.0f);
        m_fCurrentFrame =
            m_iNextFrameIndex == 0 ? 0 : std::fmod(m_fCurrentFrame, static_cast<float>(m_iNextFrameIndex));
        m_iNextFrameIndex = m_iDurationTween > 0 ? m_iDurationTween : 1;
        movementEvent(m_pArmature, START, m_strMovementID.c_str());
        break;
    default:
        // Every later loop wraps the frame, resets the target index and sends LOOP_COMPLETE.
        m_fCurrentFrame = std::fmod(m_fCurrentFrame, static_cast<float>(m_iNextFrameIndex));
        m_iToIndex = 0;
        movementEvent(m_pArmature, LOOP_COMPLETE, m_strMovementID.c_str());
        break;
    }
}

void GXArmatureAnimation::updateMovementList()
{
    // Only a run started by playWithNames continues here.
    if (!m_bOnMovementList) {
        return;
    }
    if (m_bMovementListLoop) {
        if (m_sMovementList.empty()) {
            return;
        }
        // Each movement plays once with loop 0, and its COMPLETE brings the next one. A looping
        // list wraps, so with three names the indices run 0, 1, 2, 0.
        play(m_sMovementList[m_uMovementIndex].c_str(), m_iMovementListDurationTo, -1, 0);
        m_uMovementIndex = (m_uMovementIndex + 1) % static_cast<unsigned int>(m_sMovementList.size());
    } else if (m_uMovementIndex < m_sMovementList.size()) {
        play(m_sMovementList[m_uMovementIndex].c_str(), m_iMovementListDurationTo, -1, 0);
        ++m_uMovementIndex;
    }
    // Restores the flag that play cleared.
    m_bOnMovementList = true;
}

void GXArmatureAnimation::setUserObject(GXObject* userObject)
{
    // The new object is retained before the old one is released, so setting the same object again
    // keeps it alive.
    if (userObject) {
        userObject->retain();
    }
    if (m_pUserObject) {
        m_pUserObject->release();
    }
    m_pUserObject = userObject;
}

void GXArmatureAnimation::setAnimationData(GXAnimationData* data)
{
    if (data) {
        data->retain();
    }
    if (m_pAnimationData) {
        m_pAnimationData->release();
    }
    m_pAnimationData = data;
}

void GXArmatureAnimation::setMovementEventCallFunc(GXObject* target, SEL_MovementEventCallFunc callFunc)
{
    // Neither the target nor the function is retained here.
    m_sMovementEventTarget = target;
    m_sMovementEventCallFunc = callFunc;
}

void GXArmatureAnimation::setFrameEventCallFunc(GXObject* target, SEL_FrameEventCallFunc callFunc)
{
    m_sFrameEventTarget = target;
    m_sFrameEventCallFunc = callFunc;
}

void GXArmatureAnimation::movementEvent(GXArmature* armature, MovementEventType movementType, const char* movementID)
{
    // Events are queued only while a listener is set, so none accumulate without one.
    if (m_sMovementEventTarget && m_sMovementEventCallFunc) {
        m_sMovementEventQueue.push_back({armature, movementType, movementID});
    }
}

void GXArmatureAnimation::frameEvent(GXBone* bone, const char* frameEventName, int originFrameIndex,
                                     int currentFrameIndex)
{
    if (m_sFrameEventTarget && m_sFrameEventCallFunc) {
        m_sFrameEventQueue.push_back({bone, frameEventName, originFrameIndex, currentFrameIndex});
    }
}

}  // namespace gx::extension
