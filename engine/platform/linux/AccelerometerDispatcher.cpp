/*
 * Forwards each device reading to the single delegate after turning its x and y axes to the
 * interface orientation; the turned reading is kept in a member and handed over by pointer.
 */
#include "engine/platform/linux/AccelerometerDispatcher.h"

namespace gx {

AccelerometerDispatcher* AccelerometerDispatcher::sharedAccelerometerDispather()
{
    static AccelerometerDispatcher dispatcher;
    return &dispatcher;
}

void AccelerometerDispatcher::addDelegate(GXAccelerometerDelegate* pDelegate)
{
    delegate_ = pDelegate;
}

void AccelerometerDispatcher::accelerometerDidAccelerate(double x, double y, double z, double timestamp)
{
    // Without a delegate the reading is dropped and not even stored.
    if (!delegate_) {
        return;
    }
    acceleration_ = {x, y, z, timestamp};
    const double t = acceleration_.x;
    // For example, in landscape right a reading of x 1, y 2 reaches the delegate as x -2, y 1; z
    // and the timestamp are never turned.
    switch (orientation_) {
    case kGXInterfaceOrientationPortrait:
        break;
    case kGXInterfaceOrientationLandscapeRight:
        acceleration_.x = -acceleration_.y;
        acceleration_.y = t;
        break;
    case kGXInterfaceOrientationLandscapeLeft:
        acceleration_.x = acceleration_.y;
        acceleration_.y = -t;
        break;
    case kGXInterfaceOrientationPortraitUpsideDown:
        acceleration_.x = -t;
        acceleration_.y = -acceleration_.y;
        break;
    }
    delegate_->didAccelerate(&acceleration_);
}

}  // namespace gx
