#pragma once

#include <map>
#include <memory>

namespace gx {
class GXDictionary;
}

namespace gx::extension {

class ArmatureMovementDispatcher;
class GXArmature;

// Holds the triggers of scene data and one movement dispatcher per armature.
class TriggerMng {
public:
    TriggerMng();
    virtual ~TriggerMng();

    static TriggerMng* getInstance();
    static void destroyInstance();
    // For tests: the singleton without creating it.
    static TriggerMng* existingInstance();

    // Takes every trigger out, calling each one's removal hook.
    void removeAllTriggers();
    // Null and unknown armatures are ignored.
    void removeMovementDispatcher(GXArmature* pArmature);
    void removeAllMovementDispatchers();

private:
    TriggerMng(const TriggerMng&) = delete;
    TriggerMng& operator=(const TriggerMng&) = delete;

    static TriggerMng* s_sharedTriggerMng;

    // Arrays of TriggerObj by event; created by whatever first adds triggers.
    GXDictionary* m_pTriggerObjs;
    GXDictionary* m_pEventTriggers;
    std::unique_ptr<std::map<GXArmature*, std::unique_ptr<ArmatureMovementDispatcher>>> m_pMovementDispatchers;
};

}  // namespace gx::extension
