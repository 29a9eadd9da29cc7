#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A video file decoded back whole with the recorder's own libraries: every
// frame as RGBA, top row first.
struct DecodedVideo {
    bool ok = false;
    std::string error;
    int width = 0;
    int height = 0;
    std::vector<std::vector<uint8_t>> frames;
    // When each frame shows, in seconds, and how long the whole video lasts.
    std::vector<double> times;
    double duration = 0;
    std::map<std::string, std::string> metadata;

    static DecodedVideo read(const std::string& path);
    // The channels of a pixel of a frame.
    const uint8_t* pixel(size_t frame, int x, int y) const
    {
        return frames[frame].data() + (static_cast<size_t>(y) * width + x) * 4;
    }
};
