#include "game/fighters/GXShake.h"

GXShake* GXShake::create(float duration, float strength) { return create(duration, strength, strength); }
GXShake* GXShake::create(float, float, float) { return nullptr; }
bool GXShake::initWithDuration(float, float, float) { return false; }
void GXShake::startWithTarget(gx::GXNode* target) { gx::GXActionInterval::startWithTarget(target); }
void GXShake::update(float) {}
void GXShake::stop() { gx::GXActionInterval::stop(); }
