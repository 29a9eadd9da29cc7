#pragma once

class b2Fixture;

// One contact the match world reported: the two fixtures as the world gave them.
struct KZContact {
    b2Fixture* fixtureA;
    b2Fixture* fixtureB;

    bool operator==(const KZContact& other) const { return fixtureA == other.fixtureA && fixtureB == other.fixtureB; }
};
