#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/foundation/GXGeometry.h"

// The records two games exchange: each packet is one record, sent as it lies
// in memory (little-endian, natural alignment, no framing). The sender clears
// a whole record before filling it, so every byte no field names is zero.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the packets are sent as little-endian memory");

// The start of every packet, and the whole of a header-only one.
struct PT_Header {
    uint32_t sequence;
    int16_t type;
    int16_t padding;
};
static_assert(sizeof(PT_Header) == 8);
static_assert(offsetof(PT_Header, type) == 4);

// A change of the sender's fighter's health or stun (types 33 to 38).
struct PT_HealthSet {
    PT_Header header;
    float health;
    int16_t bodyState;
    int16_t padding;
    gx::GXPoint position;
    float ballX;
};
static_assert(sizeof(gx::GXPoint) == 8);
static_assert(sizeof(PT_HealthSet) == 28);
static_assert(offsetof(PT_HealthSet, health) == 8);
static_assert(offsetof(PT_HealthSet, bodyState) == 12);
static_assert(offsetof(PT_HealthSet, position) == 16);
static_assert(offsetof(PT_HealthSet, ballX) == 24);

// The sender's fighter's special gauge (type 24).
struct PT_Boost {
    PT_Header header;
    float boost;
};
static_assert(sizeof(PT_Boost) == 12);
static_assert(offsetof(PT_Boost, boost) == 8);
