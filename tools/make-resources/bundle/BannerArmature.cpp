#include "bundle/BannerArmature.h"

#include <vector>

#include "formats/Json.h"
#include "formats/SheetPacker.h"
#include "formats/SvgDocument.h"

namespace resources {

namespace {

// A bone: its picture (none for the anchor), the picture's size, where it
// stands on its parent at rest (the board open), and its drawing order.
struct BannerBone {
    const char* name;
    const char* parent;
    const char* part;
    unsigned int width, height;
    double x, y;
    int z;
};

// The menu's touch areas follow this layout: the open board covers the top
// left quarter above y 450, its close tag hangs at (345, 410), and the
// closed board leaves a strip above y 600 to tap. Positions are taken from
// the anchor, which the menu stands at (480, 0).
const BannerBone kBones[] = {
    {"ban_anchor", "", nullptr, 0, 0, 0, 0, 0},
    {"ban_board", "ban_anchor", "board", 500, 250, -215, 520, 1},
    {"ban_close", "ban_board", "close", 100, 96, 80, -100, 2},
};

// One key of a movement: frame, bone, lift above the rest pose, scale, ease
// (0 straight, 3 in and out, 26 overshoot).
struct Key {
    int frame;
    const char* bone;
    double y;
    double scale;
    int ease;
};

// Closed, the board is lifted until only its foot shows and the tag is
// folded away; it opens in a third of a second with a little bounce.
const double kLift = 200;
const Key kOpening[] = {
    {0, "ban_anchor", 0, 1, 0},    {0, "ban_board", kLift, 1, 26},  {20, "ban_board", 0, 1, 0},
    {0, "ban_close", 40, 0.01, 0}, {10, "ban_close", 40, 0.01, 26}, {20, "ban_close", 0, 1, 0},
};
const Key kClosing[] = {
    {0, "ban_anchor", 0, 1, 0}, {0, "ban_board", 0, 1, 3},     {15, "ban_board", kLift, 1, 0},
    {0, "ban_close", 0, 1, 3},  {6, "ban_close", 40, 0.01, 0}, {15, "ban_close", 40, 0.01, 0},
};

template <size_t N>
Json movement(const char* name, int duration, const Key (&keys)[N])
{
    std::vector<Json> bones;
    for (const BannerBone& bone : kBones) {
        std::vector<Json> frames;
        for (const Key& key : keys) {
            if (std::string(key.bone) != bone.name) {
                continue;
            }
            frames.push_back(Json::object({{"dI", Json::number(0)},
                                           {"x", Json::number(0)},
                                           {"y", Json::number(key.y)},
                                           {"kX", Json::number(0)},
                                           {"kY", Json::number(0)},
                                           {"cX", Json::number(key.scale)},
                                           {"cY", Json::number(key.scale)},
                                           {"fi", Json::number(key.frame)},
                                           {"twE", Json::number(key.ease)}}));
        }
        bones.push_back(Json::object(
            {{"name", Json::string(bone.name)}, {"dl", Json::number(0)}, {"frame_data", Json::array(frames)}}));
    }
    return Json::object({{"name", Json::string(name)},
                         {"dr", Json::number(duration)},
                         {"lp", Json::boolean(false)},
                         {"to", Json::number(0)},
                         {"drTW", Json::number(duration)},
                         {"twE", Json::number(0)},
                         {"sc", Json::number(1)},
                         {"mov_bone_data", Json::array(bones)}});
}

}  // namespace

void writeBannerArmature(const Output& out, const std::string& artDir)
{
    const std::string stem = "main_banner";
    const SvgDocument drawing(artDir + "/banner.svg");
    SheetPacker sheet;
    std::vector<Json> textures;
    std::vector<Json> boneData;
    for (const BannerBone& bone : kBones) {
        std::vector<Json> displays;
        if (bone.part) {
            const std::string frame = std::string(bone.name) + ".png";
            sheet.add(frame, drawing.rasteriseToFit(bone.part, bone.width, bone.height));
            textures.push_back(Json::object({{"name", Json::string(bone.name)},
                                             {"width", Json::number(bone.width)},
                                             {"height", Json::number(bone.height)},
                                             {"pX", Json::number(0.5)},
                                             {"pY", Json::number(0.5)},
                                             {"contour_data", Json::array({})}}));
            displays.push_back(Json::object(
                {{"displayType", Json::number(0)},
                 {"name", Json::string(frame)},
                 {"skin_data", Json::array({Json::object({{"x", Json::number(0)}, {"y", Json::number(0)}})})}}));
        }
        boneData.push_back(Json::object({{"name", Json::string(bone.name)},
                                         {"parent", Json::string(bone.parent)},
                                         {"x", Json::number(bone.x)},
                                         {"y", Json::number(bone.y)},
                                         {"z", Json::number(bone.z)},
                                         {"kX", Json::number(0)},
                                         {"kY", Json::number(0)},
                                         {"cX", Json::number(1)},
                                         {"cY", Json::number(1)},
                                         {"display_data", Json::array(displays)}}));
    }
    sheet.write(out, stem + "0");
    const Json file = Json::object(
        {{"content_scale", Json::number(1)},
         {"armature_data",
          Json::array({Json::object(
              {{"name", Json::string(stem)}, {"version", Json::number(1.2)}, {"bone_data", Json::array(boneData)}})})},
         {"animation_data",
          Json::array({Json::object(
              {{"name", Json::string(stem)},
               {"mov_data", Json::array({movement("Run_0", 20, kOpening), movement("Run_1", 15, kClosing)})}})})},
         {"texture_data", Json::array(textures)},
         {"config_file_path", Json::array({Json::string(stem + "0.png")})}});
    const std::string text = file.text + "\n";
    out.writeBytes(stem + ".ExportJson", std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace resources
