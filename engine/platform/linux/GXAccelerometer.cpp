/*
 * Forwards the delegate and the update interval to the shared accelerometer dispatcher;
 * setDelegate hands the delegate to its addDelegate.
 */
#include "engine/platform/GXAccelerometer.h"

#include "engine/platform/linux/AccelerometerDispatcher.h"

namespace gx {

void GXAccelerometer::setDelegate(GXAccelerometerDelegate* pDelegate)
{
    AccelerometerDispatcher::sharedAccelerometerDispather()->addDelegate(pDelegate);
}

void GXAccelerometer::setAccelerometerInterval(float fInterval)
{
    AccelerometerDispatcher::sharedAccelerometerDispather()->setAccelerometerInterval(fInterval);
}

}  // namespace gx
