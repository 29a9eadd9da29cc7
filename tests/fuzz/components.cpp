// Reads arbitrary bytes as one component entry, JSON or binary, for each
// component class. The first byte picks the class and the form. Every file
// an entry may name is a copy in a scratch folder, the only place searched:
// a JSON path keeps only its last part, and a binary entry naming a folder
// is skipped, so no input reaches any other file.
#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/AULoopback.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/platform/GXFileUtils.h"
#include "extensions/studio/components/ComponentData.h"
#include "extensions/studio/components/GXComAttribute.h"
#include "extensions/studio/components/GXComAudio.h"
#include "extensions/studio/components/GXComController.h"
#include "extensions/studio/components/GXComRender.h"
#include "extensions/studio/readers/BinLoader.h"
#include "tests/fuzz/FuzzGLContext.h"
#include "tests/harness/GXCompressedFiles.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTempDir.h"

namespace {

using namespace gx::extension;

void prepareScratchFolder()
{
    static gx::test::GXTempDir scratch;
    const char* copies[] = {
        "images/quadrants_opaque.png", "images/quadrants.jpg",
        "maps/ortho_zlib.tmx",         "maps/tiles.png",
        "particles/fire.plist",        "particles/fire.png",
        "armature/walker.ExportJson",  "armature/walker0.plist",
        "armature/walker0.png",        "sheets/derived.plist",
        "sheets/derived.png",          "components/stats.json",
        "components/empty.json",       "components/render.csb",
        "test-sounds/tune.mp3",        "test-sounds/tone_mono16.wav",
    };
    for (const char* name : copies) {
        std::string base = std::string(name).substr(std::string(name).rfind('/') + 1);
        gx::test::GXTempDir::writeAt(scratch.file(base), gx::test::readFile(gx::test::resourcePath(name)));
    }
    // Files nested deeper than a stack could follow, and a particle list whose
    // image inflates past the largest texture, for entries to name.
    constexpr int kDeep = 100000;
    gx::test::GXTempDir::writeAt(scratch.file("deep.json"), std::string(kDeep, '[') + std::string(kDeep, ']'));
    std::string panels = R"({"version":"1.2.0.0","widgetTree":)";
    for (int i = 1; i < kDeep; ++i) {
        panels += R"({"classname":"Panel","children":[)";
    }
    panels += R"({"classname":"Panel"})";
    for (int i = 1; i < kDeep; ++i) {
        panels += "]}";
    }
    gx::test::GXTempDir::writeAt(scratch.file("deep-layout.json"), panels + "}");
    const std::string image = gx::test::base64Of(gx::test::deflatedZeros(70 * 1024 * 1024, 31));
    gx::test::GXTempDir::writeAt(scratch.file("bomb.plist"),
                                 R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
                                 R"(<key>maxParticles</key><real>5</real>)"
                                 R"(<key>textureFileName</key><string>bomb.png</string>)"
                                 R"(<key>textureImageData</key><string>)" +
                                     image + "</string></dict></plist>");
    gx::GXFileUtils::sharedFileUtils()->setSearchPaths({scratch.file("")});
}

// Keeps only the last part of each path of the entry's file data.
bool confineJson(rapidjson::Document& entry)
{
    if (!entry.IsObject() || !entry.HasMember("fileData") || !entry["fileData"].IsObject()) {
        return true;
    }
    rapidjson::Value& fileData = entry["fileData"];
    for (const char* key : {"path", "plistFile"}) {
        if (!fileData.HasMember(key) || !fileData[key].IsString()) {
            continue;
        }
        std::string path = fileData[key].GetString();
        path = path.substr(path.rfind('/') + 1);
        if (path == ".." || path == "." || path.empty()) {
            return false;
        }
        fileData[key].SetString(path.c_str(), static_cast<rapidjson::SizeType>(path.size()), entry.GetAllocator());
    }
    return true;
}

// False when any text of the tree could name another folder.
bool confineBinary(BinNode* pNode, const BinLoader* pLoader, int depth)
{
    if (depth > 64) {
        return false;
    }
    int type = pNode->GetType(pLoader);
    if (type != 3 && type != 4) {
        std::string value = pNode->GetValue(pLoader);
        return value.find('/') == std::string::npos && value != ".." && value != ".";
    }
    BinNode* pChildren = pNode->GetChildArray(pLoader);
    for (int i = 0; i < pNode->GetChildNum(); ++i) {
        if (!confineBinary(pChildren + i, pLoader, depth + 1)) {
            return false;
        }
    }
    return true;
}

gx::GXComponent* component(int kind)
{
    switch (kind) {
    case 0:
        return GXComRender::create();
    case 1:
        return GXComAudio::create();
    case 2:
        return GXComAttribute::create();
    default:
        return GXComController::create();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        gxFuzzMakeGLContextCurrent();
        gxaudio::AULoopback::setEnabled(true);
        prepareScratchFolder();
        return true;
    }();
    (void)ready;
    if (size < 1) {
        return 0;
    }
    ComponentData entry;
    rapidjson::Document document;
    std::vector<char> bytes(data + 1, data + size);
    BinLoader loader;
    if (data[0] & 0x80) {
        if (!loader.ReadBinaryBuffer(bytes.data(), bytes.size()) ||
            !confineBinary(loader.GetRootBinNode(), &loader, 0)) {
            return 0;
        }
        entry.pBinNode = loader.GetRootBinNode();
        entry.pBinLoader = &loader;
    } else {
        bytes.push_back('\0');
        // Without recursion, as the readers of scene files parse.
        if (document.Parse<rapidjson::kParseIterativeFlag>(bytes.data()).HasParseError() || !confineJson(document)) {
            return 0;
        }
        entry.pJsonValue = &document;
    }
    component(data[0] & 0x03)->readFromData(&entry);
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    return 0;
}
