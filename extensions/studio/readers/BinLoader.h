#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace gx::extension {

class BinLoader;

// The 88-byte header at the start of a binary tree file. Integers are
// little-endian, as on every host we build for.
struct BinFileHeader {
    char m_description[32];
    char m_version[32];
    uint32_t m_dataSize;
    uint32_t m_compressedSize;
    uint32_t m_reserved;
    uint32_t m_attribPoolOffset;
    uint32_t m_nodePoolOffset;
    uint32_t m_stringPoolOffset;
};

// One named, typed attribute of an object kind; the type is a letter from
// 'N' (null) to 'T' (number).
struct BinAttribDesc {
    int8_t m_type;
    uint8_t m_padding[3];
    uint32_t m_nameOffset;

    const char* GetName(const BinLoader* pLoader) const;
};

// What one kind of object holds: its name and where its attribute
// descriptors start.
struct BinObjectDesc {
    uint32_t m_reserved;
    uint32_t m_nameOffset;
    uint32_t m_attribOffset;

    const char* GetName(const BinLoader* pLoader) const;
    BinAttribDesc* GetAttributes(const BinLoader* pLoader) const;
};

// One node of the tree. Which of the two indexes are negative says what kind
// of node it is: a member of an object, an object, an array element with its
// own type code, or an array.
struct BinNode {
    int16_t m_objectIndex;
    int16_t m_attribIndex;
    // The number of children; an element keeps its type code here instead.
    uint8_t m_childNum;
    uint8_t m_padding[3];
    uint32_t m_valueOffset;
    // The first child, as a byte offset in the node pool; an element keeps
    // the string-pool offset of its name here instead.
    uint32_t m_childOffset;

    // 0 null, 1 false, 2 true, 3 object, 4 array, 5 string, 6 number.
    int GetType(const BinLoader* pLoader) const;
    const char* GetName(const BinLoader* pLoader) const;
    // A string stored as "null" reads, from the first call on, as the empty
    // text: the stored text is cut in place.
    const char* GetValue(const BinLoader* pLoader) const;
    // An element has no children: its count byte holds its type code.
    int GetChildNum() const;
    // Null when the node has no children.
    BinNode* GetChildArray(const BinLoader* pLoader) const;

private:
    bool isElement() const { return m_objectIndex < 0 && m_attribIndex >= 0; }
};

static_assert(sizeof(BinFileHeader) == 88, "the header is 88 bytes on disk");
static_assert(sizeof(BinObjectDesc) == 12, "an object descriptor is 12 bytes on disk");
static_assert(sizeof(BinAttribDesc) == 8, "an attribute descriptor is 8 bytes on disk");
static_assert(sizeof(BinNode) == 16, "a node is 16 bytes on disk");

// Frees what the inflater allocated.
struct FreeChars {
    void operator()(char* bytes) const { std::free(bytes); }
};

// Attaches a binary tree file held in memory and reads it in place. The
// caller's buffer must stay alive and writable while the loader and anything
// taken from it are in use; a compressed file is inflated into a block the
// loader owns.
class BinLoader {
public:
    BinLoader();
    ~BinLoader();
    BinLoader(const BinLoader&) = delete;
    BinLoader& operator=(const BinLoader&) = delete;

    // Attaches the file of length bytes. Once a file is attached, later calls
    // keep it and return true. A file that is cut short, whose inflation
    // fails, or whose offsets, indexes, child ranges or texts lead outside
    // its data (or back into the tree) is refused: false, and no root.
    bool ReadBinaryBuffer(char* pBuffer, size_t length);

    BinNode* GetRootBinNode() const { return m_pRootNode; }
    BinObjectDesc* GetBinObjectDescArray() const { return m_pObjectDescs; }
    const BinFileHeader* GetFileHeader() const { return m_pFileHeader; }
    char* GetStringPool() const;
    BinAttribDesc* GetAttribDescPool() const;
    char* GetNodePool() const;

private:
    const BinFileHeader* m_pFileHeader;
    BinNode* m_pRootNode;
    BinObjectDesc* m_pObjectDescs;
    char* m_pData;
    std::unique_ptr<char, FreeChars> m_pInflatedData;
};

}  // namespace gx::extension
