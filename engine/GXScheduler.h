#pragma once

#include <climits>

#include "engine/foundation/GXObject.h"

struct gxArray;

namespace gx {

class GXScheduler;

// A member function of a scheduled target, called with the elapsed time in seconds.
// A subclass's function is passed as static_cast<GXScheduleSelector>(&Derived::tick).
typedef void (GXObject::*GXScheduleSelector)(float);

// The repeat count of a timer that never ends: one less than the largest
// unsigned 32-bit number.
constexpr unsigned int kGXRepeatForever = 0xFFFFFFFEu;

// The lowest priority, which the action manager takes so that actions step first.
constexpr int kGXPrioritySystem = INT_MIN;

// Calls one selector of a target after an optional delay, then every interval,
// repeat + 1 times in all or for ever. The target is not retained here: the
// scheduler's timer group holds it.
class GXTimer : public GXObject {
public:
    GXTimer(GXScheduler* pScheduler, GXObject* pTarget, GXScheduleSelector pfnSelector, float fInterval,
            unsigned int uRepeat, float fDelay);

    void update(float dt) override;

    GXScheduleSelector getSelector() const { return m_pfnSelector; }
    float getInterval() const { return m_fInterval; }
    void setInterval(float fInterval) { m_fInterval = fInterval; }

private:
    GXObject* m_pTarget;
    float m_fElapsed;
    bool m_bRunForever;
    bool m_bUseDelay;
    unsigned int m_uTimesExecuted;
    unsigned int m_uRepeat;
    float m_fDelay;
    float m_fInterval;
    GXScheduleSelector m_pfnSelector;
    // The scheduler that owns this timer; a finished timer takes itself out of
    // it, which need not be the director's when a node was given another one.
    GXScheduler* m_pScheduler;
};

struct gxUpdateEntry;
struct gxUpdateRecord;
struct gxTimerGroup;

// Calls code every frame on the main thread: per-frame updates of targets in
// priority order, then the selector timers of each target in the order the
// targets got their first timer. Callbacks may schedule, unschedule, pause and
// resume anything while the scheduler walks its lists.
class GXScheduler : public GXObject {
public:
    GXScheduler();
    ~GXScheduler() override;

    float getTimeScale() const { return m_fTimeScale; }
    void setTimeScale(float fTimeScale) { m_fTimeScale = fTimeScale; }

    void update(float dt) override;

    void scheduleSelector(GXScheduleSelector pfnSelector, GXObject* pTarget, float fInterval, unsigned int uRepeat,
                          float fDelay, bool bPaused);
    void unscheduleSelector(GXScheduleSelector pfnSelector, GXObject* pTarget);

    void scheduleUpdateForTarget(GXObject* pTarget, int nPriority, bool bPaused);
    void unscheduleUpdateForTarget(GXObject* pTarget);

    void unscheduleAllForTarget(GXObject* pTarget);
    void unscheduleAllFromPriority(int nMinPriority);
    void unscheduleAll();

    void pauseTarget(GXObject* pTarget);
    void resumeTarget(GXObject* pTarget);

private:
    friend class GXTimer;

    gxUpdateEntry** listForPriority(int nPriority);
    void removeUpdateFromHash(gxUpdateEntry* pEntry);
    void removeTimerGroup(gxTimerGroup* pGroup);
    void removeTimerAtIndex(gxTimerGroup* pGroup, unsigned int uIndex);
    void unscheduleFinishedTimer(GXTimer* pTimer, GXObject* pTarget);
    void removeMarkedUpdates(gxUpdateEntry* pList);
    void unscheduleUpdatesFrom(gxUpdateEntry* pList, int nMinPriority);
    void updateList(gxUpdateEntry* pList, float dt);
    void setTargetPaused(GXObject* pTarget, bool bPaused);

    float m_fTimeScale;
    gxUpdateEntry* m_pNegativeList;
    gxUpdateEntry* m_pZeroList;
    gxUpdateEntry* m_pPositiveList;
    gxUpdateRecord* m_pUpdateTable;
    gxTimerGroup* m_pTimerTable;
    gxTimerGroup* m_pCurrentGroup;
    bool m_bCurrentGroupSalvaged;
    bool m_bUpdateTableLocked;
};

}  // namespace gx
