/*
 * Writes each component entry twice under "components/", as its JSON text and as the binary tree
 * makeBinaryTree builds from that same text. It then adds the stats file that the attribute
 * entry's fileData path names, and a JSON file with no bytes in it.
 */
#include "samples/ComponentFiles.h"

#include <string>
#include <vector>

#include "formats/BinaryTreeWriter.h"

namespace resources {
namespace {

// Copies the text one char per byte, with no terminator; an empty text gives an empty vector.
std::vector<uint8_t> bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The binary form reads an entry's values by position, so each kind keeps
// its members in a fixed order, with nulls where it has nothing.
void writeEntry(const Output& out, const std::string& name, const std::string& json)
{
    out.writeBytes("components/" + name + ".json", bytes(json));
    out.writeBytes("components/" + name + ".csb", makeBinaryTree(json, false));
}

}  // namespace

void writeComponentFiles(const Output& out)
{
    writeEntry(out, "render",
               R"({"__type":"GXComRender","classname":"GXSprite","name":null,"unused":null,)"
               R"("fileData":{"path":"images/quadrants_opaque.png","plistFile":null,"resourceType":0},)"
               R"("loop":null,"selectedactionname":null})");
    writeEntry(out, "audio",
               R"({"__type":"GXComAudio","classname":"GXBackgroundAudio","name":"theme","unused":null,)"
               R"("fileData":{"path":"test-sounds/tune.mp3","plistFile":null,"resourceType":0},"loop":1})");
    writeEntry(out, "attribute",
               R"({"__type":"GXComAttribute","classname":"GXComAttribute","name":"stats",)"
               R"("fileData":{"path":"components/stats.json","plistFile":null,"resourceType":0}})");
    out.writeBytes("components/stats.json", bytes(R"({"speed":3,"names":["a","b"]})"));
    // The initializer holds no bytes, so the file is created but left empty.
    out.writeBytes("components/empty.json", {});
}

}  // namespace resources
