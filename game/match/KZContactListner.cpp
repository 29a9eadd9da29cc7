/*
 * Box2D calls this listener as contacts begin and end during a step. It keeps the contacts vector
 * at one entry per body pair and sets the running match's floorTouched when the ball body meets
 * floorBody. If floorBody or ballBody is left null, floorTouched is never set.
 */
#include "game/match/KZContactListner.h"

#include <algorithm>

#include "game/match/KZPlayLayer.h"

namespace {

// The pair matches in either order: A with B, or B with A.
bool joinsBodies(const KZContact& record, const b2Body* a, const b2Body* b)
{
    const b2Body* recordA = record.fixtureA->GetBody();
    const b2Body* recordB = record.fixtureB->GetBody();
    return (recordA == a && recordB == b) || (recordA == b && recordB == a);
}

}  // namespace

void KZContactListner::BeginContact(b2Contact* contact)
{
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    b2Body* bodyA = fixtureA->GetBody();
    b2Body* bodyB = fixtureB->GetBody();
    // Bodies with several fixtures touch through several contacts; the rules
    // want one record for the pair.
    const bool known = std::any_of(contacts.begin(), contacts.end(),
                                   [&](const KZContact& record) { return joinsBodies(record, bodyA, bodyB); });
    if (!known) {
        contacts.push_back(KZContact{fixtureA, fixtureB});
    }
    const bool floorAndBall = (bodyA == floorBody && bodyB == ballBody) || (bodyA == ballBody && bodyB == floorBody);
    if (floorAndBall && g_currentPlayLayer) {
        g_currentPlayLayer->floorTouched = true;
    }
}

void KZContactListner::EndContact(b2Contact* contact)
{
    const KZContact ending{contact->GetFixtureA(), contact->GetFixtureB()};
    // Only the entry holding these exact fixtures, in this order, is erased; when there is no such
    // entry, nothing changes.
    const auto found = std::find(contacts.begin(), contacts.end(), ending);
    if (found != contacts.end()) {
        contacts.erase(found);
    }
}

void KZContactListner::PreSolve(b2Contact*, const b2Manifold*) {}

void KZContactListner::PostSolve(b2Contact*, const b2ContactImpulse*) {}
