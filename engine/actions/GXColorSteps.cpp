/*
 * Finds a node's colour protocol and steps a byte value between two ends, truncating the way an
 * integer cast does.
 */
#include "engine/actions/GXColorSteps.h"

#include "engine/base_nodes/GXNode.h"
#include "engine/base_nodes/GXProtocols.h"

namespace gx {

GXRGBAProtocol* gxColorTarget(GXNode* pTarget)
{
    return dynamic_cast<GXRGBAProtocol*>(pTarget);
}

std::uint8_t gxTruncateToByte(float value)
{
    // Example: 300.7 becomes 300, then 44 after masking; −1.5 becomes −1, then 255.
    return static_cast<std::uint8_t>(static_cast<int>(value) & 0xFF);
}

std::uint8_t gxColorStep(std::uint8_t from, std::uint8_t to, float t)
{
    // Example: from 200 to 100 at t = 0.25 gives 200 − 25 = 175.
    int difference = static_cast<int>(to) - static_cast<int>(from);
    return gxTruncateToByte(static_cast<float>(from) + static_cast<float>(difference) * t);
}

}  // namespace gx
