#pragma once

#include "engine/foundation/GXObject.h"

namespace gx {

class GXNode;

// A timed change applied to one node, its target. The action holds no
// reference on its targets: the action manager keeps a node alive while the
// node has actions.
class GXAction : public GXObject {
public:
    GXAction();
    ~GXAction() override;

    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    virtual bool isDone();
    virtual void startWithTarget(GXNode* pTarget);
    virtual void stop();
    virtual void step(float dt);

    GXNode* getTarget() { return m_pTarget; }
    void setTarget(GXNode* pTarget) { m_pTarget = pTarget; }
    // The node of the latest start; stop clears the target but not this one,
    // so a finished action can still be found under its node.
    GXNode* getStartTarget() { return m_pStartTarget; }
    void setStartTarget(GXNode* pStartTarget) { m_pStartTarget = pStartTarget; }
    int getTag() const { return m_nTag; }
    void setTag(int nTag) { m_nTag = nTag; }

protected:
    GXNode* m_pStartTarget;
    GXNode* m_pTarget;
    int m_nTag;
};

// An action with a known length: the kind that sequences and spawns combine.
class GXFiniteTimeAction : public GXAction {
public:
    GXFiniteTimeAction();

    virtual GXFiniteTimeAction* reverse();

    float getDuration() const { return m_fDuration; }
    void setDuration(float fDuration) { m_fDuration = fDuration; }

protected:
    float m_fDuration;
};

}  // namespace gx
