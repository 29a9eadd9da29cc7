#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/foundation/GXArray.h"
#include "extensions/studio/Armature/GXDatas.h"
#include "extensions/studio/Armature/animation/GXProcessBase.h"
#include "extensions/studio/Armature/utils/GXTweenFunction.h"

namespace gx::extension {

class GXArmature;
class GXBone;

enum MovementEventType {
    START = 0,
    COMPLETE = 1,
    LOOP_COMPLETE = 2,
};

typedef void (GXObject::*SEL_MovementEventCallFunc)(GXArmature*, MovementEventType, const char*);
typedef void (GXObject::*SEL_FrameEventCallFunc)(GXBone*, const char*, int, int);
#define movementEvent_selector(_SELECTOR) (gx::extension::SEL_MovementEventCallFunc)(&_SELECTOR)
#define frameEvent_selector(_SELECTOR) (gx::extension::SEL_FrameEventCallFunc)(&_SELECTOR)

struct GXMovementEvent {
    GXArmature* armature;
    MovementEventType movementType;
    std::string movementID;
};

struct GXFrameEvent {
    GXBone* bone;
    std::string frameEventName;
    int originFrameIndex;
    int currentFrameIndex;
};

// Plays the movements of one armature: by name or index, blended in, once or
// looping, at a speed, from a frame, or as a list one after another; reports
// movement and key-frame events to the callbacks the game sets.
class GXArmatureAnimation : public GXProcessBase {
public:
    static GXArmatureAnimation* create(GXArmature* armature);
    ~GXArmatureAnimation() override;

    virtual bool init(GXArmature* armature);
    virtual void setAnimationScale(float animationScale) { setSpeedScale(animationScale); }
    virtual float getAnimationScale() const { return getSpeedScale(); }
    virtual void setSpeedScale(float speedScale);
    virtual float getSpeedScale() const { return m_fSpeedScale; }
    virtual void setAnimationInternal(float) {}

    // -1 (and TWEEN_EASING_MAX for the easing) takes the movement's own value.
    // A name the animation lacks is logged and changes nothing.
    virtual void play(const char* animationName, int durationTo = -1, int durationTween = -1, int loop = -1,
                      int tweenEasing = TWEEN_EASING_MAX);
    using GXProcessBase::play;
    virtual void playByIndex(int animationIndex, int durationTo = -1, int durationTween = -1, int loop = -1,
                             int tweenEasing = TWEEN_EASING_MAX);
    virtual void playWithIndex(int animationIndex, int durationTo = -1, int durationTween = -1, int loop = -1,
                               int tweenEasing = TWEEN_EASING_MAX);
    // Plays each name once, each starting when the previous completes; with
    // loop the list starts again after the last.
    virtual void playWithNames(const std::vector<std::string>& movementNames, int durationTo = -1, bool loop = true);
    virtual void playWithIndexes(const std::vector<int>& movementIndexes, int durationTo = -1, bool loop = true);
    virtual void playWithArray(GXArray* movementNames, int durationTo = -1, bool loop = true);
    virtual void playWithIndexArray(GXArray* movementIndexes, int durationTo = -1, bool loop = true);
    // Jumps to a frame of the current movement; raises no frame event.
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);

    void pause() override;
    void resume() override;
    void stop() override;
    void update(float dt) override;

    virtual GXObject* getUserObject() const { return m_pUserObject; }
    virtual void setUserObject(GXObject* userObject);
    virtual GXAnimationData* getAnimationData() const { return m_pAnimationData; }
    virtual void setAnimationData(GXAnimationData* data);

    // The target is not retained; a null target or callback stops such events.
    void setMovementEventCallFunc(GXObject* target, SEL_MovementEventCallFunc callFunc);
    void setFrameEventCallFunc(GXObject* target, SEL_FrameEventCallFunc callFunc);
    bool isIgnoreFrameEvent() const { return m_bIgnoreFrameEvent; }

    // Queue an event for delivery at the end of the step.
    void movementEvent(GXArmature* armature, MovementEventType movementType, const char* movementID);
    void frameEvent(GXBone* bone, const char* frameEventName, int originFrameIndex, int currentFrameIndex);

    const std::string& getCurrentMovementID() const { return m_strMovementID; }
    int getMovementCount() const;

protected:
    void updateHandler() override;
    void updateMovementList();

    GXAnimationData* m_pAnimationData = nullptr;
    float m_fSpeedScale = 1.0f;
    GXMovementData* m_pMovementData = nullptr;
    GXArmature* m_pArmature = nullptr;
    std::string m_strMovementID;
    int m_iToIndex = 0;
    GXArray* m_pTweenList = nullptr;
    bool m_bIgnoreFrameEvent = false;
    std::deque<GXFrameEvent> m_sFrameEventQueue;
    std::deque<GXMovementEvent> m_sMovementEventQueue;
    std::vector<std::string> m_sMovementList;
    bool m_bOnMovementList = false;
    bool m_bMovementListLoop = false;
    unsigned int m_uMovementIndex = 0;
    int m_iMovementListDurationTo = -1;
    GXObject* m_pUserObject = nullptr;
    GXObject* m_sMovementEventTarget = nullptr;
    SEL_MovementEventCallFunc m_sMovementEventCallFunc = nullptr;
    GXObject* m_sFrameEventTarget = nullptr;
    SEL_FrameEventCallFunc m_sFrameEventCallFunc = nullptr;
};

}  // namespace gx::extension
