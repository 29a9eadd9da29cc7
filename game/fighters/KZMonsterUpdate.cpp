#include "game/fighters/KZMonster.h"

void KZMonster::update(float) {}

void KZMonster::B2BodyFollowSprite(gx::GXNode*, b2Body*, const gx::GXPoint&) {}

void KZMonster::UpdateDotBody() {}

void KZMonster::UpdateEffectPositions() {}

void KZMonster::RotateHeadAngle() {}
