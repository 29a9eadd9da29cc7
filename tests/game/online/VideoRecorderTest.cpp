/*
 * Records views drawn through the recording fixture and decodes the files again to check them:
 * which frames are kept across a pause, the colours and orientation of the picture, timestamps
 * taken from game time, even sizes, and what the recordings folder holds afterwards. Each test
 * takes the shared recorder and drives it with startRecording, optional pause and resume,
 * drawFrame and stopRecording, then reads back lastRecording. The two last tests cover stopping
 * before any frame was kept and a recordings path that is taken by a plain file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/online/VideoRecorder.h"
#include "tests/game/online/DecodedVideo.h"
#include "tests/game/online/RecordingFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

// Each channel of the decoded pixel within 6 levels of the screen's.
::testing::AssertionResult nearScreen(const uint8_t* decoded, const uint8_t* screen)
{
    // Only the three colour channels are compared, so alpha is ignored; the bytes are promoted to
    // int before subtracting, so std::abs sees the true difference.
    for (int c = 0; c < 3; ++c) {
        if (std::abs(decoded[c] - screen[c]) > 6) {
            return ::testing::AssertionFailure() << "decoded (" << int(decoded[0]) << ", " << int(decoded[1]) << ", "
                                                 << int(decoded[2]) << ") against the screen's (" << int(screen[0])
                                                 << ", " << int(screen[1]) << ", " << int(screen[2]) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(RecordingTest, RecordsEachDrawnFrameButThePausedOnesTheRightWayUp)
{
    openView(160, 120);
    VideoRecorder* recorder = VideoRecorder::sharedRecorder();
    ASSERT_TRUE(recorder->isSupported());
    recorder->startRecording();
    ASSERT_TRUE(recorder->isRecording());

    // The screen of every frame that should be in the video, as the view kept it.
    std::vector<std::vector<uint8_t>> screens;
    // Frames 15 to 24 are drawn while paused, so 30 of the 40 should reach the video.
    for (int frame = 0; frame < 40; ++frame) {
        if (frame == 15) {
            recorder->pauseRecording();
        }
        if (frame == 25) {
            recorder->resumeRecording();
        }
        drawFrame(frame);
        // The check comes after drawFrame, so frame 15, paused before it is drawn, is left out,
        // and frame 25, resumed before it is drawn, is kept, matching what the recorder saw.
        if (!recorder->isPaused()) {
            screens.push_back(m_pView->lastFrame());
        }
    }
    recorder->stopRecording();
    ASSERT_FALSE(recorder->isRecording());

    const std::string path = recorder->lastRecording();
    ASSERT_FALSE(path.empty());
    // While recording, the file is written under a name ending in .part, and stopping gives it its
    // final name.
    EXPECT_FALSE(std::filesystem::exists(path + ".part")) << "the temporary name is gone";
    const DecodedVideo video = DecodedVideo::read(path);
    ASSERT_TRUE(video.ok) << video.error;
    EXPECT_EQ(video.width, 160);
    EXPECT_EQ(video.height, 120);
    ASSERT_EQ(video.frames.size(), screens.size()) << "one video frame for each frame drawn while not paused";

    // The centre of each quadrant, top row first as people see it.
    const int points[4][2] = {{40, 30}, {120, 30}, {40, 90}, {120, 90}};
    // Every third kept frame is sampled: frames 0, 3 and so on up to 27, ten in all.
    for (size_t frame = 0; frame < screens.size(); frame += 3) {
        for (int q = 0; q < 4; ++q) {
            const int x = points[q][0];
            const int y = points[q][1];
            // RGBA, row by row, 160 pixels wide: the point (40, 30) starts at (30 * 160 + 40) * 4
            // = 19360.
            const uint8_t* screen = screens[frame].data() + (static_cast<size_t>(y) * 160 + x) * 4;
            EXPECT_TRUE(nearScreen(video.pixel(frame, x, y), screen)) << "frame " << frame << ", quadrant " << q;
        }
    }
    // The top-left quadrant is the red one on the screen, so also in the video.
    const uint8_t* topLeft = video.pixel(0, 40, 30);
    // These fixed bounds are needed as well, because nearScreen alone would still pass if the kept
    // screens and the video were flipped the same way.
    EXPECT_GT(topLeft[0], 40);
    EXPECT_LT(topLeft[2], 10);
}

// A machine under load draws fewer frames than the game's time passes (here
// one for every three sixtieths), and an encoder that falls behind drops
// some: each frame kept is stamped with the game's own time, so the video
// lasts as long as the match it shows.
TEST_F(RecordingTest, AVideoLastsAsLongAsTheGameTimeItShows)
{
    openView(160, 120);
    VideoRecorder* recorder = VideoRecorder::sharedRecorder();
    ASSERT_TRUE(recorder->isSupported());
    // Each drawn frame moves game time forward by 3/60 s, three times the usual step.
    m_clock.setFrameInterval(3.0 / 60.0);
    recorder->startRecording();
    const int drawn = 120;
    for (int frame = 0; frame < drawn; ++frame) {
        drawFrame(frame);
    }
    recorder->stopRecording();
    // The usual step is set back before the file is read.
    m_clock.setFrameInterval(1.0 / 60.0);
    const DecodedVideo video = DecodedVideo::read(recorder->lastRecording());
    ASSERT_TRUE(video.ok) << video.error;
    ASSERT_GE(video.times.size(), 2u);
    // 119 intervals of 0.05 s give 5.95 s between the first and the last timestamp.
    const double gameTime = (drawn - 1) * 3.0 / 60.0;
    EXPECT_NEAR(video.times.back() - video.times.front(), gameTime, 0.1)
        << "the last frame shows when the game was there";
    // The last frame adds one sixtieth, so the duration should be about 5.967 s, give or take 0.1.
    EXPECT_NEAR(video.duration, gameTime + 1.0 / 60.0, 0.1);
    // Timestamps must rise strictly; two equal stamps would make a frame of no length.
    for (size_t i = 1; i < video.times.size(); ++i) {
        ASSERT_GT(video.times[i], video.times[i - 1]) << "frame " << i;
    }
}

TEST_F(RecordingTest, AnOddViewLosesItsLastColumnAndRow)
{
    // 161 by 121 should be written as 160 by 120.
    openView(161, 121);
    VideoRecorder* recorder = VideoRecorder::sharedRecorder();
    recorder->startRecording();
    for (int frame = 0; frame < 3; ++frame) {
        drawFrame(frame);
    }
    recorder->stopRecording();
    const DecodedVideo video = DecodedVideo::read(recorder->lastRecording());
    ASSERT_TRUE(video.ok) << video.error;
    EXPECT_EQ(video.width, 160);
    EXPECT_EQ(video.height, 120);
    EXPECT_EQ(video.frames.size(), 3u);
}

TEST_F(RecordingTest, StoppingWithoutAFrameLeavesNoFile)
{
    openView(64, 48);
    VideoRecorder* recorder = VideoRecorder::sharedRecorder();
    recorder->startRecording();
    // The recorder is paused before the only frame is drawn, so nothing is kept and stopping must
    // leave neither a recording nor a .part file.
    recorder->pauseRecording();
    drawFrame(0);
    recorder->stopRecording();
    EXPECT_EQ(recorder->lastRecording(), "");
    EXPECT_TRUE(std::filesystem::is_empty(recorder->recordingsFolder()));
}

TEST_F(RecordingTest, KeepsTheFiveLatestRecordings)
{
    openView(64, 48);
    VideoRecorder* recorder = VideoRecorder::sharedRecorder();
    std::vector<std::string> made;
    // Seven recordings in a row: only the last five, indices 2 to 6, should still exist.
    for (int i = 0; i < 7; ++i) {
        recorder->startRecording();
        drawFrame(i);
        recorder->stopRecording();
        made.push_back(recorder->lastRecording());
    }
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(std::filesystem::exists(made[i]), i >= 2) << made[i];
    }
    // Two recordings made one straight after the other still get different paths.
    EXPECT_NE(made[5], made[6]) << "each recording has a name of its own";
}

TEST_F(RecordingTest, AFolderThatCannotBeWrittenIsNotSupportedAndSaysSo)
{
    openView(64, 48);
    // A plain file takes the path where the recordings folder would go.
    m_data.write("recordings", "a file where the folder should be");
    gx::test::GXLogCapture log;
    VideoRecorder* recorder = VideoRecorder::sharedRecorder();
    EXPECT_FALSE(recorder->isSupported());
    recorder->startRecording();
    EXPECT_FALSE(recorder->isRecording());
    // The log line is written once, while the recorder is asked whether it can record and then
    // asked to start.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("cannot record here"), std::string::npos) << log.lines()[0];
    drawFrame(0);
    // Drawing a frame afterwards leaves the file's content as it was.
    EXPECT_EQ(gx::test::readFile(m_data.file("recordings")), "a file where the folder should be");
}
