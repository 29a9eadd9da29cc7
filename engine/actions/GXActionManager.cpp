#include "engine/actions/GXActionManager.h"

#include <uthash.h>

#include <cstdlib>

#include "engine/actions/GXAction.h"
#include "engine/base_nodes/GXNode.h"
#include "engine/platform/GXCommon.h"
#include "engine/support/data_support/gxCArray.h"

// One target's entry. The entry retains its target and, through its array,
// every action of the target.
struct _hashElement {
    gxArray* actions;
    gx::GXObject* target;
    unsigned int actionIndex;
    // The action being stepped. It is retained only while salvaged: removed
    // from the array during its own step and kept alive until the step ends.
    gx::GXAction* currentAction;
    bool currentActionSalvaged;
    bool paused;
    UT_hash_handle hh;
};

namespace gx {

GXActionManager::GXActionManager() : m_pTargets(nullptr), m_pCurrentTarget(nullptr), m_bCurrentTargetSalvaged(false) {}

GXActionManager::~GXActionManager()
{
    for (_hashElement* pElement = m_pTargets; pElement;) {
        _hashElement* pNext = static_cast<_hashElement*>(pElement->hh.next);
        removeAllActionsFromTarget(pElement->target);
        pElement = pNext;
    }
}

_hashElement* GXActionManager::findElement(GXObject* pTarget)
{
    _hashElement* pElement = nullptr;
    HASH_FIND_PTR(m_pTargets, &pTarget, pElement);
    return pElement;
}

void GXActionManager::deleteHashElement(_hashElement* pElement)
{
    // Unlinked first, so that whatever the releases below destroy finds the
    // table consistent.
    HASH_DEL(m_pTargets, pElement);
    gxArrayFree(pElement->actions);
    pElement->target->release();
    std::free(pElement);
}

void GXActionManager::addAction(GXAction* pAction, GXNode* pTarget, bool paused)
{
    GXAssert(pAction != nullptr, "Only an action can be run, not null");
    GXAssert(pTarget != nullptr, "An action needs a target to run on");

    GXObject* pObject = pTarget;
    _hashElement* pElement = findElement(pObject);
    if (!pElement) {
        pElement = static_cast<_hashElement*>(std::calloc(1, sizeof(_hashElement)));
        pElement->paused = paused;
        pObject->retain();
        pElement->target = pObject;
        HASH_ADD_PTR(m_pTargets, target, pElement);
    }

    if (!pElement->actions) {
        pElement->actions = gxArrayNew(4);
    } else if (pElement->actions->num == pElement->actions->max) {
        gxArrayDoubleCapacity(pElement->actions);
    }

    GXAssert(!gxArrayContainsObject(pElement->actions, pAction), "The action already runs on this target");
    gxArrayAppendObject(pElement->actions, pAction);

    pAction->startWithTarget(pTarget);
}

void GXActionManager::removeActionAtIndex(unsigned int uIndex, _hashElement* pElement)
{
    GXAction* pAction = static_cast<GXAction*>(pElement->actions->items[uIndex]);

    if (pAction == pElement->currentAction && !pElement->currentActionSalvaged) {
        pElement->currentAction->retain();
        pElement->currentActionSalvaged = true;
    }

    gxArrayRemoveObjectAtIndex(pElement->actions, uIndex, true);

    // The walk in update adds one after each step; stepping back here (0 wraps
    // round and comes back to 0) keeps the action that moved into the freed
    // slot from being skipped.
    if (pElement->actionIndex >= uIndex) {
        pElement->actionIndex--;
    }

    if (pElement->actions->num == 0) {
        if (m_pCurrentTarget == pElement) {
            m_bCurrentTargetSalvaged = true;
        } else {
            deleteHashElement(pElement);
        }
    }
}

void GXActionManager::removeAction(GXAction* pAction)
{
    if (!pAction) {
        return;
    }
    // A finished action has lost its target to stop; its start target stays.
    GXObject* pTarget = pAction->getStartTarget();
    _hashElement* pElement = findElement(pTarget);
    if (!pElement) {
        gxLogDetail("gx: removeAction: Target not found");
        return;
    }
    unsigned int uIndex = gxArrayGetIndexOfObject(pElement->actions, pAction);
    if (uIndex != GX_INVALID_INDEX) {
        removeActionAtIndex(uIndex, pElement);
    }
}

void GXActionManager::removeAllActionsFromTarget(GXObject* pTarget)
{
    if (!pTarget) {
        return;
    }
    _hashElement* pElement = findElement(pTarget);
    if (!pElement) {
        return;
    }
    if (gxArrayContainsObject(pElement->actions, pElement->currentAction) && !pElement->currentActionSalvaged) {
        pElement->currentAction->retain();
        pElement->currentActionSalvaged = true;
    }
    gxArrayRemoveAllObjects(pElement->actions);
    if (m_pCurrentTarget == pElement) {
        // Every slot up to the walk's index went, so the walk steps back as for
        // single removals: to before slot 0, where an action run again from
        // this very step is appended and then stepped in the same pass.
        pElement->actionIndex = GX_INVALID_INDEX;
        m_bCurrentTargetSalvaged = true;
    } else {
        deleteHashElement(pElement);
    }
}

void GXActionManager::pauseTarget(GXObject* pTarget)
{
    if (_hashElement* pElement = findElement(pTarget)) {
        pElement->paused = true;
    }
}

void GXActionManager::resumeTarget(GXObject* pTarget)
{
    if (_hashElement* pElement = findElement(pTarget)) {
        pElement->paused = false;
    }
}

unsigned int GXActionManager::numberOfRunningActionsInTarget(GXObject* pTarget)
{
    _hashElement* pElement = findElement(pTarget);
    return pElement && pElement->actions ? pElement->actions->num : 0;
}

void GXActionManager::update(float dt)
{
    for (_hashElement* pElement = m_pTargets; pElement;) {
        m_pCurrentTarget = pElement;
        m_bCurrentTargetSalvaged = false;

        if (!pElement->paused) {
            // Count and index are read afresh: steps add and remove actions.
            for (pElement->actionIndex = 0; pElement->actionIndex < pElement->actions->num; pElement->actionIndex++) {
                pElement->currentAction = static_cast<GXAction*>(pElement->actions->items[pElement->actionIndex]);
                pElement->currentActionSalvaged = false;

                pElement->currentAction->step(dt);

                if (pElement->currentActionSalvaged) {
                    // Removed during its own step: drop the reference that
                    // kept it alive until now.
                    pElement->currentAction->release();
                } else if (pElement->currentAction->isDone()) {
                    pElement->currentAction->stop();
                    GXAction* pFinished = pElement->currentAction;
                    // Cleared first so that the removal does not salvage it.
                    pElement->currentAction = nullptr;
                    removeAction(pFinished);
                }
                pElement->currentAction = nullptr;
            }
        }

        // Read after the turn: entries deleted during it are already unlinked.
        _hashElement* pNext = static_cast<_hashElement*>(pElement->hh.next);
        if (m_bCurrentTargetSalvaged && pElement->actions->num == 0) {
            deleteHashElement(pElement);
        }
        pElement = pNext;
    }
    m_pCurrentTarget = nullptr;
}

}  // namespace gx
