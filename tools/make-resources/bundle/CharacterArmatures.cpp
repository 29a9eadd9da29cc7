#include "bundle/CharacterArmatures.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "bundle/CharacterBadges.h"
#include "formats/ImageWriter.h"
#include "formats/Json.h"
#include "formats/SheetPacker.h"
#include "formats/SvgDocument.h"

namespace resources {

namespace {

constexpr int kSetLevels = 5;
// Items 0 to 5 of each equipment part.
constexpr int kPartsLevels = 6;
// The versus screen's portraits: the whole fighter, standing.
constexpr unsigned int kPortraitWidth = 300;
constexpr unsigned int kPortraitHeight = 400;
// Sheet frame names live in 20-character buffers in the game.
constexpr size_t kLongestFrameName = 19;
constexpr double kPi = 3.14159265358979323846;
// Key frames ease in and out unless they say otherwise: limbs that swing
// look alive that way.
constexpr int kSineInOut = 3;

rapidjson::Document readJson(const std::string& path)
{
    std::ifstream input(path);
    if (!input) {
        throw std::runtime_error("cannot read " + path);
    }
    std::stringstream text;
    text << input.rdbuf();
    rapidjson::Document document;
    document.Parse(text.str().c_str());
    if (document.HasParseError()) {
        throw std::runtime_error(path + ": offset " + std::to_string(document.GetErrorOffset()) + ": " +
                                 rapidjson::GetParseError_En(document.GetParseError()));
    }
    if (!document.IsObject()) {
        throw std::runtime_error(path + ": the root is not an object");
    }
    return document;
}

// Reads members with the file's name in every error, so a typo in a source
// says where it is.
class Reader {
public:
    explicit Reader(std::string path) : m_path(std::move(path)) {}

    const rapidjson::Value& member(const rapidjson::Value& object, const char* key) const
    {
        if (!object.IsObject() || !object.HasMember(key)) {
            throw fail(std::string("missing \"") + key + "\"");
        }
        return object[key];
    }
    double number(const rapidjson::Value& object, const char* key, double fallback) const
    {
        if (!object.IsObject() || !object.HasMember(key)) {
            return fallback;
        }
        if (!object[key].IsNumber()) {
            throw fail(std::string("\"") + key + "\" is not a number");
        }
        return object[key].GetDouble();
    }
    std::string text(const rapidjson::Value& object, const char* key) const
    {
        const rapidjson::Value& value = member(object, key);
        if (!value.IsString()) {
            throw fail(std::string("\"") + key + "\" is not a string");
        }
        return value.GetString();
    }
    // A point written as [x, y].
    std::pair<double, double> point(const rapidjson::Value& value) const
    {
        if (!value.IsArray() || value.Size() != 2 || !value[0].IsNumber() || !value[1].IsNumber()) {
            throw fail("a point is written [x, y]");
        }
        return {value[0].GetDouble(), value[1].GetDouble()};
    }
    std::runtime_error fail(const std::string& message) const { return std::runtime_error(m_path + ": " + message); }

private:
    std::string m_path;
};

struct RigBone {
    std::string name;  // with the character's letter in front
    std::string parent;
    int z = 0;
};

struct Joint {
    std::string part;  // the SVG element; empty for a bone that shows nothing
    double x = 0, y = 0;
};

// A part bone of the rig's equipment: it turns on its parent's joint and
// shows a symbol of badges.svg placed from that joint. Every drawing has its
// joints in the same places, so one placement dresses them all.
struct PartBone {
    std::string symbol;
    double atX = 0, atY = 0;  // the symbol's centre from the joint, in drawing units
    double width = 0;         // in drawing units
};

// A part bone's name holds "ac" after the letter.
bool isPartBone(const std::string& boneName)
{
    return boneName.compare(1, 2, "ac") == 0;
}

// A bone takes set skins unless the character after the letter is '0'.
bool takesSkin(const std::string& boneName)
{
    return boneName.size() > 1 && boneName[1] != '0';
}

std::string styleSheetFor(const Reader& reader, const rapidjson::Value& colours)
{
    if (!colours.IsObject()) {
        throw reader.fail("a colour set maps class names to colours");
    }
    std::string css;
    for (auto it = colours.MemberBegin(); it != colours.MemberEnd(); ++it) {
        if (!it->value.IsString()) {
            throw reader.fail(std::string("the colour of \"") + it->name.GetString() + "\" is not a string");
        }
        css += "." + std::string(it->name.GetString()) + "{fill:" + it->value.GetString() + "}\n";
    }
    return css;
}

// A key frame, moved by a pose shift when one is given: its x, y and turn
// added, its scales multiplied. A bone that shows nothing keys display -1,
// so that playing a movement never asks it for a display it does not have.
Json frameKey(const Reader& reader, const rapidjson::Value& key, double scale, const rapidjson::Value* shift,
              int display)
{
    auto moved = [&](const char* name) {
        return reader.number(key, name, 0) + (shift ? reader.number(*shift, name, 0) : 0);
    };
    auto stretched = [&](const char* name) {
        return reader.number(key, name, 1) * (shift ? reader.number(*shift, name, 1) : 1);
    };
    const double turn = moved("turn") * kPi / 180.0;
    Members members = {{"dI", Json::number(display)},
                       {"x", Json::number(moved("x") * scale)},
                       {"y", Json::number(moved("y") * scale)},
                       {"kX", Json::number(-turn)},
                       {"kY", Json::number(turn)},
                       {"cX", Json::number(stretched("sx"))},
                       {"cY", Json::number(stretched("sy"))},
                       {"fi", Json::number(reader.number(key, "at", 0))},
                       {"twE", Json::number(reader.number(key, "ease", kSineInOut))}};
    if (key.HasMember("event")) {
        members.push_back({"evt", Json::string(reader.text(key, "event"))});
    }
    return Json::object(members);
}

// The movements of the rig, each named by the character's letter, the action
// and the suffix; shifts (by bone name, or null) move every key of a bone.
void addMovements(std::vector<Json>& result, const Reader& reader, const rapidjson::Value& rig,
                  const std::vector<std::string>& boneNames, const std::string& letter, double scale,
                  const std::string& suffix, const rapidjson::Value* shifts)
{
    const rapidjson::Value& all = reader.member(rig, "movements");
    if (!all.IsObject()) {
        throw reader.fail("\"movements\" maps action names to movements");
    }
    for (auto movement = all.MemberBegin(); movement != all.MemberEnd(); ++movement) {
        const rapidjson::Value& value = movement->value;
        const int duration = static_cast<int>(reader.number(value, "duration", 0));
        if (duration <= 0) {
            throw reader.fail(std::string("the movement ") + movement->name.GetString() + " needs a duration");
        }
        // Every bone gets a track: a bone without one would show nothing while
        // the movement plays. A bone the movement leaves alone rests.
        std::vector<Json> bones;
        const rapidjson::Value& keys = reader.member(value, "bones");
        for (const std::string& name : boneNames) {
            std::vector<Json> frames;
            const rapidjson::Value* shift =
                shifts && shifts->HasMember(name.c_str()) ? &(*shifts)[name.c_str()] : nullptr;
            const int display = takesSkin(letter + name) ? 0 : -1;
            if (keys.HasMember(name.c_str())) {
                for (const rapidjson::Value& key : keys[name.c_str()].GetArray()) {
                    frames.push_back(frameKey(reader, key, scale, shift, display));
                }
            } else {
                const rapidjson::Value rest(rapidjson::kObjectType);
                frames.push_back(frameKey(reader, rest, scale, shift, display));
            }
            bones.push_back(Json::object(
                {{"name", Json::string(letter + name)}, {"dl", Json::number(0)}, {"frame_data", Json::array(frames)}}));
        }
        for (auto bone = keys.MemberBegin(); bone != keys.MemberEnd(); ++bone) {
            if (std::none_of(reader.member(rig, "bones").GetArray().begin(),
                             reader.member(rig, "bones").GetArray().end(),
                             [&](const rapidjson::Value& rigBone) { return rigBone["name"] == bone->name; })) {
                throw reader.fail(std::string("the movement ") + movement->name.GetString() + " moves a bone " +
                                  bone->name.GetString() + " the rig does not have");
            }
        }
        result.push_back(Json::object({{"name", Json::string(letter + movement->name.GetString() + suffix)},
                                       {"dr", Json::number(duration)},
                                       {"lp", Json::boolean(value.HasMember("loop") && value["loop"].GetBool())},
                                       {"to", Json::number(reader.number(value, "blend", 6))},
                                       {"drTW", Json::number(duration)},
                                       {"twE", Json::number(0)},
                                       {"sc", Json::number(1)},
                                       {"mov_bone_data", Json::array(bones)}}));
    }
}

// Every movement of the rig for the named bones (without the letter); a
// character that can transform also gets each one again in its transformed
// pose, under the name with the suffix.
std::vector<Json> movements(const Reader& reader, const rapidjson::Value& rig,
                            const std::vector<std::string>& boneNames, const std::string& letter, double scale)
{
    std::vector<Json> result;
    addMovements(result, reader, rig, boneNames, letter, scale, "", nullptr);
    if (rig.HasMember("transformed")) {
        const rapidjson::Value& transformed = rig["transformed"];
        if (reader.text(transformed, "letters").find(letter) != std::string::npos) {
            const rapidjson::Value& shifts = reader.member(transformed, "bones");
            if (!shifts.IsObject()) {
                throw reader.fail("the transformed pose maps bone names to shifts");
            }
            addMovements(result, reader, rig, boneNames, letter, scale, reader.text(transformed, "suffix"), &shifts);
        }
    }
    return result;
}

// A frame of the sheet with its pivot on the joint, and its texture record.
void addFrame(SheetPacker& sheet, std::vector<Json>& textures, const std::string& frame, const Raster& raster,
              const Joint& joint, double scale, const std::vector<Json>& contours)
{
    const double pivotX = (joint.x - raster.originX) * scale;
    const double pivotY = (joint.y - raster.originY) * scale;
    textures.push_back(Json::object({{"name", Json::string(frame.substr(0, frame.size() - 4))},
                                     {"width", Json::number(raster.bitmap.width)},
                                     {"height", Json::number(raster.bitmap.height)},
                                     {"pX", Json::number(pivotX / raster.bitmap.width)},
                                     {"pY", Json::number(1.0 - pivotY / raster.bitmap.height)},
                                     {"contour_data", Json::array(contours)}}));
    sheet.add(frame, raster.bitmap);
}

// The rig's part bones, read into bones, joints and parts: each takes its
// parent's joint, which must show a part to place it on.
void readPartBones(const Reader& rigReader, const rapidjson::Value& rig, const std::string& letter,
                   std::vector<RigBone>& bones, std::map<std::string, Joint>& joints,
                   std::map<std::string, PartBone>& parts)
{
    for (const rapidjson::Value& bone : rigReader.member(rigReader.member(rig, "equipment"), "bones").GetArray()) {
        const std::string name = letter + rigReader.text(bone, "name");
        const std::string parent = letter + rigReader.text(bone, "parent");
        if (!isPartBone(name)) {
            throw rigReader.fail("the part bone " + name + " needs \"ac\" after the letter");
        }
        if (joints.count(parent) == 0 || joints[parent].part.empty()) {
            throw rigReader.fail("the part bone " + name + " hangs on " + parent + ", which shows no part");
        }
        bones.push_back({name, parent, static_cast<int>(rigReader.number(bone, "z", 0))});
        joints[name] = Joint{"", joints[parent].x, joints[parent].y};
        PartBone& part = parts[name];
        part.symbol = rigReader.text(bone, "symbol");
        std::tie(part.atX, part.atY) = rigReader.point(rigReader.member(bone, "at"));
        part.width = rigReader.number(bone, "width", 0);
        if (part.width <= 0) {
            throw rigReader.fail("the part bone " + name + " needs a width");
        }
    }
}

// Each part bone at every parts level, drawn from badges.svg.
void addPartFrames(SheetPacker& sheet, std::vector<Json>& textures, const std::string& badges,
                   const std::vector<RigBone>& bones, const std::map<std::string, Joint>& joints,
                   const std::map<std::string, PartBone>& parts, double scale)
{
    for (const RigBone& bone : bones) {
        const auto found = parts.find(bone.name);
        if (found == parts.end()) {
            continue;
        }
        const PartBone& part = found->second;
        const Joint& joint = joints.at(bone.name);
        for (int level = 0; level < kPartsLevels; ++level) {
            Raster raster = drawWornPart(badges, bone.name[0], part.symbol, part.width, level, scale);
            raster.originX += joint.x + part.atX;
            raster.originY += joint.y + part.atY;
            addFrame(sheet, textures, setLevelFrameName(bone.name + ".png", level), raster, joint, scale, {});
        }
    }
}

// badges is art/badges.svg, read by the first character that wears equipment.
void writeCharacter(const Output& out, const std::string& characterPath, const rapidjson::Value& rig,
                    const Reader& rigReader, const std::string& artDir, std::string& badges)
{
    const rapidjson::Document source = readJson(characterPath);
    const Reader reader(characterPath);
    const std::string letter = reader.text(source, "letter");
    if (letter.size() != 1) {
        throw reader.fail("\"letter\" is one character");
    }
    const std::string stem = "Char" + letter + "_0";
    const double scale = reader.number(source, "scale", 1);
    const std::string art = (std::filesystem::path(characterPath).parent_path() / reader.text(source, "art")).string();

    // The rig's bones, named for this character, and where each joint is drawn.
    std::vector<RigBone> bones;
    std::map<std::string, Joint> joints;
    const auto [groundX, groundY] = reader.point(reader.member(source, "ground"));
    const rapidjson::Value& placed = reader.member(source, "bones");
    for (const rapidjson::Value& bone : rigReader.member(rig, "bones").GetArray()) {
        const std::string suffix = rigReader.text(bone, "name");
        const std::string parent = bone.HasMember("parent") ? rigReader.text(bone, "parent") : "";
        bones.push_back(
            {letter + suffix, parent.empty() ? "" : letter + parent, static_cast<int>(rigReader.number(bone, "z", 0))});
        Joint joint{"", groundX, groundY};
        if (placed.HasMember(suffix.c_str())) {
            const rapidjson::Value& value = placed[suffix.c_str()];
            joint.part = reader.text(value, "part");
            std::tie(joint.x, joint.y) = reader.point(reader.member(value, "joint"));
        } else if (takesSkin(letter + suffix)) {
            throw reader.fail("the rig's bone " + suffix + " has no part");
        }
        joints[letter + suffix] = joint;
    }

    const rapidjson::Value& sets = reader.member(source, "sets");
    // A character that keeps its own displays never wears a set: one colour
    // set draws it, and its sheet holds level 0 alone.
    if (!sets.IsArray() || (sets.Size() != kSetLevels && sets.Size() != 1)) {
        throw reader.fail("\"sets\" holds one colour set for each of the five set levels, or one alone");
    }
    // A character that wears sets wears the rig's equipment too.
    const int partsLevels = sets.Size() == kSetLevels && rig.HasMember("equipment") ? kPartsLevels : 0;
    std::map<std::string, PartBone> parts;
    if (partsLevels > 0) {
        readPartBones(rigReader, rig, letter, bones, joints, parts);
    }
    std::vector<std::pair<double, double>> contour;
    for (const rapidjson::Value& point : reader.member(source, "contour").GetArray()) {
        contour.push_back(reader.point(point));
    }
    if (contour.size() < 3 || contour.size() > 8) {
        throw reader.fail("the body's contour has 3 to 8 points");
    }
    const std::string contourBone = letter + reader.text(source, "contourBone");

    SheetPacker sheet;
    std::vector<Json> textures;
    for (int level = 0; level < static_cast<int>(sets.Size()); ++level) {
        const SvgDocument drawing(art, styleSheetFor(reader, sets[level]));
        // A dressed character's versus and tournament portrait in each set's colours.
        if (sets.Size() == kSetLevels) {
            writePNG(out, "UI/brimvale_versus/ch_" + letter + "_" + std::to_string(level) + ".png",
                     drawing.rasteriseToFit("portrait", kPortraitWidth, kPortraitHeight), true);
        }
        for (const RigBone& bone : bones) {
            const Joint& joint = joints[bone.name];
            if (!takesSkin(bone.name) || isPartBone(bone.name)) {
                continue;
            }
            const std::string frame = setLevelFrameName(bone.name + ".png", level);
            const Raster raster = drawing.rasterise(joint.part, scale);
            std::vector<Json> contours;
            if (bone.name == contourBone) {
                std::vector<Json> vertices;
                for (const auto& [x, y] : contour) {
                    vertices.push_back(Json::object(
                        {{"x", Json::number((x - joint.x) * scale)}, {"y", Json::number((joint.y - y) * scale)}}));
                }
                contours.push_back(Json::object({{"vertex", Json::array(vertices)}}));
            }
            addFrame(sheet, textures, frame, raster, joint, scale, contours);
        }
    }
    if (partsLevels > 0) {
        if (badges.empty()) {
            badges = readBadgeArt(artDir);
        }
        addPartFrames(sheet, textures, badges, bones, joints, parts, scale);
    }
    sheet.write(out, stem + "0");

    std::vector<std::string> boneNames;
    std::vector<Json> boneData;
    for (const RigBone& bone : bones) {
        boneNames.push_back(bone.name.substr(1));
        const Joint& joint = joints[bone.name];
        const Joint& parent = bone.parent.empty() ? Joint{"", groundX, groundY} : joints[bone.parent];
        // A part bone lists a display for each parts level, so the fighter
        // finds the worn one by its frame name.
        std::vector<Json> displays;
        const int levels = !takesSkin(bone.name) ? 0 : isPartBone(bone.name) ? partsLevels : 1;
        for (int level = 0; level < levels; ++level) {
            const std::string frame = setLevelFrameName(bone.name + ".png", level);
            if (frame.size() > kLongestFrameName) {
                throw reader.fail("the frame name " + frame + " is longer than 19 characters");
            }
            displays.push_back(Json::object(
                {{"displayType", Json::number(0)},
                 {"name", Json::string(frame)},
                 {"skin_data", Json::array({Json::object({{"x", Json::number(0)}, {"y", Json::number(0)}})})}}));
        }
        boneData.push_back(Json::object({{"name", Json::string(bone.name)},
                                         {"parent", Json::string(bone.parent)},
                                         {"x", Json::number((joint.x - parent.x) * scale)},
                                         {"y", Json::number((parent.y - joint.y) * scale)},
                                         {"z", Json::number(bone.z)},
                                         {"kX", Json::number(0)},
                                         {"kY", Json::number(0)},
                                         {"cX", Json::number(1)},
                                         {"cY", Json::number(1)},
                                         {"display_data", Json::array(displays)}}));
    }
    const Json file = Json::object(
        {{"content_scale", Json::number(1)},
         {"armature_data",
          Json::array({Json::object(
              {{"name", Json::string(stem)}, {"version", Json::number(1.2)}, {"bone_data", Json::array(boneData)}})})},
         {"animation_data", Json::array({Json::object(
                                {{"name", Json::string(stem)},
                                 {"mov_data", Json::array(movements(rigReader, rig, boneNames, letter, scale))}})})},
         {"texture_data", Json::array(textures)},
         {"config_file_path", Json::array({Json::string(stem + "0.png")})}});
    const std::string text = file.text + "\n";
    out.writeBytes(stem + ".ExportJson", std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

std::string setLevelFrameName(const std::string& frameName, int level)
{
    std::string name = frameName;
    for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] == '_') {
            name[i - 1] = static_cast<char>('0' + level);
        }
    }
    return name;
}

void writeCharacterArmatures(const Output& out, const std::string& artDir)
{
    const std::string folder = artDir + "/characters";
    const std::string rigPath = folder + "/rig.json";
    const rapidjson::Document rig = readJson(rigPath);
    const Reader rigReader(rigPath);
    std::string badges;
    std::vector<std::string> sources;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".json" && name != "rig.json") {
            sources.push_back(entry.path().string());
        }
    }
    // The folder's order differs from machine to machine; the bundle must not.
    std::sort(sources.begin(), sources.end());
    for (const std::string& source : sources) {
        writeCharacter(out, source, rig, rigReader, artDir, badges);
    }
}

}  // namespace resources
