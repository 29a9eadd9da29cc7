#pragma once

#include "engine/foundation/GXObject.h"

struct _hashElement;

namespace gx {

class GXAction;
class GXNode;

// Keeps the running actions of every target and steps them once per frame.
// Targets are served in the order in which they got their first action, the
// actions of one target in the order in which they were added. Actions may
// add and remove actions, their own included, while they are stepped.
class GXActionManager : public GXObject {
public:
    GXActionManager();
    ~GXActionManager() override;

    // Starts the action on the target at once. A target that already has
    // actions keeps its paused state; paused applies only to a new target.
    void addAction(GXAction* pAction, GXNode* pTarget, bool paused);
    // Neither removal calls the action's stop: the target keeps what the
    // action's last update left.
    void removeAction(GXAction* pAction);
    void removeAllActionsFromTarget(GXObject* pTarget);

    void pauseTarget(GXObject* pTarget);
    void resumeTarget(GXObject* pTarget);
    unsigned int numberOfRunningActionsInTarget(GXObject* pTarget);

    void update(float dt) override;

private:
    void removeActionAtIndex(unsigned int uIndex, _hashElement* pElement);
    void deleteHashElement(_hashElement* pElement);
    _hashElement* findElement(GXObject* pTarget);

    _hashElement* m_pTargets;
    _hashElement* m_pCurrentTarget;
    bool m_bCurrentTargetSalvaged;
};

}  // namespace gx
