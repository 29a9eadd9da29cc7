#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/online/MXEntry.h"
#include "game/online/VideoRecorder.h"
#include "game/shell/KZUserInfo.h"
#include "tests/game/autoplay/AutoplayFixture.h"
#include "tests/game/online/DecodedVideo.h"

// A short match recorded as the game records every match: the video holds
// each frame drawn while the recording ran, at the view's size, and a frame
// of it shows what the screen showed.

namespace {

const int kFrames = 150;
const int kComparedFrame = 60;

// The mean difference over every channel of two pictures of one size.
double meanDifference(const uint8_t* a, const uint8_t* b, size_t bytes)
{
    double sum = 0.0;
    for (size_t i = 0; i < bytes; ++i) {
        sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    }
    return sum / static_cast<double>(bytes);
}

}  // namespace

class RecordedMatchTest : public AutoplayTest {};

TEST_F(RecordedMatchTest, AShortMatchIsInTheVideoFrameForFrame)
{
    if (!MXEntry::isSpeedyDevice()) {
        GTEST_SKIP() << "this machine cannot encode at the frame rate, so the game records nothing";
    }
    KZUserInfo::sharedInstance()->m_nRecording = 1;
    VideoRecorder* recorder = VideoRecorder::sharedRecorder();
    s_pView->setKeepLastFrame(true);
    int recorded = 0;
    std::vector<uint8_t> screen;
    play(21, KZAutoplayChoice{0, 1, 0}, false, false, kFrames, [&](KZPlayLayer*) {
        if (recorder->isRecording()) {
            ++recorded;
            if (recorded == kComparedFrame) {
                screen = s_pView->lastFrame();
            }
        }
    });
    s_pView->setKeepLastFrame(false);
    MXEntry::stopRecord();
    KZUserInfo::sharedInstance()->m_nRecording = 0;
    ASSERT_GT(recorded, kComparedFrame) << "the match started its recording at the serve";

    const DecodedVideo video = DecodedVideo::read(recorder->lastRecording());
    ASSERT_TRUE(video.ok) << video.error;
    EXPECT_EQ(video.width, 960);
    EXPECT_EQ(video.height, 640);
    ASSERT_EQ(static_cast<int>(video.frames.size()), recorded);
    ASSERT_EQ(screen.size(), video.frames[kComparedFrame - 1].size());
    EXPECT_LT(meanDifference(screen.data(), video.frames[kComparedFrame - 1].data(), screen.size()), 4.0);
}
