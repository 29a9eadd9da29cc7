#pragma once

#include "engine/actions/GXActionInterval.h"

// Jitters its target to a new random offset from the parent's origin every
// frame, and puts it back where it stood when the action stops.
class GXShake : public gx::GXActionInterval {
public:
    static GXShake* create(float duration, float strength);
    static GXShake* create(float duration, float strengthX, float strengthY);
    // The action manager drops actions without stopping them when a node's
    // actions are stopped early; a shake still running then puts its node back.
    ~GXShake() override;

    bool initWithDuration(float duration, float strengthX, float strengthY);
    void startWithTarget(gx::GXNode* target) override;
    void update(float t) override;
    void stop() override;

    float m_fInitialX = 0.0f;
    float m_fInitialY = 0.0f;
    float m_fStrengthX = 0.0f;
    float m_fStrengthY = 0.0f;
};
