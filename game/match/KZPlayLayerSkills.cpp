// The contact rules of skill objects: what happens when a fighter's flying
// skill object reaches the other fighter, meets the other side's object, or
// is just-guarded; and the two skill rules the ball and fighter contacts ask
// for (the body bump of character 15 and the floor guard of character 14).
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

namespace {

// The first of a controller's skill-object bodies that is a or b, or -1; the
// first empty body ends the controller's list.
int SkillObjectOf(const SpecialForce* force, const b2Body* a, const b2Body* b)
{
    for (int j = 0; j < 3 && force->skillObjectBodies[j]; ++j) {
        if (force->skillObjectBodies[j] == a || force->skillObjectBodies[j] == b) {
            return j;
        }
    }
    return -1;
}

bool lastsThroughGuards(const KZMonster* owner)
{
    return owner->character == 9 || owner->character == 15;
}

}  // namespace

bool KZPlayLayer::IsSkillBody(b2Body* a, b2Body* b)
{
    if (soloPractice) {
        return false;
    }
    for (SpecialForce* force : specialForces) {
        if (!force) {
            break;
        }
        if (SkillObjectOf(force, a, b) >= 0) {
            return true;
        }
    }
    return false;
}

bool KZPlayLayer::SkillObjectExists(int controller, int object)
{
    if (controller < 0 || controller > 1 || object < 0 || object > 2 || !specialForces[controller] ||
        !specialForces[controller]->skillObjects[object]) {
        gx::gxLogDetail("No skill object %d of controller %d: ignored", object, controller);
        return false;
    }
    return true;
}

void KZPlayLayer::ProcessSkillContact(b2Body* a, b2Body* b)
{
    KZMonster* struck = IsCharBody(a, b);
    int objectIndex[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        if (specialForces[i]) {
            objectIndex[i] = SkillObjectOf(specialForces[i], a, b);
        }
    }
    if (objectIndex[0] >= 0 && objectIndex[1] >= 0) {
        // Two objects meeting are settled once, by the host.
        if (!gameInfo->m_nNetworkGame || gameInfo->m_nPosition == 1) {
            SkillBoom(objectIndex);
        }
        return;
    }
    const bool single = !gameInfo->m_nNetworkGame;
    for (int i = 0; i < 2; ++i) {
        const int j = objectIndex[i];
        if (j < 0) {
            continue;
        }
        KZMonster* owner = specialForces[i]->fighter;
        const bool reflected = specialForces[i]->skillObjectReflected[j] != 0;
        KZMonster* target = reflected ? owner : owner->opponent;
        if (!struck || struck != target) {
            continue;
        }
        // Each side settles the blows it takes; a guard sends the object back.
        if (!reflected && target->justGuardWindow && !lastsThroughGuards(owner)) {
            if (single || target->side == 0) {
                SkillJustGuard(i, j, true);
            }
        } else if (reflected && owner->side == 0 && owner->justGuardWindow) {
            SkillJustGuard(i, j, true);
        } else if (single || target->side == 0) {
            SkillCollision(i, j, true);
        }
    }
}

void KZPlayLayer::SkillBoom(int objectIndex[2])
{
    bool valid[2] = {};
    for (int i = 0; i < 2; ++i) {
        valid[i] = SkillObjectExists(i, objectIndex[i]);
    }
    if (!valid[0] && !valid[1]) {
        return;
    }
    PlaySound("CS_BoomAirLight.mp3");
    const bool doubleBoom = valid[0] && valid[1] && !soloPractice && specialForces[0]->fighter->character == 15 &&
                            specialForces[1]->fighter->character == 15;
    gx::GXPoint positions[2];
    for (int i = 0; i < 2; ++i) {
        if (!valid[i]) {
            continue;
        }
        SpecialForce* force = specialForces[i];
        gx::GXSprite* object = force->skillObjects[objectIndex[i]];
        positions[i] = object->getPosition();
        // A lone character-15 object rolls on through the other side's.
        if (force->fighter->character != 15 || doubleBoom) {
            force->ExecuteSkillCollision(object, false);
        }
    }
    // A packet may name one object only: the boom is then where that one is.
    const gx::GXPoint at = valid[0] && valid[1] ? MidPoint(positions[0], positions[1]) : positions[valid[0] ? 0 : 1];
    if (doubleBoom) {
        ShowCustomEffect(at, 11, false, nullptr);
        MakeEarthQuake(0.3f, 20.0f);
    } else {
        ShowCustomEffect(at, 9, false, nullptr);
    }
    if (gameInfo->m_nNetworkGame && gameInfo->m_nPosition == 1) {
        SendSkillBoom(PacketNumber(PacketType::SkillBoom), objectIndex, 0, 0, at);
    }
}

void KZPlayLayer::SkillJustGuard(int controller, int object, bool send)
{
    if (!SkillObjectExists(controller, object)) {
        return;
    }
    SpecialForce* force = specialForces[controller];
    gx::GXSprite* skillObject = force->skillObjects[object];
    KZMonster* guard = force->skillObjectReflected[object] ? force->fighter : force->fighter->opponent;
    if (guard) {
        guard->JustGuard();
    }
    const gx::GXPoint at = skillObject->getPosition();
    force->ExecuteSkill(skillObject);
    if (send && gameInfo->m_nNetworkGame) {
        SendSkillBoom(PacketNumber(PacketType::SkillJustGuard), nullptr, controller, object, at);
    }
}

void KZPlayLayer::SkillCollision(int controller, int object, bool send)
{
    if (!SkillObjectExists(controller, object)) {
        return;
    }
    gx::gxLogDetail("SPI : %d , SKI : %d", controller, object);
    PlaySound("CS_SkillHit.mp3");
    SpecialForce* force = specialForces[controller];
    gx::GXSprite* skillObject = force->skillObjects[object];
    // The object is parked by its collision: its place is taken first.
    const gx::GXPoint at = skillObject->getPosition();
    force->ExecuteSkillCollision(skillObject, true);
    if (send && gameInfo->m_nNetworkGame) {
        SendSkillBoom(PacketNumber(PacketType::SkillCollision), nullptr, controller, object, at);
    }
}

void KZPlayLayer::CheckMonsterBump()
{
    if (soloPractice) {
        return;
    }
    for (int slot = 0; slot < 2 && monsters[slot]; ++slot) {
        KZMonster* fighter = monsters[slot];
        KZMonster* opponent = fighter->opponent;
        // The bumped side settles the bump.
        if (fighter->character != 15 || !fighter->bumpArmed || !opponent ||
            !gameInfo->isSingleOrMultiUser(opponent->side)) {
            continue;
        }
        fighter->bumpArmed = false;
        SendNetworkData(PacketType::GroundExplosion);
        if (specialForces[slot]) {
            specialForces[slot]->BoomGround();
        }
        gx::gxLogDetail("MONSTER BUMP");
        opponent->bumpArmed = false;
    }
}

SpecialForce* KZPlayLayer::GetFloorGuardForce()
{
    if (soloPractice) {
        return nullptr;
    }
    const float x = ballSprite->getPositionX();
    for (SpecialForce* force : specialForces) {
        if (!force) {
            continue;
        }
        const KZMonster* fighter = force->fighter;
        const bool onItsHalf = fighter->positionFlag ? x < 480.0f : x > 480.0f;
        if (onItsHalf && fighter->character == 14 && force->flags[0]) {
            return force;
        }
    }
    return nullptr;
}
