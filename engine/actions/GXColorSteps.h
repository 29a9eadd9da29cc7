#pragma once

#include <cstdint>

namespace gx {

class GXNode;
class GXRGBAProtocol;

// The target's colour protocol, or null for a node without one (or no node).
GXRGBAProtocol* gxColorTarget(GXNode* pTarget);

// A colour or opacity value as the colour actions hand it on: truncated
// toward zero, low 8 bits kept.
std::uint8_t gxTruncateToByte(float value);

// from + (to - from) × t, the difference in integers and the rest in float.
std::uint8_t gxColorStep(std::uint8_t from, std::uint8_t to, float t);

}  // namespace gx
