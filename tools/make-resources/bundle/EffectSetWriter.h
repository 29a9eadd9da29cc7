#pragma once

#include <string>
#include <vector>

#include "bundle/EffectMotifs.h"
#include "formats/Output.h"

namespace resources {

// A run of frames of one motif, "IMAGE_FIRST.png" onwards, and the animation
// that plays them (none when animation is null). Frames are drawn only when
// count is above 0; an animation with its own tokens plays frames that other
// runs drew ("39+34" plays them backwards where the table allows it).
struct EffectRun {
    const char* group;
    const char* image;
    int first;
    int count;
    Motif motif;
    Palette palette;
    unsigned int width, height;
    const char* animation;
    double delay;
    const char* tokens = nullptr;
};

// Writes the animation table FILE in the game's row format (a row per group
// and image) and the sheet SHEET.plist + SHEET.png holding every drawn frame.
// Throws when a frame name or a frame list would pass the reader's limits.
void writeEffectSet(const Output& out, const std::string& file, const std::string& sheet,
                    const std::vector<EffectRun>& runs);

// Limits of the game's reader: frame names of at most 19 characters and
// frame lists of at most 1023.
constexpr size_t kMaxFrameName = 19;
constexpr size_t kMaxFrameList = 1023;

}  // namespace resources
