/*
 * Frame-animation data. A GXAnimationFrame pairs a retained sprite frame with its delay units and
 * optional user data. A GXAnimation keeps a retained array of those frames, the sum of their
 * units, the seconds per unit and a loop count. The setters retain the new object before releasing
 * the old one, and copies are built through copyWithZone.
 */
#include "engine/sprite_nodes/GXAnimation.h"

#include "engine/actions/GXActionCopy.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"
#include "engine/support/data_support/gxArrayVerifyType.h"

namespace gx {

// Starts with no frame, zero delay and no user data.
GXAnimationFrame::GXAnimationFrame() : m_pSpriteFrame(nullptr), m_fDelayUnits(0.0f), m_pUserInfo(nullptr) {}

GXAnimationFrame::~GXAnimationFrame()
{
    // Releases what the setters retained.
    GX_SAFE_RELEASE(m_pSpriteFrame);
    GX_SAFE_RELEASE(m_pUserInfo);
}

GXObject* GXAnimationFrame::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXAnimationFrame> copy(pZone);
    if (m_pSpriteFrame) {
        // copy gives the caller its own reference. Autoreleasing it passes that reference to the
        // pool, so the setter's retain is the one that keeps the object alive.
        GXObject* pFrame = m_pSpriteFrame->copy();
        pFrame->autorelease();
        copy->setSpriteFrame(static_cast<GXSpriteFrame*>(pFrame));
    }
    copy->setDelayUnits(m_fDelayUnits);
    if (m_pUserInfo) {
        GXObject* pUserInfo = m_pUserInfo->copy();
        pUserInfo->autorelease();
        copy->setUserInfo(static_cast<GXDictionary*>(pUserInfo));
    }
    return copy.get();
}

GXSpriteFrame* GXAnimationFrame::getSpriteFrame()
{
    return m_pSpriteFrame;
}

void GXAnimationFrame::setSpriteFrame(GXSpriteFrame* pSpriteFrame)
{
    // Retaining before releasing keeps an object alive when both are the same; the equality check
    // skips the work in that case anyway.
    if (pSpriteFrame != m_pSpriteFrame) {
        GX_SAFE_RETAIN(pSpriteFrame);
        GX_SAFE_RELEASE(m_pSpriteFrame);
        m_pSpriteFrame = pSpriteFrame;
    }
}

float GXAnimationFrame::getDelayUnits()
{
    return m_fDelayUnits;
}

void GXAnimationFrame::setDelayUnits(float fDelayUnits)
{
    m_fDelayUnits = fDelayUnits;
}

GXDictionary* GXAnimationFrame::getUserInfo()
{
    return m_pUserInfo;
}

void GXAnimationFrame::setUserInfo(GXDictionary* pUserInfo)
{
    if (pUserInfo != m_pUserInfo) {
        GX_SAFE_RETAIN(pUserInfo);
        GX_SAFE_RELEASE(m_pUserInfo);
        m_pUserInfo = pUserInfo;
    }
}

GXAnimation::GXAnimation()
    : m_fTotalDelayUnits(0.0f), m_fDelayPerUnit(0.0f), m_pFrames(nullptr), m_bRestoreOriginalFrame(false), m_uLoops(0)
{
}

GXAnimation::~GXAnimation()
{
    GX_SAFE_RELEASE(m_pFrames);
}

GXAnimation* GXAnimation::createWithSpriteFrames(GXArray* pFrames, float delay)
{
    auto* pAnimation = new GXAnimation();
    pAnimation->initWithSpriteFrames(pFrames, delay);
    pAnimation->autorelease();
    return pAnimation;
}

GXAnimation* GXAnimation::createWithAnimationFrames(GXArray* pAnimationFrames, float delayPerUnit, unsigned int loops)
{
    auto* pAnimation = new GXAnimation();
    pAnimation->initWithAnimationFrames(pAnimationFrames, delayPerUnit, loops);
    pAnimation->autorelease();
    return pAnimation;
}

bool GXAnimation::initWithSpriteFrames(GXArray* pFrames, float delay)
{
    if (pFrames) {
        gxArrayVerifyType<GXSpriteFrame>(pFrames);
    }
    // Sprite-frame animations play once, and every frame weighs one unit.
    m_uLoops = 1;
    m_fDelayPerUnit = delay;
    // A new empty array replaces any earlier one, even when pFrames is null.
    setFrames(GXArray::create());
    if (pFrames) {
        for (unsigned int i = 0; i < pFrames->count(); ++i) {
            auto* pAnimationFrame = new GXAnimationFrame();
            pAnimationFrame->setSpriteFrame(static_cast<GXSpriteFrame*>(pFrames->objectAtIndex(i)));
            pAnimationFrame->setDelayUnits(1.0f);
            m_pFrames->addObject(pAnimationFrame);
            // addObject took its own reference, so the one from new is dropped here.
            pAnimationFrame->release();
            // The total ends equal to the frame count, so 5 frames give 5 units.
            m_fTotalDelayUnits += 1.0f;
        }
    }
    return true;
}

bool GXAnimation::initWithAnimationFrames(GXArray* pAnimationFrames, float delayPerUnit, unsigned int loops)
{
    GXAssert(pAnimationFrames != nullptr, "Animation: frames must be non-NULL");
    gxArrayVerifyType<GXAnimationFrame>(pAnimationFrames);
    m_fDelayPerUnit = delayPerUnit;
    m_uLoops = loops;
    setFrames(GXArray::createWithArray(pAnimationFrames));
    // Units add up over the frames: delays of 1, 2 and 0.5 give 3.5.
    for (unsigned int i = 0; i < m_pFrames->count(); ++i) {
        m_fTotalDelayUnits += static_cast<GXAnimationFrame*>(m_pFrames->objectAtIndex(i))->getDelayUnits();
    }
    return true;
}

GXObject* GXAnimation::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXAnimation> copy(pZone);
    // Built from this animation's frames, delay and loop count. The restore flag is copied
    // separately because init does not set it.
    copy->initWithAnimationFrames(m_pFrames, m_fDelayPerUnit, m_uLoops);
    copy->setRestoreOriginalFrame(m_bRestoreOriginalFrame);
    return copy.get();
}

float GXAnimation::getTotalDelayUnits()
{
    return m_fTotalDelayUnits;
}

float GXAnimation::getDelayPerUnit()
{
    return m_fDelayPerUnit;
}

void GXAnimation::setDelayPerUnit(float fDelayPerUnit)
{
    m_fDelayPerUnit = fDelayPerUnit;
}

float GXAnimation::getDuration()
{
    // For example, 3.5 units at 0.1 s per unit last 0.35 s; the loop count is not part of it.
    return m_fTotalDelayUnits * m_fDelayPerUnit;
}

GXArray* GXAnimation::getFrames()
{
    return m_pFrames;
}

void GXAnimation::setFrames(GXArray* pFrames)
{
    // Retaining first keeps the array alive when the same array is set again.
    GX_SAFE_RETAIN(pFrames);
    GX_SAFE_RELEASE(m_pFrames);
    m_pFrames = pFrames;
}

bool GXAnimation::getRestoreOriginalFrame()
{
    return m_bRestoreOriginalFrame;
}

void GXAnimation::setRestoreOriginalFrame(bool bRestoreOriginalFrame)
{
    m_bRestoreOriginalFrame = bRestoreOriginalFrame;
}

unsigned int GXAnimation::getLoops()
{
    return m_uLoops;
}

void GXAnimation::setLoops(unsigned int uLoops)
{
    m_uLoops = uLoops;
}

}  // namespace gx
