/*
 * Runs two finite actions side by side for the longer of their two durations. At init the shorter
 * action is wrapped in a sequence with a delay for the difference, so both children take the same
 * time and reach t = 1 together. Start, update and stop are forwarded to both children; variadic
 * lists and arrays are handed to shared helpers that build from pairs.
 */
#include "engine/actions/GXSpawn.h"

#include <algorithm>

#include "engine/actions/GXActionCopy.h"
#include "engine/actions/GXActionList.h"
#include "engine/actions/GXSequence.h"

namespace gx {

GXSpawn::GXSpawn() : m_pOne(nullptr), m_pTwo(nullptr) {}

GXSpawn::~GXSpawn()
{
    GX_SAFE_RELEASE(m_pOne);
    GX_SAFE_RELEASE(m_pTwo);
}

GXSpawn* GXSpawn::createWithTwoActions(GXFiniteTimeAction* pAction1, GXFiniteTimeAction* pAction2)
{
    return gxCreateWithTwoActions<GXSpawn>(pAction1, pAction2);
}

GXSpawn* GXSpawn::create(GXFiniteTimeAction* pAction1, ...)
{
    va_list args;
    va_start(args, pAction1);
    GXSpawn* pSpawn = createWithVaList(pAction1, args);
    va_end(args);
    return pSpawn;
}

GXSpawn* GXSpawn::createWithVaList(GXFiniteTimeAction* pAction1, va_list args)
{
    return gxFoldActionList<GXSpawn>(pAction1, args);
}

GXSpawn* GXSpawn::create(GXArray* arrayOfActions)
{
    return gxFoldActionArray<GXSpawn>(arrayOfActions);
}

bool GXSpawn::initWithTwoActions(GXFiniteTimeAction* pAction1, GXFiniteTimeAction* pAction2)
{
    GXAssert(pAction1 != nullptr, "A spawn needs its first action");
    GXAssert(pAction2 != nullptr, "A spawn needs its second action");
    float d1 = pAction1->getDuration();
    float d2 = pAction2->getDuration();
    // For 2 s and 0.5 s the spawn lasts 2 s, and the second action becomes 0.5 s of action
    // followed by 1.5 s of delay.
    initWithDuration(std::max(d1, d2));

    if (d1 > d2) {
        pAction2 = GXSequence::createWithTwoActions(pAction2, GXDelayTime::create(d1 - d2));
    } else if (d1 < d2) {
        pAction1 = GXSequence::createWithTwoActions(pAction1, GXDelayTime::create(d2 - d1));
    }
    // The children are retained after any wrapping, so the spawn holds the padded sequence rather
    // than the bare action.
    pAction1->retain();
    pAction2->retain();
    GX_SAFE_RELEASE(m_pOne);
    GX_SAFE_RELEASE(m_pTwo);
    m_pOne = pAction1;
    m_pTwo = pAction2;
    return true;
}

GXObject* GXSpawn::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXSpawn> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    // The copied children already have equal durations, so init adds no further padding.
    copy->initWithTwoActions(static_cast<GXFiniteTimeAction*>(m_pOne->copy()->autorelease()),
                             static_cast<GXFiniteTimeAction*>(m_pTwo->copy()->autorelease()));
    return copy.get();
}

void GXSpawn::startWithTarget(GXNode* pTarget)
{
    GXActionInterval::startWithTarget(pTarget);
    m_pOne->startWithTarget(pTarget);
    m_pTwo->startWithTarget(pTarget);
}

void GXSpawn::stop()
{
    m_pOne->stop();
    m_pTwo->stop();
    GXAction::stop();
}

void GXSpawn::update(float t)
{
    // Both children get the same t, which works because their durations are equal.
    m_pOne->update(t);
    m_pTwo->update(t);
}

GXActionInterval* GXSpawn::reverse()
{
    // A padded child reverses as a sequence, so its reversed delay runs before the reversed
    // shorter action.
    return GXSpawn::createWithTwoActions(m_pOne->reverse(), m_pTwo->reverse());
}

}  // namespace gx
