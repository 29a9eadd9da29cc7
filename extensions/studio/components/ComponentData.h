#pragma once

#include <rapidjson/document.h>

#include <string>

namespace gx::extension {

class BinLoader;
struct BinNode;

// One component's entry in scene data, as readFromData receives it: the JSON
// form when the JSON value is set, otherwise the binary node read through the
// loader that owns it.
struct ComponentData {
    const rapidjson::Value* pJsonValue = nullptr;
    BinNode* pBinNode = nullptr;
    BinLoader* pBinLoader = nullptr;
};

// What every component kind reads from its entry, paths already resolved.
struct ComponentFields {
    std::string className;
    // The component's name, or the class name when the entry has none.
    std::string name;
    std::string path;
    std::string plistFile;
    int resourceType = -1;
    int loop = 0;
    std::string movement;
};

// Where a component kind keeps its values among its binary node's children;
// -1 for a value the kind does not have. The class name is always at 1 and
// the component name at 2.
struct ComponentPositions {
    int fileData;
    int loop;
    int movement;
};

// Reads the entry's class name, name, file data (and loop and movement where
// the positions name them). False, with fields left unspecified, when the
// class name or the file data is missing.
bool readComponentFields(const ComponentData& data, const ComponentPositions& positions, ComponentFields& fields);

// The file's text, or false when it is missing or empty.
bool readComponentFile(const std::string& path, const char* mode, std::string& contents);

}  // namespace gx::extension
