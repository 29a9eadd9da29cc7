/*
 * Checks the Linux accelerometer path: readings pushed into the shared dispatcher reach the
 * delegate set on a GXAccelerometer, turned to the interface orientation. The recording delegate
 * keeps a copy of each reading and the pointer it was given. The dispatcher is shared across
 * tests, so the fixture clears the delegate and resets the orientation after each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/GXAccelerometer.h"
#include "engine/platform/linux/AccelerometerDispatcher.h"

namespace gx {
namespace {

class RecordingDelegate : public GXAccelerometerDelegate {
public:
    void didAccelerate(GXAcceleration* pAcceleration) override
    {
        // Copies the value, since the test expects the same record to be handed out again for the
        // next reading.
        readings.push_back(*pAcceleration);
        records.push_back(pAcceleration);
    }
    std::vector<GXAcceleration> readings;
    std::vector<GXAcceleration*> records;
};

class GXAccelerometerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The dispatcher outlives the test, so a delegate left set would dangle, and a changed
        // orientation would carry into the next test.
        m_accelerometer.setDelegate(nullptr);
        dispatcher()->setInterfaceOrientation(kGXInterfaceOrientationLandscapeRight);
    }
    static AccelerometerDispatcher* dispatcher() { return AccelerometerDispatcher::sharedAccelerometerDispather(); }

    GXAccelerometer m_accelerometer;
};

TEST_F(GXAccelerometerTest, ReadingsTurnToTheInterfaceOrientation)
{
    // The raw reading is (0.2, -0.5). Portrait keeps it, landscape right expects (-y, x) = (0.5,
    // 0.2), landscape left (y, -x), and upside down (-x, -y). z and the timestamp pass through
    // unchanged.
    const struct {
        GXInterfaceOrientation orientation;
        double x;
        double y;
    } cases[] = {
        {kGXInterfaceOrientationPortrait, 0.2, -0.5},
        {kGXInterfaceOrientationLandscapeRight, 0.5, 0.2},
        {kGXInterfaceOrientationLandscapeLeft, -0.5, -0.2},
        {kGXInterfaceOrientationPortraitUpsideDown, -0.2, 0.5},
    };
    RecordingDelegate delegate;
    m_accelerometer.setDelegate(&delegate);
    for (const auto& c : cases) {
        dispatcher()->setInterfaceOrientation(c.orientation);
        dispatcher()->accelerometerDidAccelerate(0.2, -0.5, 0.9, 12.5);
        ASSERT_FALSE(delegate.readings.empty());
        const GXAcceleration& reading = delegate.readings.back();
        EXPECT_DOUBLE_EQ(reading.x, c.x) << "orientation " << c.orientation;
        EXPECT_DOUBLE_EQ(reading.y, c.y) << "orientation " << c.orientation;
        EXPECT_DOUBLE_EQ(reading.z, 0.9);
        EXPECT_DOUBLE_EQ(reading.timestamp, 12.5);
    }
    // One record serves every reading.
    ASSERT_EQ(delegate.records.size(), 4u);
    EXPECT_EQ(delegate.records.front(), delegate.records.back());
}

TEST_F(GXAccelerometerTest, ANullDelegateStopsTheReadingsAndANewOneTakesOver)
{
    RecordingDelegate first;
    RecordingDelegate second;
    m_accelerometer.setDelegate(&first);
    dispatcher()->accelerometerDidAccelerate(0.1, 0.2, 0.3, 1.0);
    m_accelerometer.setDelegate(nullptr);
    dispatcher()->accelerometerDidAccelerate(0.1, 0.2, 0.3, 2.0);
    m_accelerometer.setDelegate(&second);
    dispatcher()->accelerometerDidAccelerate(0.1, 0.2, 0.3, 3.0);

    ASSERT_EQ(first.readings.size(), 1u);
    EXPECT_DOUBLE_EQ(first.readings[0].timestamp, 1.0);
    ASSERT_EQ(second.readings.size(), 1u);
    EXPECT_DOUBLE_EQ(second.readings[0].timestamp, 3.0);

    // The interval set on the accelerometer must show up on the shared dispatcher.
    m_accelerometer.setAccelerometerInterval(0.25f);
    EXPECT_FLOAT_EQ(dispatcher()->getAccelerometerInterval(), 0.25f);
}

}  // namespace
}  // namespace gx
