#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include "engine/platform/GXAccelerometerDelegate.h"

namespace gx {

// How the interface is turned relative to the device.
enum GXInterfaceOrientation {
    kGXInterfaceOrientationPortrait,
    kGXInterfaceOrientationPortraitUpsideDown,
    // Home button on the right.
    kGXInterfaceOrientationLandscapeRight,
    // Home button on the left.
    kGXInterfaceOrientationLandscapeLeft,
};

// Brings device readings to the one engine delegate, turned to the interface
// orientation. A desktop has no accelerometer, so nothing feeds it but
// accelerometerDidAccelerate's callers; the orientation is the game's
// landscape unless the host says otherwise.
class AccelerometerDispatcher {
public:
    // The name keeps the original selector's spelling.
    static AccelerometerDispatcher* sharedAccelerometerDispather();

    // One delegate at a time; null stops the readings.
    void addDelegate(GXAccelerometerDelegate* pDelegate);
    GXAccelerometerDelegate* getDelegate() const { return delegate_; }
    void setAccelerometerInterval(float fInterval) { interval_ = fInterval; }
    float getAccelerometerInterval() const { return interval_; }

    void setInterfaceOrientation(GXInterfaceOrientation eOrientation) { orientation_ = eOrientation; }
    GXInterfaceOrientation getInterfaceOrientation() const { return orientation_; }

    // One device reading.
    void accelerometerDidAccelerate(double x, double y, double z, double timestamp);

private:
    AccelerometerDispatcher() = default;

    GXAccelerometerDelegate* delegate_ = nullptr;
    GXAcceleration acceleration_ = {0, 0, 0, 0};
    float interval_ = 0.0f;
    GXInterfaceOrientation orientation_ = kGXInterfaceOrientationLandscapeRight;
};

}  // namespace gx
