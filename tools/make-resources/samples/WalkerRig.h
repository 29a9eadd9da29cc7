#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace resources {

// The walker armature as every encoding of its file writes it.

// One skin of the sheet: its frame name, place in the sheet, size and colour.
struct Skin {
    const char* name;
    unsigned int x, y, width, height;
    uint8_t colour[4];
};

extern const Skin kWalkerSkins[4];

// A bone at rest: its place relative to its parent (y up) and its depth.
struct RigBone {
    const char* name;
    const char* parent;
    double x, y;
    int z;
};

// The arm is listed before the body, its parent.
extern const RigBone kWalkerBones[4];

// Where the bone rests in armature space: its place plus its parents'.
std::pair<double, double> restInArmature(const RigBone& bone);

// A skin's collision contour, around its pivot (y up), in the order the JSON
// file lists it.
struct SkinContour {
    const char* skin;
    std::vector<std::pair<double, double>> points;
};

extern const std::vector<SkinContour> kWalkerContours;

}  // namespace resources
