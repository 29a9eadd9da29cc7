#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "game/match/KZContact.h"

// Records the match world's contacts while the world steps, one record per
// pair of bodies; the match applies its rules to them after the step. It
// also latches a touch of the ball on the floor, which may begin and end
// inside one step.
class KZContactListner : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    std::vector<KZContact> contacts;
    b2Body* floorBody = nullptr;
    b2Body* ballBody = nullptr;
};
