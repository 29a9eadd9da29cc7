#pragma once

#include <vector>

#include "engine/actions/GXActionInterval.h"

namespace gx {

class GXAnimation;
class GXSpriteFrame;

// Plays a frame animation on a sprite: as the time passes each frame's start,
// the sprite shows that frame. The duration covers every loop; the sprite's
// frame from before the start comes back at the stop when the animation asks
// for it. The target must be a GXSprite.
class GXAnimate : public GXActionInterval {
public:
    GXAnimate();
    ~GXAnimate() override;

    static GXAnimate* create(GXAnimation* pAnimation);
    bool initWithAnimation(GXAnimation* pAnimation);

    GXObject* copyWithZone(GXZone* pZone) override;
    void startWithTarget(GXNode* pTarget) override;
    void stop() override;
    void update(float t) override;
    // The frames in the opposite order, each with its own delay units.
    GXAnimate* reverse() override;

    virtual GXAnimation* getAnimation();
    virtual void setAnimation(GXAnimation* pAnimation);

protected:
    GXAnimation* m_pAnimation;
    // The start of each frame as a fraction of one loop, for the frames the
    // animation had at init.
    std::vector<float> m_splitTimes;
    unsigned int m_nNextFrame;
    GXSpriteFrame* m_pOrigFrame;
    unsigned int m_uExecutedLoops;
};

}  // namespace gx
