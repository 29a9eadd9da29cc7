/*
 * Keeps the trigger manager as a lazily created singleton holding a trigger dictionary, an event
 * dictionary and a map from each armature to the movement dispatcher it owns. Teardown runs in a
 * fixed order: every trigger gets its removal hook before the trigger dictionary is emptied and
 * deleted, then the event dictionary is released, and the dispatchers are erased one by one before
 * the map itself is freed.
 */
#include "extensions/studio/components/TriggerMng.h"

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXPlatformMacros.h"
#include "extensions/studio/components/ArmatureMovementDispatcher.h"
#include "extensions/studio/components/TriggerObj.h"

namespace gx::extension {

TriggerMng* TriggerMng::s_sharedTriggerMng = nullptr;

TriggerMng::TriggerMng()
    : m_pTriggerObjs(nullptr),
      m_pEventTriggers(new GXDictionary()),
      m_pMovementDispatchers(std::make_unique<std::map<GXArmature*, std::unique_ptr<ArmatureMovementDispatcher>>>())
{
}

TriggerMng::~TriggerMng()
{
    // Triggers get their removal hooks while the dictionary holding them still exists.
    removeAllTriggers();
    delete m_pTriggerObjs;
    m_pTriggerObjs = nullptr;
    GX_SAFE_RELEASE(m_pEventTriggers);
    removeAllMovementDispatchers();
    m_pMovementDispatchers.reset();
}

TriggerMng* TriggerMng::getInstance()
{
    if (!s_sharedTriggerMng) {
        s_sharedTriggerMng = new TriggerMng();
    }
    return s_sharedTriggerMng;
}

void TriggerMng::destroyInstance()
{
    delete s_sharedTriggerMng;
    s_sharedTriggerMng = nullptr;
}

TriggerMng* TriggerMng::existingInstance()
{
    return s_sharedTriggerMng;
}

void TriggerMng::removeAllTriggers()
{
    if (!m_pTriggerObjs) {
        return;
    }
    GXArray* pKeys = m_pTriggerObjs->allKeys();
    for (unsigned int i = 0; pKeys && i < pKeys->count(); ++i) {
        // Keys that are not strings and entries that are not arrays of TriggerObj are skipped, not
        // treated as errors.
        auto* pKey = dynamic_cast<GXString*>(pKeys->objectAtIndex(i));
        if (!pKey) {
            continue;
        }
        auto* pTriggers = dynamic_cast<GXArray*>(m_pTriggerObjs->objectForKey(pKey->getCString()));
        for (unsigned int j = 0; pTriggers && j < pTriggers->count(); ++j) {
            if (auto* pTrigger = dynamic_cast<TriggerObj*>(pTriggers->objectAtIndex(j))) {
                pTrigger->removeAll();
            }
        }
    }
    // Only after every hook has run is the dictionary emptied.
    m_pTriggerObjs->removeAllObjects();
}

void TriggerMng::removeMovementDispatcher(GXArmature* pArmature)
{
    if (pArmature) {
        // Erasing an unknown armature changes nothing.
        m_pMovementDispatchers->erase(pArmature);
    }
}

void TriggerMng::removeAllMovementDispatchers()
{
    while (!m_pMovementDispatchers->empty()) {
        // Each pass takes the current first entry, since erasing invalidates the iterator to it;
        // one entry goes per pass, so the loop ends.
        removeMovementDispatcher(m_pMovementDispatchers->begin()->first);
    }
}

}  // namespace gx::extension
