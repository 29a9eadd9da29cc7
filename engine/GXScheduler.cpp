/*
 * Drives each frame's callbacks: per-target updates, kept in three doubly linked lists by the sign
 * of their priority and found through a hash keyed on the target, then selector timers, grouped
 * per target in a second hash. Each hash holds one reference on each of its targets, dropped when
 * the record or group goes. update walks the update lists, then the timer groups, then frees the
 * updates that were marked during the walk. While a walk runs, removals are deferred through
 * markedForDeletion, the current group and timer pointers and their salvaged flags, so callbacks
 * can unschedule anything, even the entry being run.
 */
#include "engine/GXScheduler.h"

#include <vector>

#include <uthash.h>
#include <utlist.h>

#include "engine/platform/GXCommon.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/support/data_support/gxCArray.h"

namespace {

// Drops the extra references taken before an unschedule pass, once that pass has finished.
void releaseAll(const std::vector<gx::GXObject*>& targets)
{
    for (gx::GXObject* target : targets) {
        target->release();
    }
}

}  // namespace

namespace gx {

// One target's per-frame update, linked into the list of its priority class.
struct gxUpdateEntry {
    gxUpdateEntry* prev;
    gxUpdateEntry* next;
    GXObject* target;
    // Entries sit in ascending priority within their list; equal priorities keep registration
    // order.
    int priority;
    bool paused;
    // Set when the entry is unscheduled during update: the walk skips it and removeMarkedUpdates
    // frees it at the end of the frame, unless it is scheduled again first.
    bool markedForDeletion;
};

// Finds a target's update entry; holds the scheduler's reference to the target.
struct gxUpdateRecord {
    // The head of the list the entry lives in, so removal needs no priority lookup.
    gxUpdateEntry** list;
    gxUpdateEntry* entry;
    // The hash key: lookups hash the pointer value itself.
    GXObject* target;
    UT_hash_handle hh;
};

// The selector timers of one target; holds the scheduler's reference to the target.
struct gxTimerGroup {
    gxArray* timers;
    GXObject* target;
    // Position of the walk in update; removeTimerAtIndex moves it back when the current or an
    // earlier timer goes.
    unsigned int timerIndex;
    // The timer whose update is running, or null between updates.
    GXTimer* currentTimer;
    // True once the running timer was removed and given an extra reference; update drops that
    // reference after the call returns.
    bool currentTimerSalvaged;
    bool paused;
    UT_hash_handle hh;
};

namespace {

// Starting capacity of a new group's timer array.
constexpr unsigned int kTimerGroupCapacity = 10;

GXTimer* timerAt(const gxTimerGroup* pGroup, unsigned int uIndex)
{
    return static_cast<GXTimer*>(pGroup->timers->items[uIndex]);
}

}  // namespace

// An elapsed time of -1 means that the first update only starts the clock. A repeat of
// kGXRepeatForever means the timer never finishes. Any positive delay makes the first call wait
// for the delay instead of the interval.
GXTimer::GXTimer(GXScheduler* pScheduler, GXObject* pTarget, GXScheduleSelector pfnSelector, float fInterval,
                 unsigned int uRepeat, float fDelay)
    : m_pTarget(pTarget),
      m_fElapsed(-1),
      m_bRunForever(uRepeat == kGXRepeatForever),
      m_bUseDelay(fDelay > 0),
      m_uTimesExecuted(0),
      m_uRepeat(uRepeat),
      m_fDelay(fDelay),
      m_fInterval(fInterval),
      m_pfnSelector(pfnSelector),
      m_pScheduler(pScheduler)
{
}

void GXTimer::update(float dt)
{
    // The first frame after scheduling only starts the clock, so a timer
    // scheduled in the middle of a frame does not count that frame's time.
    if (m_fElapsed == -1) {
        m_fElapsed = 0;
        m_uTimesExecuted = 0;
        return;
    }

    m_fElapsed += dt;
    // An endless timer with no delay fires whenever elapsed reaches the interval, passing the
    // whole elapsed time; it never counts its calls and never finishes.
    if (m_bRunForever && !m_bUseDelay) {
        if (m_fElapsed >= m_fInterval) {
            (m_pTarget->*m_pfnSelector)(m_fElapsed);
            m_fElapsed = 0;
        }
        return;
    }

    if (m_bUseDelay) {
        // The delayed first call keeps the surplus for the first interval: with delay 0.5 and
        // elapsed 0.6 it fires, and elapsed becomes 0.1.
        if (m_fElapsed >= m_fDelay) {
            (m_pTarget->*m_pfnSelector)(m_fElapsed);
            m_fElapsed -= m_fDelay;
            m_uTimesExecuted += 1;
            m_bUseDelay = false;
        }
    } else if (m_fElapsed >= m_fInterval) {
        (m_pTarget->*m_pfnSelector)(m_fElapsed);
        // Interval calls drop the surplus: elapsed restarts from 0.
        m_fElapsed = 0;
        m_uTimesExecuted += 1;
    }

    // Finishes after repeat + 1 calls: with repeat 2, the count reaches 3 on the third call, and
    // the timer removes itself.
    if (!m_bRunForever && m_uTimesExecuted > m_uRepeat) {
        m_pScheduler->unscheduleFinishedTimer(this, m_pTarget);
    }
}

GXScheduler::GXScheduler()
    : m_fTimeScale(1.0f),
      m_pNegativeList(nullptr),
      m_pZeroList(nullptr),
      m_pPositiveList(nullptr),
      m_pUpdateTable(nullptr),
      m_pTimerTable(nullptr),
      m_pCurrentGroup(nullptr),
      m_bCurrentGroupSalvaged(false),
      m_bUpdateTableLocked(false)
{
}

GXScheduler::~GXScheduler()
{
    unscheduleAll();
}

void GXScheduler::scheduleSelector(GXScheduleSelector pfnSelector, GXObject* pTarget, float fInterval,
                                   unsigned int uRepeat, float fDelay, bool bPaused)
{
    // Unlike unscheduleSelector, which ignores null arguments, scheduling requires both.
    GXAssert(pfnSelector, "Argument selector must be non-NULL");
    GXAssert(pTarget, "Argument target must be non-NULL");

    gxTimerGroup* group = nullptr;
    HASH_FIND_PTR(m_pTimerTable, &pTarget, group);
    if (!group) {
        // A new group takes the given pause state and one reference on the target, held until
        // removeTimerGroup.
        group = new gxTimerGroup{};
        group->timers = gxArrayNew(kTimerGroupCapacity);
        group->target = pTarget;
        group->paused = bPaused;
        pTarget->retain();
        HASH_ADD_PTR(m_pTimerTable, target, group);
    } else {
        // Scheduling a selector that is already scheduled only changes its interval: its repeat,
        // delay and elapsed time stay as they were.
        GXAssert(group->paused == bPaused, "GXScheduler#scheduleSelector. The target's timers are paused differently");
        for (unsigned int i = 0; i < group->timers->num; ++i) {
            GXTimer* timer = timerAt(group, i);
            if (timer->getSelector() == pfnSelector) {
                gxLogDetail(
                    "GXScheduler#scheduleSelector. Selector already scheduled. Updating interval from: %.4f to %.4f",
                    timer->getInterval(), fInterval);
                timer->setInterval(fInterval);
                return;
            }
        }
        gxArrayEnsureExtraCapacity(group->timers, 1);
    }

    auto* timer = new GXTimer(this, pTarget, pfnSelector, fInterval, uRepeat, fDelay);
    gxArrayAppendObject(group->timers, timer);
    // Drops the reference from new, so the group's array holds the timer from here on.
    timer->release();
}

void GXScheduler::unscheduleSelector(GXScheduleSelector pfnSelector, GXObject* pTarget)
{
    if (!pfnSelector || !pTarget) {
        return;
    }
    gxTimerGroup* group = nullptr;
    HASH_FIND_PTR(m_pTimerTable, &pTarget, group);
    if (!group) {
        return;
    }
    // scheduleSelector never adds a second timer for one selector, so the first match is the only
    // one.
    for (unsigned int i = 0; i < group->timers->num; ++i) {
        if (timerAt(group, i)->getSelector() == pfnSelector) {
            removeTimerAtIndex(group, i);
            return;
        }
    }
}

// A finished timer removes itself, not the first timer of its selector: its
// callback may already have unscheduled it and scheduled a fresh timer for the
// same selector, which must survive.
void GXScheduler::unscheduleFinishedTimer(GXTimer* pTimer, GXObject* pTarget)
{
    gxTimerGroup* group = nullptr;
    HASH_FIND_PTR(m_pTimerTable, &pTarget, group);
    if (!group) {
        return;
    }
    // Searched by identity. If it is not found, the timer was already removed, for example by its
    // own callback.
    const unsigned int index = gxArrayGetIndexOfObject(group->timers, pTimer);
    if (index != GX_INVALID_INDEX) {
        removeTimerAtIndex(group, index);
    }
}

void GXScheduler::removeTimerAtIndex(gxTimerGroup* pGroup, unsigned int uIndex)
{
    GXTimer* timer = timerAt(pGroup, uIndex);
    // The running timer must outlive its own update.
    if (timer == pGroup->currentTimer && !pGroup->currentTimerSalvaged) {
        timer->retain();
        pGroup->currentTimerSalvaged = true;
    }
    gxArrayRemoveObjectAtIndex(pGroup->timers, uIndex, true);

    // Keeps the running walk from skipping or repeating a timer; wraps below 0
    // on purpose, the walk steps the index up again.
    if (pGroup->timerIndex >= uIndex) {
        // For example, a walk at index 2 that removes timer 1 sets the index to 1, and the loop's
        // step brings it back to 2, the timer that slid into that place. Removing the current
        // timer at index 0 wraps the index, and the step makes it 0 again.
        pGroup->timerIndex -= 1;
    }

    if (pGroup->timers->num == 0) {
        // A group emptied during its own walk is only flagged; update frees it after the walk,
        // unless a callback has refilled it.
        if (pGroup == m_pCurrentGroup) {
            m_bCurrentGroupSalvaged = true;
        } else {
            removeTimerGroup(pGroup);
        }
    }
}

void GXScheduler::removeTimerGroup(gxTimerGroup* pGroup)
{
    // The target is read first and released only after the group is out of the table and freed.
    GXObject* target = pGroup->target;
    gxArrayFree(pGroup->timers);
    HASH_DEL(m_pTimerTable, pGroup);
    delete pGroup;
    target->release();
}

void GXScheduler::scheduleUpdateForTarget(GXObject* pTarget, int nPriority, bool bPaused)
{
    gxUpdateRecord* record = nullptr;
    HASH_FIND_PTR(m_pUpdateTable, &pTarget, record);
    if (record) {
        // A target that still has a record may be scheduled again only if it was unscheduled
        // during this frame's walk; the assert rejects any other repeat.
        GXAssert(record->entry->markedForDeletion,
                 "GXScheduler#scheduleUpdateForTarget. The target is already scheduled");
        // Revived within the frame that unscheduled it: it keeps its place.
        record->entry->markedForDeletion = false;
        record->entry->paused = bPaused;
        return;
    }

    gxUpdateEntry** list = listForPriority(nPriority);
    auto* entry = new gxUpdateEntry{nullptr, nullptr, pTarget, nPriority, bPaused, false};
    // Behind every entry of equal priority, so those run in registration order.
    gxUpdateEntry* successor = *list;
    // For example, with priorities 1, 3, 3, 5 and a new 3, the walk passes 1, 3 and 3 and stops at
    // 5, so the new entry goes before 5.
    while (successor && successor->priority <= nPriority) {
        successor = successor->next;
    }
    if (successor) {
        DL_PREPEND_ELEM(*list, successor, entry);
    } else {
        // No later priority was found, or the list is empty: the entry goes at the tail.
        DL_APPEND(*list, entry);
    }

    record = new gxUpdateRecord{};
    record->list = list;
    record->entry = entry;
    record->target = pTarget;
    // The hash holds this reference until removeUpdateFromHash.
    pTarget->retain();
    HASH_ADD_PTR(m_pUpdateTable, target, record);
}

gxUpdateEntry** GXScheduler::listForPriority(int nPriority)
{
    // Negative, zero and positive priorities each get their own list, walked in that order by
    // update.
    if (nPriority < 0) {
        return &m_pNegativeList;
    }
    return nPriority == 0 ? &m_pZeroList : &m_pPositiveList;
}

void GXScheduler::unscheduleUpdateForTarget(GXObject* pTarget)
{
    if (!pTarget) {
        return;
    }
    gxUpdateRecord* record = nullptr;
    HASH_FIND_PTR(m_pUpdateTable, &pTarget, record);
    if (!record) {
        return;
    }
    // During update the entry must stay linked for the walk, so it is only marked; it is freed
    // after the timers have run.
    if (m_bUpdateTableLocked) {
        record->entry->markedForDeletion = true;
    } else {
        removeUpdateFromHash(record->entry);
    }
}

void GXScheduler::removeUpdateFromHash(gxUpdateEntry* pEntry)
{
    gxUpdateRecord* record = nullptr;
    // Looked up again by target, so an entry that has no record is left alone.
    HASH_FIND_PTR(m_pUpdateTable, &pEntry->target, record);
    if (!record) {
        return;
    }
    DL_DELETE(*record->list, record->entry);
    delete record->entry;
    GXObject* target = record->target;
    HASH_DEL(m_pUpdateTable, record);
    delete record;
    // Released last, so a target that dies here can unschedule itself safely.
    target->release();
}

void GXScheduler::unscheduleAllForTarget(GXObject* pTarget)
{
    if (!pTarget) {
        return;
    }
    gxTimerGroup* group = nullptr;
    HASH_FIND_PTR(m_pTimerTable, &pTarget, group);
    if (group) {
        // The running timer of this group gets an extra reference before the array empties, as in
        // removeTimerAtIndex; the contains check skips a timer that is already gone.
        if (group->currentTimer && !group->currentTimerSalvaged &&
            gxArrayContainsObject(group->timers, group->currentTimer)) {
            group->currentTimer->retain();
            group->currentTimerSalvaged = true;
        }
        gxArrayRemoveAllObjects(group->timers);
        // Same rule as in removeTimerAtIndex: the group being walked is only flagged, and update
        // frees it.
        if (group == m_pCurrentGroup) {
            m_bCurrentGroupSalvaged = true;
        } else {
            removeTimerGroup(group);
        }
    }
    // The target's update entry goes too, or is only marked if a walk is running.
    unscheduleUpdateForTarget(pTarget);
}

void GXScheduler::unscheduleAllFromPriority(int nMinPriority)
{
    // Unscheduling may release a target, and a node that goes takes its
    // children's timers and updates with it: the targets are all held first,
    // so that no walk meets an entry freed under it.
    std::vector<GXObject*> timed;
    gxTimerGroup* group = nullptr;
    gxTimerGroup* next = nullptr;
    HASH_ITER(hh, m_pTimerTable, group, next)
    {
        group->target->retain();
        timed.push_back(group->target);
    }
    for (GXObject* target : timed) {
        unscheduleAllForTarget(target);
    }
    releaseAll(timed);
    // Priorities below nMinPriority keep their updates. With kGXPrioritySystem, which is INT_MIN,
    // every update goes.
    unscheduleUpdatesFrom(m_pNegativeList, nMinPriority);
    unscheduleUpdatesFrom(m_pZeroList, nMinPriority);
    unscheduleUpdatesFrom(m_pPositiveList, nMinPriority);
}

void GXScheduler::unscheduleUpdatesFrom(gxUpdateEntry* pList, int nMinPriority)
{
    std::vector<GXObject*> updated;
    // Targets are collected and held first, because unscheduling outside update unlinks entries
    // from this very list.
    for (gxUpdateEntry* entry = pList; entry; entry = entry->next) {
        if (entry->priority >= nMinPriority) {
            entry->target->retain();
            updated.push_back(entry->target);
        }
    }
    for (GXObject* target : updated) {
        unscheduleUpdateForTarget(target);
    }
    releaseAll(updated);
}

void GXScheduler::unscheduleAll()
{
    unscheduleAllFromPriority(kGXPrioritySystem);
}

void GXScheduler::pauseTarget(GXObject* pTarget)
{
    setTargetPaused(pTarget, true);
}

void GXScheduler::resumeTarget(GXObject* pTarget)
{
    setTargetPaused(pTarget, false);
}

// Pauses or resumes both the timers and the update of the target; a target with neither is left
// untouched, and nothing is stored for later scheduling.
void GXScheduler::setTargetPaused(GXObject* pTarget, bool bPaused)
{
    GXAssert(pTarget, "Argument target must be non-NULL");
    gxTimerGroup* group = nullptr;
    HASH_FIND_PTR(m_pTimerTable, &pTarget, group);
    if (group) {
        group->paused = bPaused;
    }
    gxUpdateRecord* record = nullptr;
    HASH_FIND_PTR(m_pUpdateTable, &pTarget, record);
    if (record) {
        record->entry->paused = bPaused;
    }
}

void GXScheduler::update(float dt)
{
    // While set, unscheduling an update only marks it; the flag is cleared once the marked entries
    // are freed at the end.
    m_bUpdateTableLocked = true;
    // The scale applies to updates and timers alike: with scale 0.5, a dt of 0.016 becomes 0.008.
    if (m_fTimeScale != 1.0f) {
        dt *= m_fTimeScale;
    }

    // The lists run negative, zero, then positive, so lower priorities update first.
    updateList(m_pNegativeList, dt);
    updateList(m_pZeroList, dt);
    updateList(m_pPositiveList, dt);

    for (gxTimerGroup* group = m_pTimerTable; group;) {
        m_pCurrentGroup = group;
        // The flag is reset for each group, so it records only removals made during this group's
        // walk.
        m_bCurrentGroupSalvaged = false;
        if (!group->paused) {
            // The count is read again every step: callbacks add and remove timers.
            for (group->timerIndex = 0; group->timerIndex < group->timers->num; ++group->timerIndex) {
                group->currentTimer = timerAt(group, group->timerIndex);
                group->currentTimerSalvaged = false;
                group->currentTimer->update(dt);
                if (group->currentTimerSalvaged) {
                    // The timer was removed during its own update and is held only by the extra
                    // reference taken then; this drops it.
                    group->currentTimer->release();
                }
                group->currentTimer = nullptr;
            }
        }
        // Read after the run, which may have removed the group that followed.
        auto* next = static_cast<gxTimerGroup*>(group->hh.next);
        // A group is freed here only if it was emptied during its walk and is still empty; a group
        // refilled by a callback stays.
        const bool salvaged = m_bCurrentGroupSalvaged && group->timers->num == 0;
        m_pCurrentGroup = nullptr;
        if (salvaged) {
            removeTimerGroup(group);
        }
        group = next;
    }

    // Marked entries are freed now, when no walk is using them.
    removeMarkedUpdates(m_pNegativeList);
    removeMarkedUpdates(m_pZeroList);
    removeMarkedUpdates(m_pPositiveList);

    m_bUpdateTableLocked = false;
}

void GXScheduler::updateList(gxUpdateEntry* pList, float dt)
{
    for (gxUpdateEntry* entry = pList; entry;) {
        // The successor is read first: an entry inserted right behind the
        // running one waits for the next frame.
        gxUpdateEntry* next = entry->next;
        // Marked entries are skipped even though they are still linked.
        if (!entry->paused && !entry->markedForDeletion) {
            entry->target->update(dt);
        }
        entry = next;
    }
}

void GXScheduler::removeMarkedUpdates(gxUpdateEntry* pList)
{
    for (gxUpdateEntry* entry = pList; entry;) {
        // The successor is read first, because removeUpdateFromHash frees the entry.
        gxUpdateEntry* next = entry->next;
        if (entry->markedForDeletion) {
            removeUpdateFromHash(entry);
        }
        entry = next;
    }
}

}  // namespace gx
