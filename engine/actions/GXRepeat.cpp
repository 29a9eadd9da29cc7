/*
 * Repeats actions. GXRepeat runs a finite inner action a fixed number of times within a duration
 * of count × inner duration, tracking repetition boundaries in the repeat's own 0..1 time.
 * GXRepeatForever forwards each step and restarts its inner action whenever it finishes. Both
 * classes retain the inner action at init and release it in their destructors. For an instant
 * inner action the stored count is one lower, and requestedTimes adds the one back so that copies
 * and reverses are built from the original count.
 */
#include "engine/actions/GXRepeat.h"

#include <cmath>

#include "engine/actions/GXActionCopy.h"
#include "engine/actions/GXActionInstant.h"

namespace gx {

GXRepeat::GXRepeat() : m_uTimes(0), m_uTotal(0), m_fNextDt(0), m_bActionInstant(false), m_pInnerAction(nullptr) {}

GXRepeat::~GXRepeat()
{
    GX_SAFE_RELEASE(m_pInnerAction);
}

GXRepeat* GXRepeat::create(GXFiniteTimeAction* pAction, unsigned int times)
{
    auto* pRepeat = new GXRepeat();
    pRepeat->initWithAction(pAction, times);
    pRepeat->autorelease();
    return pRepeat;
}

bool GXRepeat::initWithAction(GXFiniteTimeAction* pAction, unsigned int times)
{
    // For example, 3 runs of a 0.5 s action last 1.5 s; 0 runs last 0 s.
    initWithDuration(static_cast<float>(times) * pAction->getDuration());
    m_uTimes = times;
    // The new action is retained before the old one is released, so re-initialising with the same
    // action does not free it.
    pAction->retain();
    GX_SAFE_RELEASE(m_pInnerAction);
    m_pInnerAction = pAction;
    m_bActionInstant = dynamic_cast<GXActionInstant*>(pAction) != nullptr;
    // An instant action asked for 0 times runs never, like one asked for
    // once; lowering 0 would wrap round to four billion runs.
    if (m_bActionInstant && m_uTimes > 0) {
        m_uTimes -= 1;
    }
    m_uTotal = 0;
    return true;
}

unsigned int GXRepeat::requestedTimes() const
{
    // An instant action asked for 3 runs stores 2 and reports 3. One asked for 0 runs stores 0 and
    // reports 1, which init lowers back to 0, so a copy keeps the same behaviour.
    return m_bActionInstant ? m_uTimes + 1 : m_uTimes;
}

GXObject* GXRepeat::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXRepeat> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    // The inner action is copied so that the two repeats keep separate state. The copy is
    // autoreleased because initWithAction takes its own reference.
    copy->initWithAction(static_cast<GXFiniteTimeAction*>(m_pInnerAction->copy()->autorelease()), requestedTimes());
    return copy.get();
}

void GXRepeat::startWithTarget(GXNode* pTarget)
{
    m_uTotal = 0;
    // This is the first repetition boundary in the repeat's own time: 0.5 s inside 1.5 s gives
    // 1/3.
    m_fNextDt = m_pInnerAction->getDuration() / m_fDuration;
    GXActionInterval::startWithTarget(pTarget);
    m_pInnerAction->startWithTarget(pTarget);
}

void GXRepeat::stop()
{
    m_pInnerAction->stop();
    GXAction::stop();
}

void GXRepeat::update(float t)
{
    float r = m_pInnerAction->getDuration() / m_fDuration;
    if (m_fNextDt > t) {
        // This branch applies before the first boundary. With 3 runs and t = 0.2, the inner action
        // gets 0.6.
        m_pInnerAction->update(fmodf(t * static_cast<float>(m_uTimes), 1.0f));
        return;
    }

    // A frame may cross several repetitions: each one ends at its final state
    // and the next starts afresh.
    while (t > m_fNextDt && m_uTotal < m_uTimes) {
        m_pInnerAction->update(1.0f);
        m_uTotal++;
        m_pInnerAction->stop();
        // The inner action restarts on the same target, so the next run reads the node afresh.
        m_pInnerAction->startWithTarget(m_pTarget);
        // Boundaries advance by one share each time: 1/3, then 2/3, then 1.
        m_fNextDt += r;
    }
    // The loop needs t to be strictly past a boundary, so at t = 1 the last boundary, which sits
    // at 1, is never crossed there; this step counts the last run instead.
    if (t >= 1.0f && m_uTotal < m_uTimes) {
        m_uTotal++;
    }
    // The inner updates of an instant action happen only in the loop above.
    if (m_bActionInstant) {
        return;
    }
    if (m_uTotal == m_uTimes) {
        m_pInnerAction->update(1.0f);
        m_pInnerAction->stop();
    } else {
        m_pInnerAction->update(t - (m_fNextDt - r));
    }
}

bool GXRepeat::isDone()
{
    // A repeat of 0 runs is done as soon as it is checked.
    return m_uTotal == m_uTimes;
}

GXActionInterval* GXRepeat::reverse()
{
    // The inner action's reverse is repeated the originally requested number of times.
    return GXRepeat::create(m_pInnerAction->reverse(), requestedTimes());
}

GXRepeatForever::GXRepeatForever() : m_pInnerAction(nullptr) {}

GXRepeatForever::~GXRepeatForever()
{
    GX_SAFE_RELEASE(m_pInnerAction);
}

GXRepeatForever* GXRepeatForever::create(GXActionInterval* pAction)
{
    auto* pRepeat = new GXRepeatForever();
    pRepeat->initWithAction(pAction);
    pRepeat->autorelease();
    return pRepeat;
}

bool GXRepeatForever::initWithAction(GXActionInterval* pAction)
{
    GXAssert(pAction != nullptr, "A repeat needs the action it repeats");
    pAction->retain();
    GX_SAFE_RELEASE(m_pInnerAction);
    m_pInnerAction = pAction;
    return true;
}

GXObject* GXRepeatForever::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXRepeatForever> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    copy->initWithAction(static_cast<GXActionInterval*>(m_pInnerAction->copy()->autorelease()));
    return copy.get();
}

void GXRepeatForever::startWithTarget(GXNode* pTarget)
{
    GXActionInterval::startWithTarget(pTarget);
    m_pInnerAction->startWithTarget(pTarget);
}

void GXRepeatForever::step(float dt)
{
    m_pInnerAction->step(dt);
    if (m_pInnerAction->isDone()) {
        // Carry the time past the end into the next run, so that the period
        // does not drift by a fraction of a frame each time round.
        float over = m_pInnerAction->getElapsed() - m_pInnerAction->getDuration();
        m_pInnerAction->startWithTarget(m_pTarget);
        m_pInnerAction->step(0.0f);
        m_pInnerAction->step(over);
    }
}

bool GXRepeatForever::isDone()
{
    // Always false, so the repeat keeps running until it is removed.
    return false;
}

GXActionInterval* GXRepeatForever::reverse()
{
    return GXRepeatForever::create(m_pInnerAction->reverse());
}

}  // namespace gx
