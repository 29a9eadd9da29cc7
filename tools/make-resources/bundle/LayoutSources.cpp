/*
 * Checks each layout JSON under the layout folder, then copies its bytes unchanged into the bundle
 * under the same relative name. names.txt is read first into a map from layout name to the widget
 * paths screens look up. Each layout's tree is then searched by collectPictures for image paths,
 * which must already exist in the output relative to the layout's folder, so the pictures have to
 * be written before this runs. Paths are followed step by step with childNamed, and each layout's
 * entry is erased once checked, so anything left at the end names a layout that was never found.
 */
#include "bundle/LayoutSources.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "formats/SourceTable.h"

namespace resources {

namespace {

// The child of a widget node with that name, or null.
const rapidjson::Value* childNamed(const rapidjson::Value& node, const std::string& name)
{
    // A node with no children array has nothing to match, so the lookup ends with null instead of
    // failing inside rapidjson.
    if (!node.IsObject() || !node.HasMember("children") || !node["children"].IsArray()) {
        return nullptr;
    }
    for (const rapidjson::Value& child : node["children"].GetArray()) {
        if (child.IsObject() && child.HasMember("options") && child["options"].IsObject() &&
            child["options"].HasMember("name") && child["options"]["name"].IsString() &&
            name == child["options"]["name"].GetString()) {
            return &child;
        }
    }
    return nullptr;
}

// Every file path in image data ({"resourceType": 0, "path": ...}) of the tree.
void collectPictures(const rapidjson::Value& value, std::vector<std::string>& paths)
{
    if (value.IsObject()) {
        if (value.HasMember("resourceType") && value.HasMember("path") && value["resourceType"].IsInt() &&
            value["resourceType"].GetInt() == 0 && value["path"].IsString() && value["path"].GetStringLength() > 0) {
            paths.push_back(value["path"].GetString());
        }
        // Recursion continues into every member, including those of a matched object, so images
        // nested at any depth are found.
        for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
            collectPictures(member->value, paths);
        }
    } else if (value.IsArray()) {
        for (const rapidjson::Value& item : value.GetArray()) {
            collectPictures(item, paths);
        }
    }
}

}  // namespace

void writeLayouts(const Output& out, const std::string& layoutDir)
{
    std::map<std::string, std::vector<std::string>> lookups;
    for (const SourceLine& line : readSourceTable(layoutDir + "/names.txt")) {
        if (line.fields.size() != 2) {
            throw line.error("expected: LAYOUT WIDGET/PATH");
        }
        lookups[line.fields[0]].push_back(line.fields[1]);
    }

    std::vector<std::filesystem::path> sources;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(layoutDir)) {
        if (entry.path().extension() == ".json") {
            sources.push_back(entry.path());
        }
    }
    // Sorting fixes the order in which layouts are checked and errors are reported, whatever order
    // the directory yields.
    std::sort(sources.begin(), sources.end());
    for (const auto& source : sources) {
        // Relative names with forward slashes, such as "menu/main.json", are the keys names.txt
        // uses.
        const std::string name = std::filesystem::relative(source, layoutDir).generic_string();
        std::ifstream input(source, std::ios::binary);
        std::stringstream text;
        text << input.rdbuf();
        const std::string bytes = text.str();
        rapidjson::Document layout;
        layout.Parse(bytes.c_str());
        if (layout.HasParseError() || !layout.IsObject() || !layout.HasMember("widgetTree")) {
            throw std::runtime_error(source.string() + ": not a layout (JSON with a \"widgetTree\")");
        }
        std::vector<std::string> pictures;
        collectPictures(layout["widgetTree"], pictures);
        const std::string folder = std::filesystem::path(name).parent_path().generic_string();
        for (const std::string& picture : pictures) {
            // Picture paths are resolved from the layout's own folder, so "bg.png" in
            // "menu/main.json" must exist as "menu/bg.png" in the output.
            if (!std::filesystem::exists(out.prepare(folder + "/" + picture))) {
                throw std::runtime_error(source.string() + ": the picture " + picture + " is not in the bundle");
            }
        }
        // For a layout names.txt does not mention, lookups[name] inserts an empty list; the erase
        // below removes it again.
        for (const std::string& path : lookups[name]) {
            const rapidjson::Value* node = &layout["widgetTree"];
            std::istringstream steps(path);
            // The walk stops at the first step with no match, leaving node null. For example,
            // "Panel/Ok" needs a child named Panel of the tree and a child named Ok of that.
            for (std::string step; node && std::getline(steps, step, '/');) {
                node = childNamed(*node, step);
            }
            if (!node) {
                throw std::runtime_error(source.string() + ": the screen looks up " + path + ", which is not there");
            }
        }
        lookups.erase(name);
        out.writeBytes(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    // Only the first leftover name, in map order, is reported.
    if (!lookups.empty()) {
        throw std::runtime_error(layoutDir + "/names.txt names the layout " + lookups.begin()->first +
                                 ", which does not exist");
    }
}

}  // namespace resources
