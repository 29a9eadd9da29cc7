#pragma once

#include "engine/actions/GXActionInterval.h"

namespace gx {

// Runs its inner action a number of times. An instant inner action runs one
// time fewer than asked: the game's chains are timed on that count.
class GXRepeat : public GXActionInterval {
public:
    GXRepeat();
    ~GXRepeat() override;

    static GXRepeat* create(GXFiniteTimeAction* pAction, unsigned int times);
    bool initWithAction(GXFiniteTimeAction* pAction, unsigned int times);

    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    bool isDone() override;
    void startWithTarget(GXNode* pTarget) override;
    void stop() override;
    GXActionInterval* reverse() override;

private:
    // The count this repeat was created with, as reverse and copy pass it on.
    unsigned int requestedTimes() const;

    unsigned int m_uTimes;
    unsigned int m_uTotal;
    float m_fNextDt;
    bool m_bActionInstant;
    GXFiniteTimeAction* m_pInnerAction;
};

// Runs its inner action again each time it is done, carrying the time past
// the end into the next run. It never finishes; only removal ends it.
class GXRepeatForever : public GXActionInterval {
public:
    GXRepeatForever();
    ~GXRepeatForever() override;

    static GXRepeatForever* create(GXActionInterval* pAction);
    bool initWithAction(GXActionInterval* pAction);

    GXObject* copyWithZone(GXZone* pZone) override;
    void startWithTarget(GXNode* pTarget) override;
    void step(float dt) override;
    bool isDone() override;
    GXActionInterval* reverse() override;

private:
    GXActionInterval* m_pInnerAction;
};

}  // namespace gx
