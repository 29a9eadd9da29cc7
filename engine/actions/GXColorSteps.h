#pragma once

#include <cstdint>

#include "engine/actions/GXActionInterval.h"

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

// An action on the target's colour or opacity. The colour side of the target
// is found when the action starts, not cast again at every step: a cast is
// dear and a match runs hundreds of thousands of steps of fades and tints.
class GXColorAction : public GXActionInterval {
public:
    void startWithTarget(GXNode* pTarget) override
    {
        GXActionInterval::startWithTarget(pTarget);
        resolve();
    }

protected:
    // The target's colour protocol, or null; found again only if the target
    // was changed since the start.
    GXRGBAProtocol* colorTarget()
    {
        if (m_pResolvedFor != m_pTarget) {
            resolve();
        }
        return m_pColorTarget;
    }

private:
    void resolve()
    {
        m_pResolvedFor = m_pTarget;
        m_pColorTarget = gxColorTarget(m_pTarget);
    }

    GXNode* m_pResolvedFor = nullptr;
    GXRGBAProtocol* m_pColorTarget = nullptr;
};

}  // namespace gx
