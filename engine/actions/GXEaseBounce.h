#pragma once

#include "engine/actions/GXActionEase.h"

namespace gx {

// Eases that bounce like a dropped ball. The plain bounce ease passes t
// unchanged; its kinds shape it with the bounce curve.
class GXEaseBounce : public GXActionEase {
public:
    static GXEaseBounce* create(GXActionInterval* pAction);

    // The ball's height curve: 0 at 0, touching 1 at 1/2.75, 2/2.75,
    // 2.5/2.75 and 1, with dips between.
    static float bounceTime(float t);

    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

class GXEaseBounceIn : public GXEaseBounce {
public:
    static GXEaseBounceIn* create(GXActionInterval* pAction);
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

class GXEaseBounceOut : public GXEaseBounce {
public:
    static GXEaseBounceOut* create(GXActionInterval* pAction);
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

class GXEaseBounceInOut : public GXEaseBounce {
public:
    static GXEaseBounceInOut* create(GXActionInterval* pAction);
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

}  // namespace gx
