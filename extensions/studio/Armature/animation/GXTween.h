#pragma once

#include "extensions/studio/Armature/GXDatas.h"
#include "extensions/studio/Armature/animation/GXProcessBase.h"

namespace gx::extension {

class GXBone;
class GXArmatureAnimation;

// Plays one bone's track of key frames: finds the two key frames around the
// played time, eases the progress between them and writes the interpolated
// pose into the bone's tween data; on reaching a key frame it applies the
// frame's display, z order and blend, and reports its event.
class GXTween : public GXProcessBase {
public:
    static GXTween* create(GXBone* bone);
    ~GXTween() override;

    virtual bool init(GXBone* bone);
    virtual void play(GXMovementBoneData* movementBoneData, int durationTo, int durationTween, int loop,
                      int tweenEasing);
    using GXProcessBase::play;
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);

    virtual GXMovementBoneData* getMovementBoneData() const { return m_pMovementBoneData; }
    virtual void setMovementBoneData(GXMovementBoneData* data) { m_pMovementBoneData = data; }
    void setAnimation(GXArmatureAnimation* animation) { m_pAnimation = animation; }
    GXArmatureAnimation* getAnimation() const { return m_pAnimation; }

protected:
    void updateHandler() override;
    // The eased progress between the key frames around the played time.
    virtual float updateFrameData(float currentPercent);
    virtual void setBetween(GXFrameData* from, GXFrameData* to, bool limit = true);
    virtual GXFrameData* tweenNodeTo(float percent, GXFrameData* node = nullptr);
    virtual void tweenColorTo(float percent, GXFrameData* node);
    virtual void arriveKeyFrame(GXFrameData* keyFrameData);

    GXMovementBoneData* m_pMovementBoneData = nullptr;
    GXFrameData* m_pTweenData = nullptr;
    GXFrameData* m_pFrom = nullptr;
    GXFrameData* m_pBetween = nullptr;
    GXBone* m_pBone = nullptr;
    int m_eFrameTweenEasing = 0;
    int m_iBetweenDuration = 0;
    int m_iTotalDuration = 0;
    int m_iFromIndex = 0;
    int m_iToIndex = 0;
    GXArmatureAnimation* m_pAnimation = nullptr;
    bool m_bPassLastFrame = false;
};

}  // namespace gx::extension
