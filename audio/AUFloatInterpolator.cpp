/*
 * Holds a start, an end and a curve type, and turns a fraction of a duration into a value between
 * them.
 */
#include "audio/AUFloatInterpolator.h"

#include <cmath>

namespace gxaudio {

bool AUFloatInterpolator::init(int type, float startVal, float endVal)
{
    interpolationType_ = type;
    start_ = startVal;
    end_ = endVal;
    return true;
}

float AUFloatInterpolator::interpolate(float t) const
{
    if (!(t < 1.0f)) {
        return end_;
    }
    float u;
    switch (interpolationType_) {
    case kCDInterpolationLinear:
        u = t;
        break;
    case kCDInterpolationSCurve:
        u = static_cast<float>(static_cast<double>(t) * t * (3.0 - 2.0 * t));
        break;
    case kCDInterpolationExponential:
        if (end_ > start_) {
            // Rising: t = 0.5 gives u = 2^-5 - 0.001 = 0.03025, and t = 0 is pinned to exactly the
            // start.
            u = t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f;
        } else {
            // Falling: t = 0.5 gives u = 1 - 1/32 = 0.96875, so most of the change comes early.
            u = 1.0f - std::pow(2.0f, -10.0f * t);
        }
        break;
    default:
        // An unknown type gives 0, not a value between start and end.
        return 0.0f;
    }
    return start_ + (end_ - start_) * u;
}

}  // namespace gxaudio
