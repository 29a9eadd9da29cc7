/*
 * Runs two finite actions in turn; variadic lists and arrays are handed to shared helpers that
 * build from pairs. At start the sequence stores the first action's share of the total time as the
 * split, and each update maps t into the active action's own 0..1 time. When the active action
 * changes, update finishes or rewinds the other one. m_last records which action ran last, with −1
 * for none, so that stop only stops that one.
 */
#include "engine/actions/GXSequence.h"

#include "engine/actions/GXActionCopy.h"
#include "engine/actions/GXActionList.h"

namespace gx {

GXSequence::GXSequence() : m_pActions{nullptr, nullptr}, m_split(0), m_last(-1) {}

GXSequence::~GXSequence()
{
    GX_SAFE_RELEASE(m_pActions[0]);
    GX_SAFE_RELEASE(m_pActions[1]);
}

GXSequence* GXSequence::createWithTwoActions(GXFiniteTimeAction* pActionOne, GXFiniteTimeAction* pActionTwo)
{
    return gxCreateWithTwoActions<GXSequence>(pActionOne, pActionTwo);
}

GXSequence* GXSequence::create(GXFiniteTimeAction* pAction1, ...)
{
    va_list args;
    va_start(args, pAction1);
    GXSequence* pSequence = createWithVaList(pAction1, args);
    va_end(args);
    return pSequence;
}

GXSequence* GXSequence::createWithVaList(GXFiniteTimeAction* pAction1, va_list args)
{
    return gxFoldActionList<GXSequence>(pAction1, args);
}

GXSequence* GXSequence::create(GXArray* arrayOfActions)
{
    return gxFoldActionArray<GXSequence>(arrayOfActions);
}

bool GXSequence::initWithTwoActions(GXFiniteTimeAction* pActionOne, GXFiniteTimeAction* pActionTwo)
{
    GXAssert(pActionOne != nullptr, "A sequence needs its first action");
    GXAssert(pActionTwo != nullptr, "A sequence needs its second action");
    // Durations add: 1 s and then 3 s make a 4 s sequence.
    initWithDuration(pActionOne->getDuration() + pActionTwo->getDuration());
    pActionOne->retain();
    pActionTwo->retain();
    GX_SAFE_RELEASE(m_pActions[0]);
    GX_SAFE_RELEASE(m_pActions[1]);
    m_pActions[0] = pActionOne;
    m_pActions[1] = pActionTwo;
    return true;
}

GXObject* GXSequence::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXSequence> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    copy->initWithTwoActions(static_cast<GXFiniteTimeAction*>(m_pActions[0]->copy()->autorelease()),
                             static_cast<GXFiniteTimeAction*>(m_pActions[1]->copy()->autorelease()));
    return copy.get();
}

void GXSequence::startWithTarget(GXNode* pTarget)
{
    GXActionInterval::startWithTarget(pTarget);
    // For 1 s then 3 s, the split is 0.25.
    m_split = m_pActions[0]->getDuration() / m_fDuration;
    // Resetting m_last makes a restarted sequence start its actions afresh.
    m_last = -1;
}

void GXSequence::stop()
{
    if (m_last != -1) {
        // Only the action that last ran is stopped.
        m_pActions[m_last]->stop();
    }
    GXActionInterval::stop();
}

void GXSequence::update(float t)
{
    int found;
    float newT;
    if (t < m_split) {
        found = 0;
        // With a split of 0.25, t = 0.1 gives the first action 0.4.
        newT = m_split != 0 ? t / m_split : 1;
    } else {
        found = 1;
        // With a split of 0.25, t = 0.625 gives the second action 0.5. A split of 1 would divide
        // by zero, so it gives 1 instead.
        newT = m_split == 1 ? 1 : (t - m_split) / (1 - m_split);
    }

    if (found == 1) {
        if (m_last == -1) {
            // The first action's share was jumped over: it still runs, at once.
            m_pActions[0]->startWithTarget(m_pTarget);
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        } else if (m_last == 0) {
            // Finish the first action before the second starts, however far
            // past the split this frame went.
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        }
    } else if (m_last == 1) {
        // An ease can drive time back into the first action's share.
        m_pActions[1]->update(0);
        m_pActions[1]->stop();
    }

    // An instant action, or a finished repeat, is not updated again.
    if (found == m_last && m_pActions[found]->isDone()) {
        return;
    }
    if (found != m_last) {
        // Each action is started only when control first moves to it.
        m_pActions[found]->startWithTarget(m_pTarget);
    }
    m_pActions[found]->update(newT);
    m_last = found;
}

GXActionInterval* GXSequence::reverse()
{
    // The reversed second action runs first, followed by the reversed first action.
    return GXSequence::createWithTwoActions(m_pActions[1]->reverse(), m_pActions[0]->reverse());
}

}  // namespace gx
