/*
 * Turns a JSON text into the binary tree format. rapidjson parses the text, Encoder walks the
 * result breadth-first and gives each value a 16-byte node, and makeBinaryTree puts the 88-byte
 * header in front of the data region. As it goes, Encoder builds four tables: object descriptors,
 * attribute descriptors, nodes and a string pool that stores each distinct text once. dataRegion
 * then lays these out in that order and records where the last three begin. Because a node's
 * children are queued all together, they sit next to each other, so a parent only needs to store
 * its child count and the offset of its first child.
 */
#include "formats/BinaryTreeWriter.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <stdexcept>

#include "formats/CompressedWriter.h"

namespace resources {

namespace {

using Value = rapidjson::Value;

// Two 32-byte text fields plus six 4-byte fields: 64 + 24 = 88 bytes.
constexpr size_t kHeaderSize = 88;
// 2 + 2 + 4 + 4 + 4 bytes, the layout dataRegion writes for each node.
constexpr size_t kNodeSize = 16;
// The limit comes from childNum being a single byte.
constexpr size_t kMaxChildren = 255;

// Lowest byte first: 0x0102 written in 4 bytes gives 02 01 00 00.
void appendLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// Writes text into a fixed-width field, padding it with zero bytes and cutting off anything past
// the width: "1.0" in 32 bytes gives 3 text bytes and 29 zeros.
void appendText(std::vector<uint8_t>& out, const char* text, size_t width)
{
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < width; ++i) {
        out.push_back(i < length ? static_cast<uint8_t>(text[i]) : 0);
    }
}

// The type letter of a member: 'N' null to 'T' number. Booleans all take
// 'P': the reader decides true or false by the value text.
char typeLetter(const Value& value)
{
    if (value.IsNull()) {
        return 'N';
    }
    if (value.IsBool()) {
        return 'P';
    }
    if (value.IsObject()) {
        return 'Q';
    }
    if (value.IsArray()) {
        return 'R';
    }
    return value.IsString() ? 'S' : 'T';
}

// The shortest decimal text that reads back as the same number.
std::string numberText(const Value& value)
{
    // Integers are written exactly. A double is tried at 6 to 17 significant digits until the text
    // reads back equal: 0.1 stops at 6 as "0.1", while 1.0/3 needs more digits. The loop ends at
    // 17 digits at the latest.
    if (value.IsInt64()) {
        return std::to_string(value.GetInt64());
    }
    if (value.IsUint64()) {
        return std::to_string(value.GetUint64());
    }
    char buffer[40];
    for (int precision = 6; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof(buffer), "%.*g", precision, value.GetDouble());
        if (std::strtod(buffer, nullptr) == value.GetDouble()) {
            break;
        }
    }
    return buffer;
}

std::string valueText(const Value& value)
{
    if (value.IsString()) {
        return std::string(value.GetString(), value.GetStringLength());
    }
    if (value.IsBool()) {
        return value.GetBool() ? "1" : "0";
    }
    if (value.IsNumber()) {
        return numberText(value);
    }
    // Null, objects and arrays all give the empty text, which the string pool stores only once.
    return "";
}

// The data region with the offsets of its pools, as the header gives them.
struct DataRegion {
    std::vector<uint8_t> bytes;
    uint32_t attribPool;
    uint32_t nodePool;
    uint32_t stringPool;
};

struct Node {
    int16_t objectIndex;
    int16_t attribIndex;
    uint8_t childNum;
    uint32_t valueOffset;
    uint32_t childOffset;
};

class Encoder {
public:
    DataRegion encode(const Value& root)
    {
        if (!root.IsObject()) {
            throw std::runtime_error("a binary tree's root must be an object");
        }
        m_nodes.push_back({objectIndex(root), -1, 0, text(""), 0});
        // Each queued entry pairs a node's index with the JSON value it stands for; taking entries
        // from the front makes the walk breadth-first.
        std::deque<std::pair<size_t, const Value*>> pending{{0, &root}};
        while (!pending.empty()) {
            const auto [index, value] = pending.front();
            pending.pop_front();
            addChildren(index, *value, pending);
        }
        return dataRegion();
    }

private:
    // Pool entries end with a NUL byte. A text that is already in the pool returns its first
    // offset, so "ab" stored twice costs 3 bytes only once.
    uint32_t text(const std::string& value)
    {
        const auto found = m_textOffsets.find(value);
        if (found != m_textOffsets.end()) {
            return found->second;
        }
        const uint32_t offset = static_cast<uint32_t>(m_strings.size());
        m_strings.insert(m_strings.end(), value.begin(), value.end());
        m_strings.push_back(0);
        m_textOffsets.emplace(value, offset);
        return offset;
    }

    // Objects with the same keys of the same types share one descriptor.
    int16_t objectIndex(const Value& object)
    {
        // The signature lists, in member order, each member's name, a NUL and its type letter. So
        // {"a":1} and {"a":"1"} get different descriptors, and so do the same keys in a different
        // order.
        std::string signature;
        for (const auto& member : object.GetObject()) {
            signature.append(member.name.GetString(), member.name.GetStringLength());
            signature += '\0';
            signature += typeLetter(member.value);
        }
        const auto found = m_objectIndexes.find(signature);
        if (found != m_objectIndexes.end()) {
            return found->second;
        }
        // The check happens before the new entry is added, so indexes 0 to 32767 all fit in
        // int16_t.
        if (m_objectIndexes.size() > 0x7fff) {
            throw std::runtime_error("a binary tree holds at most 32768 kinds of object");
        }
        // Each object descriptor is 12 bytes: a zero, the offset of the empty name, and the byte
        // position of its first attribute descriptor in the attribute pool. Each attribute
        // descriptor is 8 bytes: the type letter, three zero bytes and the offset of the member's
        // name.
        appendLittleEndian(m_objectDescs, 0, 4);
        appendLittleEndian(m_objectDescs, text(""), 4);
        appendLittleEndian(m_objectDescs, static_cast<uint32_t>(m_attribDescs.size()), 4);
        for (const auto& member : object.GetObject()) {
            m_attribDescs.push_back(static_cast<uint8_t>(typeLetter(member.value)));
            appendLittleEndian(m_attribDescs, 0, 3);
            appendLittleEndian(m_attribDescs, text(member.name.GetString()), 4);
        }
        const int16_t index = static_cast<int16_t>(m_objectIndexes.size());
        m_objectIndexes.emplace(signature, index);
        return index;
    }

    Node elementNode(const Value& value)
    {
        if (value.IsObject()) {
            return {objectIndex(value), -1, 0, text(""), 0};
        }
        if (value.IsArray()) {
            return {-1, -1, 0, text(""), 0};
        }
        // An element keeps its type code in the count byte and its name at
        // the child offset.
        const uint8_t code = value.IsNull() ? 0 : value.IsBool() ? 2 : value.IsString() ? 5 : 6;
        return {-1, 0, code, text(valueText(value)), text("")};
    }

    void addChildren(size_t parent, const Value& value, std::deque<std::pair<size_t, const Value*>>& pending)
    {
        if (!value.IsObject() && !value.IsArray()) {
            return;
        }
        const size_t count = value.IsObject() ? value.MemberCount() : value.Size();
        // The count is checked before it is stored, so it can never be cut down to fit the count
        // byte.
        if (count > kMaxChildren) {
            throw std::runtime_error("a binary tree node holds at most 255 values");
        }
        // The parent is reached by index because the push_back calls below may move the vector's
        // storage.
        m_nodes[parent].childNum = static_cast<uint8_t>(count);
        m_nodes[parent].childOffset = static_cast<uint32_t>(m_nodes.size() * kNodeSize);
        if (value.IsObject()) {
            const int16_t object = objectIndex(value);
            int16_t attrib = 0;
            // Members are visited in the same order objectIndex used for the attribute
            // descriptors, so attribIndex 0, 1, 2… matches them one for one.
            for (const auto& member : value.GetObject()) {
                pending.emplace_back(m_nodes.size(), &member.value);
                // A member that is an object or array gets the empty text here; its own children
                // are added when its queue entry comes up.
                m_nodes.push_back({object, attrib++, 0, text(valueText(member.value)), 0});
            }
        } else {
            for (const Value& element : value.GetArray()) {
                pending.emplace_back(m_nodes.size(), &element);
                m_nodes.push_back(elementNode(element));
            }
        }
    }

    DataRegion dataRegion() const
    {
        DataRegion region;
        std::vector<uint8_t>& data = region.bytes;
        data = m_objectDescs;
        // The object descriptors are padded with zero bytes to a multiple of four before the
        // attribute pool begins.
        data.resize((data.size() + 3) / 4 * 4, 0);
        region.attribPool = static_cast<uint32_t>(data.size());
        data.insert(data.end(), m_attribDescs.begin(), m_attribDescs.end());
        region.nodePool = static_cast<uint32_t>(data.size());
        for (const Node& node : m_nodes) {
            // An index of -1 is written as 0xFFFF through the uint16_t cast.
            appendLittleEndian(data, static_cast<uint16_t>(node.objectIndex), 2);
            appendLittleEndian(data, static_cast<uint16_t>(node.attribIndex), 2);
            // The count is written as four bytes: the count byte followed by three zero bytes.
            appendLittleEndian(data, node.childNum, 4);
            appendLittleEndian(data, node.valueOffset, 4);
            appendLittleEndian(data, node.childOffset, 4);
        }
        region.stringPool = static_cast<uint32_t>(data.size());
        data.insert(data.end(), m_strings.begin(), m_strings.end());
        return region;
    }

    std::vector<uint8_t> m_objectDescs;
    std::vector<uint8_t> m_attribDescs;
    std::vector<uint8_t> m_strings;
    std::vector<Node> m_nodes;
    std::map<std::string, uint32_t> m_textOffsets;
    std::map<std::string, int16_t> m_objectIndexes;
};

}  // namespace

std::vector<uint8_t> makeBinaryTree(const std::string& json, bool compressed)
{
    rapidjson::Document document;
    // Without recursion, so that tests can encode trees nested deeper than
    // any stack holds.
    document.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (document.HasParseError()) {
        throw std::runtime_error("a binary tree's JSON does not parse");
    }
    const DataRegion region = Encoder().encode(document);
    const std::vector<uint8_t>& data = region.bytes;
    // The false argument gives a zlib stream rather than a gzip one.
    const std::vector<uint8_t> body = compressed ? deflateBytes(data, false) : data;
    std::vector<uint8_t> file;
    file.reserve(kHeaderSize + body.size());
    appendText(file, "Brimvale binary tree", 32);
    appendText(file, "1.0", 32);
    // The header always gives the size of the uncompressed data region. The next field holds the
    // compressed size, or 0 when the data is stored as is, followed by a zero field and the three
    // pool offsets, each counted from the start of the data region.
    appendLittleEndian(file, static_cast<uint32_t>(data.size()), 4);
    appendLittleEndian(file, compressed ? static_cast<uint32_t>(body.size()) : 0, 4);
    appendLittleEndian(file, 0, 4);
    appendLittleEndian(file, region.attribPool, 4);
    appendLittleEndian(file, region.nodePool, 4);
    appendLittleEndian(file, region.stringPool, 4);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

}  // namespace resources
