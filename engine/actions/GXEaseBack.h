/*
 * Declares three ease wrappers that reshape the time handed to an inner action. Each is built and
 * copied through the ease base's createKind and copyKind helpers.
 */
#pragma once

#include "engine/actions/GXActionEase.h"

namespace gx {

// Eases that overshoot: back-in first draws back below 0, back-out runs past
// 1 and returns.
class GXEaseBackIn : public GXActionEase {
public:
    static GXEaseBackIn* create(GXActionInterval* pAction);
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

// Plays the back-in curve turned around, passing 1 near the end before settling on it.
class GXEaseBackOut : public GXActionEase {
public:
    static GXEaseBackOut* create(GXActionInterval* pAction);
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

// Overshoots at both ends, each over half the duration.
class GXEaseBackInOut : public GXActionEase {
public:
    static GXEaseBackInOut* create(GXActionInterval* pAction);
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

}  // namespace gx
