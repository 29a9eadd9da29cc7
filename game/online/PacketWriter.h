#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/foundation/GXGeometry.h"

// The bytes of one packet as they go on the wire, written field by field:
// every number little-endian whatever the machine, a float as its IEEE bits,
// a point as its x then its y.
class PacketWriter {
public:
    void Put(uint8_t value);
    void Put(int16_t value);
    void Put(int32_t value);
    void Put(uint32_t value);
    void Put(float value);
    void Put(const gx::GXPoint& point);
    void Put(const b2Vec2& vector);
    // Bytes that are not numbers (text, padding), as they are.
    void PutBytes(const void* bytes, int length);

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

    // The wire bytes of a packet built in a record: its type's record, as the
    // packet table names it, written field by field. A packet longer than its
    // header whose length is not its type's record keeps its header's fields
    // and the rest as it is. False, with nothing written, below the header's
    // length.
    bool WritePacket(const void* bytes, int length);

private:
    void PutLittleEndian(uint32_t value, int length);

    std::vector<uint8_t> m_bytes;
};
