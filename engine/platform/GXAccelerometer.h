#pragma once

namespace gx {

class GXAccelerometerDelegate;

// The director's front to the platform's accelerometer dispatcher.
class GXAccelerometer {
public:
    void setDelegate(GXAccelerometerDelegate* pDelegate);
    void setAccelerometerInterval(float fInterval);
};

}  // namespace gx
