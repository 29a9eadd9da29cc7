#pragma once

#include <cstdarg>

#include "engine/actions/GXActionInterval.h"

namespace gx {

class GXArray;

// Runs two actions one after the other. The first one's share of the whole
// duration is the split; each action gets its own 0..1 time within its share.
class GXSequence : public GXActionInterval {
public:
    GXSequence();
    ~GXSequence() override;

    static GXSequence* createWithTwoActions(GXFiniteTimeAction* pActionOne, GXFiniteTimeAction* pActionTwo);
    // A list ended by null; a null first action gives null.
    static GXSequence* create(GXFiniteTimeAction* pAction1, ...);
    static GXSequence* createWithVaList(GXFiniteTimeAction* pAction1, va_list args);
    // Null for an empty array.
    static GXSequence* create(GXArray* arrayOfActions);

    bool initWithTwoActions(GXFiniteTimeAction* pActionOne, GXFiniteTimeAction* pActionTwo);

    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    void startWithTarget(GXNode* pTarget) override;
    void stop() override;
    GXActionInterval* reverse() override;

private:
    GXFiniteTimeAction* m_pActions[2];
    float m_split;
    int m_last;
};

}  // namespace gx
