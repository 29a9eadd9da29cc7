#include "samples/WalkerRig.h"

#include <string>

namespace resources {

const Skin kWalkerSkins[4] = {
    {"body", 0, 0, 32, 32, {255, 0, 0, 255}},
    {"head", 32, 0, 16, 16, {0, 255, 0, 255}},
    {"arm", 48, 0, 8, 24, {0, 0, 255, 255}},
    {"star", 56, 0, 8, 8, {255, 255, 0, 255}},
};

const RigBone kWalkerBones[4] = {
    {"arm", "body", 20, 0, 2},
    {"body", "", 0, 40, 0},
    {"head", "body", 0, 28, 1},
    {"badge", "body", -24, 0, 3},
};

std::pair<double, double> restInArmature(const RigBone& bone)
{
    for (const RigBone& parent : kWalkerBones) {
        if (std::string(parent.name) == bone.parent) {
            const auto [x, y] = restInArmature(parent);
            return {x + bone.x, y + bone.y};
        }
    }
    return {bone.x, bone.y};
}

// The body's square anticlockwise, the head's square clockwise, the arm's
// pentagon starting at its leftmost point, which a convex-hull builder would
// reorder, and a triangle on the star.
const std::vector<SkinContour> kWalkerContours = {
    {"body", {{-16, -16}, {16, -16}, {16, 16}, {-16, 16}}},
    {"head", {{-8, -8}, {-8, 8}, {8, 8}, {8, -8}}},
    {"arm", {{0, 12}, {4, 4}, {4, -4}, {0, -12}, {-4, 0}}},
    {"star", {{-4, -4}, {4, -4}, {0, 4}}},
};

}  // namespace resources
