#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/online/MXEntry.h"
#include "game/online/MachineSpeed.h"
#include "game/online/VideoRecorder.h"
#include "game/shell/KZUserInfo.h"
#include "tests/game/autoplay/AutoplayFixture.h"
#include "tests/game/online/DecodedVideo.h"

// A short match recorded as the game records every match: every frame the
// recorder kept is in the video, at the view's size and at the moment of the
// match it was drawn, the video lasts as long as the recorded match, and a
// frame of it shows what the screen showed. A busy machine may let frames go
// (the encoder is not allowed to hold the game up), so which frames were kept
// is read from the recorder rather than assumed.

namespace {

const int kFrames = 150;
const int kComparedFrame = 60;
const double kFrameInterval = 1.0 / 60.0;

// The mean difference over every channel of two pictures of one size.
double meanDifference(const uint8_t* a, const uint8_t* b, size_t bytes)
{
    double sum = 0.0;
    for (size_t i = 0; i < bytes; ++i) {
        sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    }
    return sum / static_cast<double>(bytes);
}

// A machine of its own name with a kept verdict that it records, so that the
// test runs whatever this machine's speed test would say.
void keepARecordingVerdict()
{
    setenv("BRIMVALE_MACHINE", "recorded-match-test", 1);
    std::ofstream verdict(MachineSpeed::verdictPath(), std::ios::trunc);
    verdict << MachineSpeed::machineIdentity() << "\n1 0.001\n";
}

}  // namespace

class RecordedMatchTest : public AutoplayTest {};

TEST_F(RecordedMatchTest, EveryKeptFrameIsInTheVideoAtItsMoment)
{
    keepARecordingVerdict();
    ASSERT_TRUE(MXEntry::isSpeedyDevice());
    KZUserInfo::sharedInstance()->m_nRecording = 1;
    VideoRecorder* recorder = VideoRecorder::sharedRecorder();
    s_pView->setKeepLastFrame(true);
    int drawn = 0;
    int lastKept = 0;
    // The drawn frame's number (from 1) of each frame the recorder kept.
    std::vector<int> keptDrawn;
    std::vector<uint8_t> screen;
    size_t screenInVideo = 0;
    play(21, KZAutoplayChoice{0, 1, 0}, false, false, kFrames, [&](KZPlayLayer*) {
        if (!recorder->isRecording()) {
            return;
        }
        ++drawn;
        const int kept = recorder->keptFrames();
        if (kept > lastKept) {
            keptDrawn.push_back(drawn);
            if (screen.empty() && drawn >= kComparedFrame) {
                screen = s_pView->lastFrame();
                screenInVideo = static_cast<size_t>(kept - 1);
            }
        }
        lastKept = kept;
    });
    s_pView->setKeepLastFrame(false);
    MXEntry::stopRecord();
    KZUserInfo::sharedInstance()->m_nRecording = 0;
    unsetenv("BRIMVALE_MACHINE");
    ASSERT_GT(drawn, kComparedFrame) << "the match started its recording at the serve";
    ASSERT_EQ(static_cast<int>(keptDrawn.size()), lastKept);
    ASSERT_FALSE(screen.empty()) << "no frame kept after the compared one";

    const DecodedVideo video = DecodedVideo::read(recorder->lastRecording());
    ASSERT_TRUE(video.ok) << video.error;
    EXPECT_EQ(video.width, 960);
    EXPECT_EQ(video.height, 640);
    ASSERT_EQ(video.frames.size(), keptDrawn.size());
    for (size_t i = 0; i < keptDrawn.size(); ++i) {
        EXPECT_NEAR(video.times[i], (keptDrawn[i] - 1) * kFrameInterval, kFrameInterval / 2) << "frame " << i;
    }
    EXPECT_NEAR(video.duration, drawn * kFrameInterval, 2 * kFrameInterval);
    ASSERT_EQ(screen.size(), video.frames[screenInVideo].size());
    EXPECT_LT(meanDifference(screen.data(), video.frames[screenInVideo].data(), screen.size()), 4.0);
}
