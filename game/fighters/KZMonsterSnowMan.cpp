// The fighter's side of the snowman that character 3's special turns it into.
#include <iterator>

#include "engine/actions/GXBlink.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/platform/GXCommon.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/SkillActions.h"
#include "game/fighters/SnowMan.h"

namespace {

// Off-screen point where the hidden snowman is parked.
const gx::GXPoint kParking(-1000.0f, -1000.0f);

// The snowman's outline in metres, round its centre.
const b2Vec2 kSnowManOutline[] = {
    {1.234375f, -2.14375f},  {2.096875f, -0.090625f}, {1.3f, 1.75625f},        {-0.021875f, 2.20625f},
    {-1.271875f, 1.596875f}, {-2.05f, 0.134375f},     {-1.078125f, -2.16875f},
};

}  // namespace

// Creates the snowman once; later calls keep the first. It is parked hidden, mirrored when
// positionFlag is set, and given a sensor body from the outline that follows the sprite about its
// centre. A failed load is logged and leaves snowman null, which the other snowman methods check.
void KZMonster::InitSnowMan()
{
    if (snowman) {
        return;
    }
    snowman = SnowMan::create(character);
    if (!snowman) {
        gx::gxLog("The snowman of character %d does not load", character);
        return;
    }
    addChild(snowman, 2);
    snowman->setPosition(kParking);
    if (positionFlag) {
        snowman->FlipSnowMan();
    }
    snowman->setVisible(false);
    snowmanBody = MakeSensorBody(kSnowManOutline, static_cast<int>(std::size(kSnowManOutline)));
    B2BodyFollowSprite(snowman, snowmanBody, gx::GXPoint(0.5f, 0.5f));
}

// Shows the snowman at half the armature's width times scale on x, at the fighter's own base
// height.
void KZMonster::VisibleSnowMan()
{
    if (!snowman) {
        return;
    }
    snowman->setVisible(true);
    snowman->ShowSnowMan();
    const float width = armature ? armature->getContentSize().width : 0.0f;
    snowman->setPosition(gx::GXPoint(width / 2.0f * scale, 0.0f));
    if (specialState > 0) {
        SetEffectVisible(specialBurstEffect, false);
    }
}

void KZMonster::UnvisibleSnowMan()
{
    if (snowman) {
        snowman->setVisible(false);
        snowman->setPosition(kParking);
    }
}

// Run from StuneDone. A visible snowman shrinks to nothing and is then parked, while the armature
// fades back in and blinks 3 times over 0.5 s. The locks clear 0.3 s later through an armature
// action, or at once with no armature or no snowman.
void KZMonster::ThawSnowMan()
{
    if (!snowman) {
        ClearAllLock();
        return;
    }
    if (snowman->isVisible()) {
        snowman->stopAllActions();
        snowman->runAction(gx::GXSequence::create(gx::GXScaleTo::create(0.2f, 0.0f),
                                                  SkillCall(this, &KZMonster::UnvisibleSnowMan), nullptr));
        snowman->StuneDone();
        if (armature) {
            armature->runAction(
                gx::GXSpawn::create(gx::GXFadeTo::create(0.2f, 255), gx::GXBlink::create(0.5f, 3), nullptr));
        }
    }
    if (armature) {
        armature->runAction(
            gx::GXSequence::create(SkillDelay(0.3f), SkillCall(this, &KZMonster::ClearAllLock), nullptr));
    } else {
        ClearAllLock();
    }
}
