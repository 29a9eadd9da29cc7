/*
 * Plays a sprite animation as an interval action. At init, the frames' delay units are turned into
 * start times, each a fraction of one loop. Each update maps t onto the current loop and shows, in
 * order, every frame whose start time has passed. m_nNextFrame marks the first frame not yet shown
 * and is reset when a new loop begins. On start the sprite's frame can be saved so that stop can
 * put it back.
 */
#include "engine/actions/GXAnimate.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/GXActionCopy.h"
#include "engine/foundation/GXArray.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/sprite_nodes/GXAnimation.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"
#include "engine/support/data_support/gxArrayVerifyType.h"

namespace gx {

GXAnimate::GXAnimate() : m_pAnimation(nullptr), m_nNextFrame(0), m_pOrigFrame(nullptr), m_uExecutedLoops(0) {}

GXAnimate::~GXAnimate()
{
    GX_SAFE_RELEASE(m_pAnimation);
    GX_SAFE_RELEASE(m_pOrigFrame);
}

GXAnimate* GXAnimate::create(GXAnimation* pAnimation)
{
    auto* pAnimate = new GXAnimate();
    pAnimate->initWithAnimation(pAnimation);
    pAnimate->autorelease();
    return pAnimate;
}

bool GXAnimate::initWithAnimation(GXAnimation* pAnimation)
{
    GXAssert(pAnimation != nullptr, "Animate: argument Animation must be non-NULL");
    const float singleDuration = pAnimation->getDuration();
    // The action spans every loop, so 0.5 s per loop and 3 loops give a duration of 1.5 s.
    initWithDuration(singleDuration * static_cast<float>(pAnimation->getLoops()));
    m_nNextFrame = 0;
    setAnimation(pAnimation);
    GX_SAFE_RELEASE_NULL(m_pOrigFrame);
    m_uExecutedLoops = 0;

    GXArray* pFrames = pAnimation->getFrames();
    m_splitTimes.clear();
    m_splitTimes.reserve(pFrames->count());
    if (pFrames->count() == 0) {
        return true;
    }
    gxArrayVerifyType<GXAnimationFrame>(pFrames);
    // A frame starts at the share of one loop taken by the frames before it.
    // Working in delay units rather than seconds keeps an animation whose
    // delay per unit is 0 from dividing zero by zero.
    const float totalDelayUnits = pAnimation->getTotalDelayUnits();
    float accumulatedDelayUnits = 0.0f;
    for (unsigned int i = 0; i < pFrames->count(); ++i) {
        // Delay units 1, 2, 1 (a total of 4) give start times 0, 0.25 and 0.75.
        m_splitTimes.push_back(accumulatedDelayUnits / totalDelayUnits);
        accumulatedDelayUnits += static_cast<GXAnimationFrame*>(pFrames->objectAtIndex(i))->getDelayUnits();
    }
    return true;
}

GXObject* GXAnimate::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXAnimate> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    GXObject* pAnimation = m_pAnimation->copy();
    pAnimation->autorelease();
    // The autoreleased copy of the animation is retained by the new action's setAnimation, and
    // initWithAnimation also recomputes its start times.
    copy->initWithAnimation(static_cast<GXAnimation*>(pAnimation));
    return copy.get();
}

void GXAnimate::startWithTarget(GXNode* pTarget)
{
    GXActionInterval::startWithTarget(pTarget);
    GX_SAFE_RELEASE_NULL(m_pOrigFrame);
    if (m_pAnimation->getRestoreOriginalFrame()) {
        // The target must be a sprite. Its current frame is retained until the next start or until
        // this action is destroyed.
        m_pOrigFrame = static_cast<GXSprite*>(pTarget)->getDisplayFrame();
        m_pOrigFrame->retain();
    }
    m_nNextFrame = 0;
    m_uExecutedLoops = 0;
}

void GXAnimate::stop()
{
    // The flag may have been set after the start, when no frame was taken.
    if (m_pAnimation->getRestoreOriginalFrame() && m_pTarget && m_pOrigFrame) {
        static_cast<GXSprite*>(m_pTarget)->setDisplayFrame(m_pOrigFrame);
    }
    GXActionInterval::stop();
}

void GXAnimate::update(float t)
{
    // The run's last update (t = 1) stays 1, so that it shows every frame of
    // the last loop not yet shown.
    if (t < 1.0f) {
        t *= static_cast<float>(m_pAnimation->getLoops());
        const auto loopNumber = static_cast<unsigned int>(t);
        if (loopNumber > m_uExecutedLoops) {
            m_nNextFrame = 0;
            // With 2 loops, t = 0.6 becomes 1.2, so loop 1 has begun. Frames restart at index 0,
            // and the remaining 0.2 of the loop shows every frame that starts at or before 0.2.
            m_uExecutedLoops++;
        }
        t = std::fmod(t, 1.0f);
    }

    GXArray* pFrames = m_pAnimation->getFrames();
    // Frames added to the animation after init have no start time: they are
    // not played by this action.
    const unsigned int numberOfFrames = std::min(pFrames->count(), static_cast<unsigned int>(m_splitTimes.size()));
    // Starting at m_nNextFrame means each frame is set once per loop, even when several frames
    // fall due in one update.
    for (unsigned int i = m_nNextFrame; i < numberOfFrames; ++i) {
        if (m_splitTimes[i] > t) {
            break;
        }
        auto* pFrame = static_cast<GXAnimationFrame*>(pFrames->objectAtIndex(i));
        static_cast<GXSprite*>(m_pTarget)->setDisplayFrame(pFrame->getSpriteFrame());
        m_nNextFrame = i + 1;
    }
}

GXAnimate* GXAnimate::reverse()
{
    GXArray* pOldFrames = m_pAnimation->getFrames();
    GXArray* pNewFrames = GXArray::createWithCapacity(pOldFrames->count());
    gxArrayVerifyType<GXAnimationFrame>(pOldFrames);
    GXObject* pObject = nullptr;
    GXARRAY_FOREACH_REVERSE(pOldFrames, pObject)
    {
        GXObject* pFrameCopy = pObject->copy();
        pFrameCopy->autorelease();
        pNewFrames->addObject(pFrameCopy);
    }
    // The frames are copied in reverse order, keeping the delay per unit and the loops, and create
    // recomputes their start times. For example, units 1, 3 reversed to 3, 1 give start times 0
    // and 0.75.
    GXAnimation* pNewAnimation =
        GXAnimation::createWithAnimationFrames(pNewFrames, m_pAnimation->getDelayPerUnit(), m_pAnimation->getLoops());
    pNewAnimation->setRestoreOriginalFrame(m_pAnimation->getRestoreOriginalFrame());
    return create(pNewAnimation);
}

GXAnimation* GXAnimate::getAnimation()
{
    return m_pAnimation;
}

void GXAnimate::setAnimation(GXAnimation* pAnimation)
{
    // The new animation is retained before the old one is released; setting the current animation
    // again changes nothing.
    if (m_pAnimation != pAnimation) {
        GX_SAFE_RETAIN(pAnimation);
        GX_SAFE_RELEASE(m_pAnimation);
        m_pAnimation = pAnimation;
    }
}

}  // namespace gx
