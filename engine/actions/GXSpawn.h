#pragma once

#include <cstdarg>

#include "engine/actions/GXActionInterval.h"

namespace gx {

class GXArray;

// Runs two actions side by side. The shorter one is padded with a delay so
// that both last the spawn's duration.
class GXSpawn : public GXActionInterval {
public:
    GXSpawn();
    ~GXSpawn() override;

    static GXSpawn* createWithTwoActions(GXFiniteTimeAction* pAction1, GXFiniteTimeAction* pAction2);
    // A list ended by null; a null first action gives null.
    static GXSpawn* create(GXFiniteTimeAction* pAction1, ...);
    static GXSpawn* createWithVaList(GXFiniteTimeAction* pAction1, va_list args);
    // Null for an empty array.
    static GXSpawn* create(GXArray* arrayOfActions);

    bool initWithTwoActions(GXFiniteTimeAction* pAction1, GXFiniteTimeAction* pAction2);

    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    void startWithTarget(GXNode* pTarget) override;
    void stop() override;
    GXActionInterval* reverse() override;

private:
    GXFiniteTimeAction* m_pOne;
    GXFiniteTimeAction* m_pTwo;
};

}  // namespace gx
