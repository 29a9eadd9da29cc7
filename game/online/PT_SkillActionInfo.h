#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/foundation/GXGeometry.h"
#include "game/online/PacketRecords.h"

// Two skill objects met (the two objects' indexes), a skill object was
// just-guarded or hit a fighter (the object's and its controller's indexes),
// with where it happened.
struct PT_SkillActionInfo {
    PT_Header header;
    int32_t skillIndex[2];
    int32_t objectIndex;
    int32_t controllerIndex;
    gx::GXPoint point;
};
static_assert(sizeof(PT_SkillActionInfo) == 32);
static_assert(offsetof(PT_SkillActionInfo, skillIndex) == 8);
static_assert(offsetof(PT_SkillActionInfo, objectIndex) == 16);
static_assert(offsetof(PT_SkillActionInfo, controllerIndex) == 20);
static_assert(offsetof(PT_SkillActionInfo, point) == 24);
