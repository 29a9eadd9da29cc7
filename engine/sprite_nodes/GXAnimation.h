#pragma once

#include "engine/foundation/GXObject.h"

namespace gx {

class GXArray;
class GXDictionary;
class GXSpriteFrame;

// One step of a frame animation: a sprite frame shown for a number of delay
// units, with free data the game may attach.
class GXAnimationFrame : public GXObject {
public:
    GXAnimationFrame();
    ~GXAnimationFrame() override;

    // A copy holds copies of the sprite frame and of the user information.
    GXObject* copyWithZone(GXZone* pZone) override;

    virtual GXSpriteFrame* getSpriteFrame();
    virtual void setSpriteFrame(GXSpriteFrame* pSpriteFrame);
    virtual float getDelayUnits();
    virtual void setDelayUnits(float fDelayUnits);
    virtual GXDictionary* getUserInfo();
    virtual void setUserInfo(GXDictionary* pUserInfo);

protected:
    GXSpriteFrame* m_pSpriteFrame;
    float m_fDelayUnits;
    GXDictionary* m_pUserInfo;
};

// A frame animation: frames in playing order, each shown for its delay units
// times the delay per unit, played a number of loops.
class GXAnimation : public GXObject {
public:
    GXAnimation();
    ~GXAnimation() override;

    // Every frame shown for one unit of the delay; a null array gives an
    // animation without frames.
    static GXAnimation* createWithSpriteFrames(GXArray* pFrames, float delay);
    static GXAnimation* createWithAnimationFrames(GXArray* pAnimationFrames, float delayPerUnit, unsigned int loops);

    bool initWithSpriteFrames(GXArray* pFrames, float delay);
    // The animation holds copies of the frames, never the caller's records.
    bool initWithAnimationFrames(GXArray* pAnimationFrames, float delayPerUnit, unsigned int loops);

    GXObject* copyWithZone(GXZone* pZone) override;

    virtual float getTotalDelayUnits();
    virtual float getDelayPerUnit();
    virtual void setDelayPerUnit(float fDelayPerUnit);
    // The length of one loop in seconds.
    virtual float getDuration();
    virtual GXArray* getFrames();
    virtual void setFrames(GXArray* pFrames);
    virtual bool getRestoreOriginalFrame();
    virtual void setRestoreOriginalFrame(bool bRestoreOriginalFrame);
    virtual unsigned int getLoops();
    virtual void setLoops(unsigned int uLoops);

protected:
    float m_fTotalDelayUnits;
    float m_fDelayPerUnit;
    GXArray* m_pFrames;
    bool m_bRestoreOriginalFrame;
    unsigned int m_uLoops;
};

}  // namespace gx
