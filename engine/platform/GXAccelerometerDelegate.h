#pragma once

namespace gx {

// One acceleration reading, in the axes of the interface orientation.
struct GXAcceleration {
    double x;
    double y;
    double z;
    double timestamp;
};

class GXAccelerometerDelegate {
public:
    virtual ~GXAccelerometerDelegate() = default;
    // The record is reused for every reading: a delegate that keeps values copies them.
    virtual void didAccelerate(GXAcceleration* pAccelerationValue) = 0;
};

}  // namespace gx
