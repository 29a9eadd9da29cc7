#pragma once

#include "engine/foundation/GXObject.h"

namespace gxaudio {

enum { kCDInterpolationLinear = 0, kCDInterpolationSCurve = 1, kCDInterpolationExponential = 2 };

// Maps a fraction of a duration to a value between a start and an end along
// a curve. Fractions of 1 or more (NaN too) give the end value; fractions
// below 0 are not clamped, the curves extrapolate.
class AUFloatInterpolator : public gx::GXObject {
public:
    bool init(int type, float startVal, float endVal);

    float interpolate(float t) const;

    float start() const { return start_; }
    void setStart(float value) { start_ = value; }
    float end() const { return end_; }
    void setEnd(float value) { end_ = value; }
    int interpolationType() const { return interpolationType_; }
    void setInterpolationType(int type) { interpolationType_ = type; }

private:
    float start_ = 0.0f;
    float end_ = 0.0f;
    int interpolationType_ = kCDInterpolationLinear;
};

}  // namespace gxaudio
