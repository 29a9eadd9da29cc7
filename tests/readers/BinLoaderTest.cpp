/*
 * Checks BinLoader against a binary tree file kept in two twins, one stored as is and one
 * zlib-compressed, whose content is the JSON file beside them. The helpers copy the header or a
 * node record out of a file buffer with memcpy, let a lambda change it and copy it back, so a case
 * can corrupt a single field by name. The tests cover the walk against the JSON, in-place reading
 * versus inflation, a second buffer, how an object gets its name, rejection of corrupted files,
 * and the memory a false size claim may cost.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "extensions/studio/readers/BinLoader.h"
#include "tests/harness/GXCompressedFiles.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXPeakAllocation.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTempDir.h"

namespace gx::test {
namespace {

using extension::BinAttribDesc;
using extension::BinFileHeader;
using extension::BinLoader;
using extension::BinNode;

// A bundle file in a heap block of exactly its size, so that the sanitizer
// sees any read past its end.
std::vector<char> bundleFile(const std::string& name)
{
    const std::vector<unsigned char> bytes = readResource(name);
    return {bytes.begin(), bytes.end()};
}

BinFileHeader header(const std::vector<char>& file)
{
    BinFileHeader value;
    // A copy, so changing the result leaves the file untouched until patchHeader writes it back.
    std::memcpy(&value, file.data(), sizeof(value));
    return value;
}

void patchHeader(std::vector<char>& file, const std::function<void(BinFileHeader&)>& change)
{
    BinFileHeader value = header(file);
    change(value);
    std::memcpy(file.data(), &value, sizeof(value));
}

void patchNode(std::vector<char>& file, size_t at, const std::function<void(BinNode&)>& change)
{
    BinNode node;
    std::memcpy(&node, file.data() + at, sizeof(node));
    change(node);
    std::memcpy(file.data() + at, &node, sizeof(node));
}

// Looks only at direct children, in order, and returns the first whose name matches, or null when
// none does.
const BinNode* child(const BinLoader& loader, const BinNode& node, const char* name)
{
    for (int i = 0; i < node.GetChildNum(); ++i) {
        const BinNode& candidate = node.GetChildArray(&loader)[i];
        if (std::strcmp(candidate.GetName(&loader), name) == 0) {
            return &candidate;
        }
    }
    return nullptr;
}

// The codes follow rapidjson's order of types; numbers, the one kind not listed, fall to the
// default 6, which is what GetType must return for them.
int jsonType(const rapidjson::Value& value)
{
    switch (value.GetType()) {
    case rapidjson::kNullType:
        return 0;
    case rapidjson::kFalseType:
        return 1;
    case rapidjson::kTrueType:
        return 2;
    case rapidjson::kObjectType:
        return 3;
    case rapidjson::kArrayType:
        return 4;
    case rapidjson::kStringType:
        return 5;
    default:
        return 6;
    }
}

// Walks the binary tree beside its JSON source: the same names, types and
// values everywhere, but a string "null" reads as the empty text.
void expectSameTree(const BinLoader& loader, const BinNode& node, const rapidjson::Value& json, const std::string& path)
{
    SCOPED_TRACE(path);
    // An ASSERT in a void function only returns from this call, so a type mismatch stops the walk
    // of this subtree while its siblings are still checked.
    ASSERT_EQ(node.GetType(&loader), jsonType(json));
    const std::string value = node.GetValue(&loader);
    if (json.IsString()) {
        EXPECT_EQ(value, std::strcmp(json.GetString(), "null") == 0 ? "" : json.GetString());
    } else if (json.IsNumber()) {
        // Numbers are compared by the value their text parses to, so text such as "3" or "3.0"
        // both match the JSON number 3.
        EXPECT_EQ(std::strtod(value.c_str(), nullptr), json.GetDouble());
    } else if (json.IsNull()) {
        EXPECT_EQ(value, "");
    }
    if (json.IsObject()) {
        // Children are matched to members by position, so the binary file must keep the members in
        // the order of the JSON text.
        ASSERT_EQ(node.GetChildNum(), static_cast<int>(json.MemberCount()));
        int i = 0;
        for (const auto& member : json.GetObject()) {
            const BinNode& memberNode = node.GetChildArray(&loader)[i++];
            EXPECT_STREQ(memberNode.GetName(&loader), member.name.GetString());
            expectSameTree(loader, memberNode, member.value, path + "." + member.name.GetString());
        }
    } else if (json.IsArray()) {
        ASSERT_EQ(node.GetChildNum(), static_cast<int>(json.Size()));
        for (rapidjson::SizeType i = 0; i < json.Size(); ++i) {
            const BinNode& element = node.GetChildArray(&loader)[i];
            EXPECT_STREQ(element.GetName(&loader), "");
            expectSameTree(loader, element, json[i], path + "[" + std::to_string(i) + "]");
        }
    } else {
        EXPECT_EQ(node.GetChildNum(), 0);
        EXPECT_EQ(node.GetChildArray(&loader), nullptr);
    }
}

class BinLoaderTwinTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BinLoaderTwinTest, WalksToTheNamesTypesAndValuesOfItsJsonSource)
{
    const std::string jsonText = readFile(resourcePath("binary/tree.json"));
    rapidjson::Document json;
    json.Parse(jsonText.c_str());
    ASSERT_FALSE(json.HasParseError());

    std::vector<char> file = bundleFile(GetParam());
    BinLoader loader;
    ASSERT_TRUE(loader.ReadBinaryBuffer(file.data(), file.size()));
    ASSERT_NE(loader.GetRootBinNode(), nullptr);
    expectSameTree(loader, *loader.GetRootBinNode(), json, "root");

    // The stored "null" stays the empty text on every later read.
    const BinNode* nullText = child(loader, *loader.GetRootBinNode(), "nulltext");
    ASSERT_NE(nullText, nullptr);
    EXPECT_STREQ(nullText->GetValue(&loader), "");
    EXPECT_STREQ(nullText->GetValue(&loader), "");
    // A false member carries the letter of true: its value text decides.
    const BinNode* off = child(loader, *loader.GetRootBinNode(), "off");
    ASSERT_NE(off, nullptr);
    // The attribute is found through two indices on the node: m_objectIndex picks the descriptor,
    // m_attribIndex the attribute within it.
    const BinAttribDesc& attrib =
        loader.GetBinObjectDescArray()[off->m_objectIndex].GetAttributes(&loader)[off->m_attribIndex];
    EXPECT_EQ(attrib.m_type, 'P');
    EXPECT_STREQ(off->GetValue(&loader), "0");
    EXPECT_EQ(off->GetType(&loader), 1);
}

INSTANTIATE_TEST_SUITE_P(StoredAndCompressed, BinLoaderTwinTest,
                         ::testing::Values("binary/tree.csb", "binary/tree-zlib.csb"));

TEST(BinLoaderTest, ReadsAStoredFileInPlaceAndInflatesACompressedOne)
{
    std::vector<char> stored = bundleFile("binary/tree.csb");
    std::vector<char> compressed = bundleFile("binary/tree-zlib.csb");
    // The twins are told apart by their compressed size: 0 for the stored one, above 0 for the
    // other.
    ASSERT_EQ(header(stored).m_compressedSize, 0u);
    ASSERT_GT(header(compressed).m_compressedSize, 0u);

    BinLoader inPlace;
    ASSERT_TRUE(inPlace.ReadBinaryBuffer(stored.data(), stored.size()));
    const char* root = reinterpret_cast<const char*>(inPlace.GetRootBinNode());
    // The stored tree is used where it lies: the root is the caller's byte at header size plus
    // m_nodePoolOffset, so pool offsets count from the end of the header; with a node pool offset
    // of 40, the root sits 40 bytes past the header.
    EXPECT_EQ(root, stored.data() + sizeof(BinFileHeader) + header(stored).m_nodePoolOffset);

    BinLoader inflated;
    ASSERT_TRUE(inflated.ReadBinaryBuffer(compressed.data(), compressed.size()));
    root = reinterpret_cast<const char*>(inflated.GetRootBinNode());
    // The inflated tree lives in a block of the loader's own, outside the caller's buffer.
    EXPECT_TRUE(root < compressed.data() || root >= compressed.data() + compressed.size());
}

TEST(BinLoaderTest, ASecondBufferKeepsTheFirstFile)
{
    std::vector<char> first = bundleFile("binary/tree.csb");
    std::vector<char> second = bundleFile("binary/tree-zlib.csb");
    BinLoader loader;
    ASSERT_TRUE(loader.ReadBinaryBuffer(first.data(), first.size()));
    const BinNode* root = loader.GetRootBinNode();
    // The second call succeeds yet changes nothing: root and header still point into the first
    // buffer, which therefore must outlive the loader.
    EXPECT_TRUE(loader.ReadBinaryBuffer(second.data(), second.size()));
    EXPECT_EQ(loader.GetRootBinNode(), root);
    EXPECT_EQ(loader.GetFileHeader(), reinterpret_cast<const BinFileHeader*>(first.data()));
}

TEST(BinLoaderTest, AnObjectIsNamedByItsValueTextElseByItsDescriptor)
{
    std::vector<char> file = bundleFile("binary/tree.csb");
    const BinFileHeader fields = header(file);
    const char* pool = file.data() + sizeof(BinFileHeader) + fields.m_stringPoolOffset;
    const char* end = file.data() + file.size();
    // Finds a text in the string pool together with its terminating NUL and returns its offset
    // from the start of the pool; a text not found gives the offset of the file's end.
    auto textOffset = [&](const char* text) {
        const char* at = std::search(pool, end, text, text + std::strlen(text) + 1);
        return static_cast<uint32_t>(at - pool);
    };
    // The root is the first object of its kind: descriptor 0 names it.
    char* descriptor = file.data() + sizeof(BinFileHeader);
    const uint32_t descName = textOffset("tree");
    // Overwrites the four bytes at offset 4 of the first descriptor with the offset of "tree", and
    // the next load reports that as the root's name.
    std::memcpy(descriptor + 4, &descName, sizeof(descName));
    {
        BinLoader loader;
        ASSERT_TRUE(loader.ReadBinaryBuffer(file.data(), file.size()));
        EXPECT_STREQ(loader.GetRootBinNode()->GetName(&loader), "tree");
    }
    patchNode(file, sizeof(BinFileHeader) + fields.m_nodePoolOffset,
              [&](BinNode& root) { root.m_valueOffset = textOffset("yes"); });
    BinLoader loader;
    ASSERT_TRUE(loader.ReadBinaryBuffer(file.data(), file.size()));
    EXPECT_STREQ(loader.GetRootBinNode()->GetName(&loader), "yes");
}

// Where, in the stored twin, the records the cases below break lie.
struct StoredTwin {
    std::vector<char> file = bundleFile("binary/tree.csb");
    BinFileHeader fields = header(file);
    size_t root = sizeof(BinFileHeader) + fields.m_nodePoolOffset;
    size_t firstMember = 0;
    size_t element = 0;

    // Loads a copy of the stored twin and turns the loader's node pointers back into file offsets;
    // if loading fails, firstMember and element stay 0, which the test below checks before use.
    StoredTwin()
    {
        std::vector<char> copy = file;
        BinLoader loader;
        if (!loader.ReadBinaryBuffer(copy.data(), copy.size())) {
            return;
        }
        const BinNode* rootNode = loader.GetRootBinNode();
        auto fileOffset = [&](const BinNode* node) {
            // Valid because the stored twin is read in place: the distance between two nodes in
            // memory equals their distance in the file.
            return root + (reinterpret_cast<const char*>(node) - reinterpret_cast<const char*>(rootNode));
        };
        firstMember = fileOffset(rootNode->GetChildArray(&loader));
        const BinNode* tags = child(loader, *child(loader, *rootNode, "child"), "tags");
        element = fileOffset(tags->GetChildArray(&loader));
    }
};

// Each case first proves that its unbroken source loads, then breaks a fresh copy and expects
// failure with neither a root nor a string pool left behind, so a rejected file leaves no partial
// tree.
TEST(BinLoaderTest, RefusesEveryCutOrCorruptedFileWithoutATree)
{
    const StoredTwin stored;
    ASSERT_NE(stored.element, 0u);
    const std::vector<char> compressed = bundleFile("binary/tree-zlib.csb");
    const uint32_t dataSize = stored.fields.m_dataSize;
    struct Case {
        const char* what;
        const std::vector<char>& file;
        std::function<void(std::vector<char>&)> breakIt;
    };
    // The cases cut the file, move a pool offset to or past the data size or off its alignment,
    // point a node's index or offset outside its table, loop a child array back to the root, strip
    // the final terminator, or damage the compressed twin's stream or claimed size.
    const Case cases[] = {
        {"shorter than its header", stored.file, [](auto& file) { file.resize(87); }},
        {"cut inside its data", stored.file, [](auto& file) { file.pop_back(); }},
        {"node pool past the data", stored.file,
         [&](auto& file) { patchHeader(file, [&](BinFileHeader& h) { h.m_nodePoolOffset = dataSize; }); }},
        {"node pool off its alignment", stored.file,
         [&](auto& file) { patchHeader(file, [&](BinFileHeader& h) { h.m_nodePoolOffset += 2; }); }},
        {"attribute pool past the data", stored.file,
         [&](auto& file) { patchHeader(file, [&](BinFileHeader& h) { h.m_attribPoolOffset = dataSize + 4; }); }},
        {"string pool past the data", stored.file,
         [&](auto& file) { patchHeader(file, [&](BinFileHeader& h) { h.m_stringPoolOffset = dataSize + 1; }); }},
        {"descriptor index outside", stored.file,
         [&](auto& file) { patchNode(file, stored.root, [](BinNode& n) { n.m_objectIndex = 30000; }); }},
        {"attribute index outside", stored.file,
         [&](auto& file) { patchNode(file, stored.firstMember, [](BinNode& n) { n.m_attribIndex = 30000; }); }},
        {"children running past the data", stored.file,
         [&](auto& file) {
             // Rounds the span of the node pool down to a multiple of four and steps back 16
             // bytes: with 1002 bytes of pool this gives 1000 - 16 = 984, a child array that
             // starts near the end of the data.
             const uint32_t lastRecord = (dataSize - stored.fields.m_nodePoolOffset) / 4 * 4 - 16;
             patchNode(file, stored.root, [&](BinNode& n) { n.m_childOffset = lastRecord; });
         }},
        {"children looping back to the root", stored.file,
         [&](auto& file) { patchNode(file, stored.root, [](BinNode& n) { n.m_childOffset = 0; }); }},
        {"value text outside", stored.file,
         [&](auto& file) { patchNode(file, stored.firstMember, [&](BinNode& n) { n.m_valueOffset = dataSize; }); }},
        {"element name outside", stored.file,
         [&](auto& file) { patchNode(file, stored.element, [](BinNode& n) { n.m_childOffset = 0xfffffff0u; }); }},
        {"last text without its NUL", stored.file, [](auto& file) { file.back() = 'x'; }},
        {"compressed bytes cut", compressed, [](auto& file) { file.pop_back(); }},
        {"a size no stream of its length inflates to", compressed,
         [](auto& file) { patchHeader(file, [](BinFileHeader& h) { h.m_dataSize = 0xffffffffu; }); }},
        {"inflating to less than its size", compressed,
         [](auto& file) { patchHeader(file, [](BinFileHeader& h) { h.m_dataSize += 1; }); }},
        {"inflating to more than its size", compressed,
         [](auto& file) { patchHeader(file, [](BinFileHeader& h) { h.m_dataSize -= 1; }); }},
        {"a broken stream", compressed, [](auto& file) { file[sizeof(BinFileHeader)] ^= 0x5a; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> intact = c.file;
        BinLoader sound;
        ASSERT_TRUE(sound.ReadBinaryBuffer(intact.data(), intact.size()));

        std::vector<char> broken = c.file;
        c.breakIt(broken);
        // Asks to drop spare capacity, so the block ends where the bytes end and the sanitizer
        // sees any read beyond them.
        broken.shrink_to_fit();
        BinLoader loader;
        EXPECT_FALSE(loader.ReadBinaryBuffer(broken.data(), broken.size()));
        EXPECT_EQ(loader.GetRootBinNode(), nullptr);
        EXPECT_EQ(loader.GetStringPool(), nullptr);
    }
}

}  // namespace
}  // namespace gx::test

namespace gx::test {
namespace {

// A header whose data size is a claim the compressed bytes do not keep: the
// loader grows its block only as inflated bytes arrive, so the claim alone
// costs nothing, however large.
TEST(BinLoaderTest, AClaimedSizeCostsNothingUntilTheDataArrives)
{
    const struct {
        size_t body;
        const char* reason;
    } cases[] = {
        {4000000, "BinLoader: the header promises more data than a tree file may hold"},
        {1000000, "BinLoader: the compressed data does not inflate to its size"},
    };
    for (const auto& c : cases) {
        // The body is a pattern computed from each index, deflated below into the stream the
        // header describes.
        std::vector<unsigned char> content(c.body);
        for (size_t i = 0; i < content.size(); ++i) {
            content[i] = static_cast<unsigned char>(i * 131 + i / 977);
        }
        const std::vector<unsigned char> stream = deflateWith(content, 15, 0);
        // Zeroed, so every header field but the two sizes is 0.
        BinFileHeader fields{};
        fields.m_compressedSize = static_cast<uint32_t>(stream.size());
        // The claim is the stream size times 1032, capped at the largest 32-bit value: a
        // 10,000-byte stream claims 10,320,000 bytes.
        fields.m_dataSize = static_cast<uint32_t>(std::min<uint64_t>(uint64_t(stream.size()) * 1032, 0xffffffffu));
        std::vector<char> file(sizeof(fields) + stream.size());
        std::memcpy(file.data(), &fields, sizeof(fields));
        std::memcpy(file.data() + sizeof(fields), stream.data(), stream.size());

        GXLogCapture log;
        BinLoader loader;
        size_t peak = 0;
        {
            GXPeakAllocation measure;
            EXPECT_FALSE(loader.ReadBinaryBuffer(file.data(), file.size())) << c.body;
            peak = measure.peakBytes();
        }
        // Both cases fail, the larger body on its claim and the smaller one while inflating, and
        // neither may reach 100 MiB of allocation on the way.
        EXPECT_LT(peak, size_t(100) * 1024 * 1024) << c.body;
        EXPECT_EQ(loader.GetRootBinNode(), nullptr);
        EXPECT_TRUE(log.contains(c.reason)) << c.body;
    }
}

}  // namespace
}  // namespace gx::test
