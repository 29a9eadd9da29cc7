/*
 * Builds the sample walker armature as a Json tree and writes it as text and in the binary
 * encoding, stored and compressed, together with the sheet image and plist that its sprite
 * displays name. Small builders each return one Json object with its members in a fixed order, and
 * walkerFile assembles them from the kWalkerBones, kWalkerSkins and kWalkerContours tables.
 * writeArmatureFiles calls walkerFile twice under different names, once for the text and once for
 * the binary trees, then adds the binary cases and the XML walker.
 */
#include "samples/ArmatureFiles.h"

#include <string>
#include <utility>
#include <vector>

#include "formats/BinaryTreeWriter.h"
#include "formats/Bitmap.h"
#include "formats/ImageWriter.h"
#include "formats/Json.h"
#include "formats/PlistWriter.h"
#include "samples/ArmatureBinaryCases.h"
#include "samples/WalkerRig.h"
#include "samples/WalkerXml.h"

namespace resources {

namespace {

void writeSheet(const Output& out)
{
    // Each skin is painted as a flat rectangle at its place on this 64 by 32 sheet, and its frame
    // entry records that same rectangle.
    Bitmap image(64, 32);
    std::vector<std::pair<std::string, Plist>> frames;
    for (const Skin& skin : kWalkerSkins) {
        image.fillRect(skin.x, skin.y, skin.width, skin.height, skin.colour);
        // A skin at (0, 0) of 16 by 8 gives the frame "{{0,0},{16,8}}" and the sourceSize
        // "{16,8}"; the offset stays zero and rotated false because the skins are neither trimmed
        // nor turned.
        const std::string rect = "{{" + std::to_string(skin.x) + "," + std::to_string(skin.y) + "},{" +
                                 std::to_string(skin.width) + "," + std::to_string(skin.height) + "}}";
        const std::string size = "{" + std::to_string(skin.width) + "," + std::to_string(skin.height) + "}";
        // Frames are keyed by the skin name plus ".png", the same names spriteDisplay gives the
        // bones below.
        frames.push_back({std::string(skin.name) + ".png", Plist::dict({{"frame", Plist::string(rect)},
                                                                        {"offset", Plist::string("{0,0}")},
                                                                        {"rotated", Plist::boolean(false)},
                                                                        {"sourceSize", Plist::string(size)}})});
    }
    writePNG(out, "armature/walker0.png", image, true);
    // textureFileName names the image without its folder; both files are written under
    // "armature/".
    writePlist(out, "armature/walker0.plist",
               Plist::dict({{"frames", Plist::dict(std::move(frames))},
                            {"metadata", Plist::dict({{"format", Plist::integer(2)},
                                                      {"textureFileName", Plist::string("walker0.png")}})}}));
}

// Displays and armatures keep their members in the exporter's order, which
// the binary encoding reads by position: a display's name, its kind, then a
// skin's data; an armature's exporter, version, name, then its bones.
Json spriteDisplay(const char* name)
{
    return Json::object({{"name", Json::string(name)},
                         {"displayType", Json::number(0)},
                         {"skin_data", Json::array({Json::object({{"x", Json::number(0)}, {"y", Json::number(0)}})})}});
}

Json armature(const std::string& name, std::vector<Json> bones)
{
    return Json::object({{"exporter", Json::string("make-resources")},
                         {"version", Json::number(1.2)},
                         {"name", Json::string(name)},
                         {"bone_data", Json::array(bones)}});
}

Json bone(const RigBone& rest, std::vector<Json> displays)
{
    return Json::object({{"name", Json::string(rest.name)},
                         {"parent", Json::string(rest.parent)},
                         {"x", Json::number(rest.x)},
                         {"y", Json::number(rest.y)},
                         {"z", Json::number(rest.z)},
                         {"display_data", Json::array(displays)}});
}

Json frame(int index, Members extra = {})
{
    // "fi" takes the frame index and "dI" is always 0, so every key frame shows each bone's first
    // display; extra members follow these two in the order given.
    Members members = {{"fi", Json::number(index)}, {"dI", Json::number(0)}};
    members.insert(members.end(), extra.begin(), extra.end());
    return Json::object(members);
}

Json boneMovement(const char* name, std::vector<Json> frames)
{
    return Json::object({{"name", Json::string(name)}, {"dl", Json::number(0)}, {"frame_data", Json::array(frames)}});
}

Json movement(const char* name, int duration, bool loop, std::vector<Json> bones)
{
    // "drTW" repeats the duration, while "to" and "twE" are fixed at 0 for every movement built
    // here.
    return Json::object({{"name", Json::string(name)},
                         {"dr", Json::number(duration)},
                         {"lp", Json::boolean(loop)},
                         {"to", Json::number(0)},
                         {"drTW", Json::number(duration)},
                         {"twE", Json::number(0)},
                         {"mov_bone_data", Json::array(bones)}});
}

Json texture(const Skin& skin, std::vector<Json> contours)
{
    // pX and pY are 0.5 for every skin; the contours go in the order the caller collected them.
    return Json::object({{"name", Json::string(skin.name)},
                         {"width", Json::number(skin.width)},
                         {"height", Json::number(skin.height)},
                         {"pX", Json::number(0.5)},
                         {"pY", Json::number(0.5)},
                         {"contour_data", Json::array(contours)}});
}

Json contour(const std::vector<std::pair<double, double>>& points)
{
    std::vector<Json> vertices;
    for (const auto& [x, y] : points) {
        vertices.push_back(Json::object({{"x", Json::number(x)}, {"y", Json::number(y)}}));
    }
    return Json::object({{"vertex", Json::array(vertices)}});
}

// The walker: a red body with a blue arm (listed before the body, its parent;
// drawn additively), a green head that the key frames darken to half green
// and that can show a star instead, and a badge
// that shows the nested armature "walker_star". "walk" loops and raises the
// event "step" halfway; "wave" turns the arm once. The armature and its
// animation take the name given, the star that name with "_star".
Json walkerFile(const std::string& name)
{
    const std::string starName = name + "_star";
    // kWalkerBones is read by position: index 0 gets the arm sprite, 1 the body, 2 the head with
    // the star as its second display, and 3 a display of kind 1 naming starName, which matches the
    // star armature built next.
    const Json walker = armature(
        name,
        {bone(kWalkerBones[0], {spriteDisplay("arm.png")}), bone(kWalkerBones[1], {spriteDisplay("body.png")}),
         bone(kWalkerBones[2], {spriteDisplay("head.png"), spriteDisplay("star.png")}),
         bone(kWalkerBones[3], {Json::object({{"name", Json::string(starName)}, {"displayType", Json::number(1)}})})});
    // One bone, "spark", with an empty parent and at the origin, showing the same star.png that
    // the head can switch to.
    const Json star = armature(starName, {bone({"spark", "", 0, 0, 0}, {spriteDisplay("star.png")})});

    // Every arm key frame carries these blend members; wave's last frame writes them out again
    // beside its skews because frame() takes only one extra list.
    const Members additive = {{"bd_src", Json::number(1)}, {"bd_dst", Json::number(1)}};
    // Both head key frames hold the same colour, so the head stays half green across the whole
    // walk.
    const Members halfGreen = {{"color", Json::object({{"a", Json::number(255)},
                                                       {"r", Json::number(255)},
                                                       {"g", Json::number(128)},
                                                       {"b", Json::number(255)}})}};
    // The animation takes the armature's name. "walk" runs 20 frames with body key frames at 0, 10
    // and 20, and the middle one moves x by 10 and carries the event.
    const Json walkerAnimation = Json::object(
        {{"name", Json::string(name)},
         {"mov_data",
          Json::array(
              {movement(
                   "walk", 20, true,
                   {boneMovement("body", {frame(0), frame(10, {{"x", Json::number(10)}, {"evt", Json::string("step")}}),
                                          frame(20)}),
                    boneMovement("arm", {frame(0, additive), frame(20, additive)}),
                    boneMovement("head", {frame(0, halfGreen), frame(20, halfGreen)}),
                    boneMovement("badge", {frame(0), frame(20)})}),
               movement("wave", 10, false,
                        {boneMovement("arm", {frame(0, additive), frame(10, {{"kX", Json::number(1)},
                                                                             {"kY", Json::number(-1)},
                                                                             {"bd_src", Json::number(1)},
                                                                             {"bd_dst", Json::number(1)}})})})})}});
    // The star's "spin" loops over 30 frames, skewing its spark from 0 to 3 and -3.
    const Json starAnimation = Json::object(
        {{"name", Json::string(starName)},
         {"mov_data",
          Json::array({movement(
              "spin", 30, true,
              {boneMovement("spark", {frame(0), frame(30, {{"kX", Json::number(3)}, {"kY", Json::number(-3)}})})})})}});

    // Readers store the contours last point first.
    std::vector<Json> textures;
    for (const Skin& skin : kWalkerSkins) {
        std::vector<Json> skinContours;
        // Contours are matched to skins by name, so a skin with none gets an empty contour_data,
        // and the textures follow kWalkerSkins order.
        for (const SkinContour& skinContour : kWalkerContours) {
            if (std::string(skinContour.skin) == skin.name) {
                skinContours.push_back(contour(skinContour.points));
            }
        }
        textures.push_back(texture(skin, skinContours));
    }

    // config_file_path names the sheet image that writeSheet writes.
    return Json::object({{"content_scale", Json::number(1)},
                         {"armature_data", Json::array({walker, star})},
                         {"animation_data", Json::array({walkerAnimation, starAnimation})},
                         {"texture_data", Json::array(textures)},
                         {"config_file_path", Json::array({Json::string("walker0.png")})}});
}

}  // namespace

void writeArmatureFiles(const Output& out)
{
    writeSheet(out);
    // The text form gets a closing newline. The binary trees come from a second build under
    // "walker_bin", without one, so their armatures are "walker_bin" and "walker_bin_star".
    const std::string text = walkerFile("walker").text + "\n";
    out.writeBytes("armature/walker.ExportJson", std::vector<uint8_t>(text.begin(), text.end()));
    // The same tree in the binary encoding, stored and compressed, under its
    // own name so that it can be shown beside the JSON walker.
    const std::string binaryText = walkerFile("walker_bin").text;
    out.writeBytes("armature/walker.csb", makeBinaryTree(binaryText, false));
    out.writeBytes("armature/walker-zlib.csb", makeBinaryTree(binaryText, true));
    writeArmatureBinaryCases(out);
    const std::string xml = walkerXml();
    out.writeBytes("armature/walker.xml", std::vector<uint8_t>(xml.begin(), xml.end()));
}

}  // namespace resources
