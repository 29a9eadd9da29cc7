/*
 * Checks that an encoder opened at 65 by 49 takes frames that are larger, smaller or the same
 * size, refuses a frame of zero width, and writes a video whose size is rounded down to 64 by 48
 * and which holds only the three frames it took.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/online/VideoEncoder.h"
#include "tests/game/online/DecodedVideo.h"
#include "tests/harness/GXTempDir.h"

TEST(VideoEncoderTest, FramesOfAnotherSizeAreScaledIntoTheVideo)
{
    gx::test::GXTempDir folder;
    const std::string path = folder.file("video.mp4");
    VideoEncoder encoder;
    ASSERT_TRUE(encoder.open(path, 65, 49, {}));
    struct Case {
        int width, height;
        bool encoded;
    };
    // The window resized while recording, bigger or smaller; a frame of no size is refused.
    const Case cases[] = {{65, 49, true}, {130, 98, true}, {31, 17, true}, {0, 49, false}};
    for (const Case& c : cases) {
        // The width is raised to at least 1, so the zero-width case still passes a real buffer of
        // 49 rows of four bytes, each byte 200, and only the encoder's own check turns it down.
        std::vector<uint8_t> frame(static_cast<size_t>(std::max(c.width, 1)) * c.height * 4, 200);
        EXPECT_EQ(encoder.encode(frame.data(), c.width, c.height), c.encoded) << c.width << " by " << c.height;
    }
    ASSERT_TRUE(encoder.finish());
    const DecodedVideo video = DecodedVideo::read(path);
    ASSERT_TRUE(video.ok) << video.error;
    // 65 by 49 comes out as 64 by 48, the nearest even size below.
    EXPECT_EQ(video.width, 64);
    EXPECT_EQ(video.height, 48);
    EXPECT_EQ(video.frames.size(), 3u);
}
