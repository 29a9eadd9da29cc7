/*
 * Reads a binary tree file in place: a fixed header, then a data region, stored plain or deflated,
 * that holds object descriptors at its start and attribute, node and string pools at offsets the
 * header gives. ReadBinaryBuffer checks the header against the buffer length, inflates when the
 * data is compressed, and runs TreeCheck over every reachable node before keeping any pointer. The
 * node and descriptor accessors then read through the loader's pools with no bounds checks of
 * their own. The header always stays in the caller's buffer, and uncompressed data does too, so
 * that buffer must outlive the loader.
 */
#include "extensions/studio/readers/BinLoader.h"

#include <cstring>
#include <vector>

#include "engine/platform/GXCommon.h"
#include "engine/support/zip_support/ZipUtils.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "binary tree files are read in place as little-endian");

namespace gx::extension {

namespace {

constexpr size_t kHeaderSize = sizeof(BinFileHeader);
// Deflate cannot do better than 1032 to 1 (a 258-byte match costs at least
// two bits), so a header that promises more than that from its compressed
// bytes is lying, and is refused before anything is allocated for it.
constexpr uint64_t kMaxInflateRatio = 1032;
// The inflater's lengths are ints.
constexpr uint64_t kMaxDataSize = 0x7fffffff;
// A starting buffer size handed to the inflater, which grows its buffer from here toward the
// claimed size.
constexpr unsigned int kInflateHint = 256 * 1024;

// Checks, before anything is read through them, that every record and text
// the tree can lead to lies inside the data region, and that the nodes form
// a tree: a node reached twice would make a walk loop or repeat without end.
class TreeCheck {
public:
    // One reached flag per 4-byte slot covers every place an aligned node can start: a 10-byte
    // region gets 10/4+1 = 3 flags.
    TreeCheck(const BinFileHeader& header, const char* pData, uint64_t dataSize)
        : m_header(header), m_pData(pData), m_dataSize(dataSize), m_reached(dataSize / 4 + 1, false)
    {
        // Any text that starts at or before the last NUL ends inside the data.
        for (uint64_t i = dataSize; i > 0; --i) {
            if (pData[i - 1] == '\0') {
                m_lastNul = i - 1;
                m_hasNul = true;
                break;
            }
        }
    }

    bool check()
    {
        // The attribute and node pools hold aligned records and must be 4-aligned; the string pool
        // needs no alignment, and an offset equal to the data size is allowed as an empty pool.
        if (m_header.m_attribPoolOffset % 4 || m_header.m_nodePoolOffset % 4 ||
            m_header.m_attribPoolOffset > m_dataSize || m_header.m_nodePoolOffset > m_dataSize ||
            m_header.m_stringPoolOffset > m_dataSize) {
            return false;
        }
        // An explicit stack walks the tree depth first, so a deep tree cannot exhaust the call
        // stack.
        std::vector<uint64_t> pending{m_header.m_nodePoolOffset};
        while (!pending.empty()) {
            const uint64_t at = pending.back();
            pending.pop_back();
            // A node that does not fit, or whose slot was reached before, fails the whole check.
            if (!holds(at, sizeof(BinNode)) || m_reached[at / 4]) {
                return false;
            }
            m_reached[at / 4] = true;
            BinNode node;
            std::memcpy(&node, m_pData + at, sizeof(node));
            if (!checkNode(node)) {
                return false;
            }
            // GetChildNum gives zero for an element, whose child offset names text, so such an
            // offset is never followed as nodes.
            if (node.GetChildNum() > 0) {
                // Children sit consecutively from the node pool offset plus the child offset, the
                // same place GetChildArray reads.
                const uint64_t first = uint64_t(m_header.m_nodePoolOffset) + node.m_childOffset;
                // The whole child array must fit, and the multiplication is done in 64 bits so a
                // large count cannot wrap.
                if (!holds(first, uint64_t(node.m_childNum) * sizeof(BinNode))) {
                    return false;
                }
                // Pushing the last child first pops the children in file order.
                for (int i = node.m_childNum - 1; i >= 0; --i) {
                    pending.push_back(first + uint64_t(i) * sizeof(BinNode));
                }
            }
        }
        return true;
    }

private:
    // A 4-aligned record of size bytes at offset at lies inside the data.
    bool holds(uint64_t at, uint64_t size) const { return at % 4 == 0 && at + size <= m_dataSize; }

    bool text(uint64_t at) const { return m_hasNul && at <= m_lastNul; }
    // The 32-bit offset is added in 64 bits, so a large offset cannot wrap back into the data.
    bool poolText(uint32_t offset) const { return text(uint64_t(m_header.m_stringPoolOffset) + offset); }

    bool checkNode(const BinNode& node) const
    {
        // Every node's value offset must be text, since GetType and GetValue read it for any node.
        if (!poolText(node.m_valueOffset)) {
            return false;
        }
        if (node.m_objectIndex < 0) {
            // An element is named by the text at its child offset.
            return node.m_attribIndex < 0 || poolText(node.m_childOffset);
        }
        // Descriptors are indexed from the start of the data, the same base m_pObjectDescs gets.
        const uint64_t descAt = uint64_t(node.m_objectIndex) * sizeof(BinObjectDesc);
        if (!holds(descAt, sizeof(BinObjectDesc))) {
            return false;
        }
        BinObjectDesc desc;
        std::memcpy(&desc, m_pData + descAt, sizeof(desc));
        if (!poolText(desc.m_nameOffset)) {
            return false;
        }
        if (node.m_attribIndex < 0) {
            return true;
        }
        // The attribute record sits at the descriptor's byte offset into the attribute pool plus
        // the index times the record size, as GetAttributes and GetType read it.
        const uint64_t attribAt = uint64_t(m_header.m_attribPoolOffset) + desc.m_attribOffset +
                                  uint64_t(node.m_attribIndex) * sizeof(BinAttribDesc);
        if (!holds(attribAt, sizeof(BinAttribDesc))) {
            return false;
        }
        BinAttribDesc attrib;
        std::memcpy(&attrib, m_pData + attribAt, sizeof(attrib));
        // The attribute's type character lies inside this record, so GetType can read it once the
        // record fits.
        return poolText(attrib.m_nameOffset);
    }

    const BinFileHeader& m_header;
    const char* m_pData;
    uint64_t m_dataSize;
    std::vector<bool> m_reached;
    uint64_t m_lastNul = 0;
    bool m_hasNul = false;
};

}  // namespace

const char* BinAttribDesc::GetName(const BinLoader* pLoader) const
{
    // The offset is not checked here; TreeCheck has already checked it for every reachable node.
    return pLoader->GetStringPool() + m_nameOffset;
}

const char* BinObjectDesc::GetName(const BinLoader* pLoader) const
{
    return pLoader->GetStringPool() + m_nameOffset;
}

BinAttribDesc* BinObjectDesc::GetAttributes(const BinLoader* pLoader) const
{
    // The attribute offset counts bytes, so it is added to a char pointer before the cast.
    return reinterpret_cast<BinAttribDesc*>(reinterpret_cast<char*>(pLoader->GetAttribDescPool()) + m_attribOffset);
}

int BinNode::GetType(const BinLoader* pLoader) const
{
    int type;
    if (m_objectIndex >= 0 && m_attribIndex >= 0) {
        const BinObjectDesc& desc = pLoader->GetBinObjectDescArray()[m_objectIndex];
        type = desc.GetAttributes(pLoader)[m_attribIndex].m_type - 'N';
    } else if (m_objectIndex >= 0) {
        type = 3;
    } else if (m_attribIndex >= 0) {
        type = m_childNum;
    } else {
        type = 4;
    }
    if (type == 1 || type == 2) {
        // Types 1 and 2 are chosen again by the value's first character alone: "0" and "05" give
        // 1, "1" gives 2.
        type = pLoader->GetStringPool()[m_valueOffset] == '0' ? 1 : 2;
    }
    return type;
}

const char* BinNode::GetName(const BinLoader* pLoader) const
{
    if (m_objectIndex >= 0) {
        const BinObjectDesc& desc = pLoader->GetBinObjectDescArray()[m_objectIndex];
        if (m_attribIndex >= 0) {
            return desc.GetAttributes(pLoader)[m_attribIndex].GetName(pLoader);
        }
        const char* pszValue = pLoader->GetStringPool() + m_valueOffset;
        // An empty value text falls back to the descriptor's name.
        return *pszValue ? pszValue : desc.GetName(pLoader);
    }
    if (m_attribIndex >= 0) {
        // A node with only an attribute index is named by the text at its child offset.
        return pLoader->GetStringPool() + m_childOffset;
    }
    return pLoader->GetStringPool() + m_valueOffset;
}

const char* BinNode::GetValue(const BinLoader* pLoader) const
{
    char* pszValue = pLoader->GetStringPool() + m_valueOffset;
    if (GetType(pLoader) == 5 && std::strcmp(pszValue, "null") == 0) {
        // The text is changed in place, inside the inflated copy or the caller's buffer, so every
        // later read of this value also sees empty text.
        pszValue[0] = '\0';
    }
    return pszValue;
}

int BinNode::GetChildNum() const
{
    // Elements report no children, whatever their child count field holds.
    return isElement() ? 0 : m_childNum;
}

BinNode* BinNode::GetChildArray(const BinLoader* pLoader) const
{
    if (GetChildNum() == 0) {
        return nullptr;
    }
    // The offset is relative to the node pool, matching the range TreeCheck verified.
    return reinterpret_cast<BinNode*>(pLoader->GetNodePool() + m_childOffset);
}

BinLoader::BinLoader() : m_pFileHeader(nullptr), m_pRootNode(nullptr), m_pObjectDescs(nullptr), m_pData(nullptr) {}

BinLoader::~BinLoader() = default;

bool BinLoader::ReadBinaryBuffer(char* pBuffer, size_t length)
{
    if (m_pData) {
        // A loader reads only once: a later call keeps the first data and ignores the new buffer.
        return true;
    }
    if (!pBuffer || length < kHeaderSize) {
        gxLog("BinLoader: a binary tree file needs its %zu-byte header", kHeaderSize);
        return false;
    }
    // Records are read in place, so the buffer must be aligned as they are;
    // every allocated buffer is.
    if (reinterpret_cast<uintptr_t>(pBuffer) % alignof(BinNode) != 0) {
        gxLog("BinLoader: the buffer is not aligned for reading in place");
        return false;
    }
    const BinFileHeader* pHeader = reinterpret_cast<const BinFileHeader*>(pBuffer);
    const uint64_t dataSize = pHeader->m_dataSize;
    // Cannot underflow, since the length was checked to hold the header.
    const uint64_t stored = length - kHeaderSize;
    char* pData = pBuffer + kHeaderSize;
    std::unique_ptr<char, FreeChars> pInflated;
    if (pHeader->m_compressedSize == 0) {
        // Plain data is the first dataSize bytes after the header; any bytes after it are ignored.
        if (dataSize > stored) {
            gxLog("BinLoader: the file is cut short of its data");
            return false;
        }
    } else {
        if (pHeader->m_compressedSize > stored) {
            gxLog("BinLoader: the file is cut short of its compressed data");
            return false;
        }
        // With 100 compressed bytes the header may promise at most 103200 bytes of data.
        if (dataSize > pHeader->m_compressedSize * kMaxInflateRatio) {
            gxLog("BinLoader: the header promises more data than its compressed bytes can hold");
            return false;
        }
        // Both sizes must fit in an int before they are cast for the inflater below.
        if (dataSize > kMaxDataSize || pHeader->m_compressedSize > kMaxDataSize) {
            gxLog("BinLoader: the header promises more data than a tree file may hold");
            return false;
        }
        // The header's size is only a claim: memory grows as inflated bytes
        // arrive, and never past the claim.
        unsigned char* inflated = nullptr;
        const int inflatedSize = ZipUtils::gxInflateMemoryWithLimit(
            reinterpret_cast<const unsigned char*>(pData), static_cast<unsigned int>(pHeader->m_compressedSize),
            &inflated, kInflateHint, static_cast<unsigned int>(dataSize), "the binary tree file's data");
        // Ownership is taken before the size check, so a short inflation is freed on the way out.
        pInflated.reset(reinterpret_cast<char*>(inflated));
        // The inflated size must match the claim exactly, since the pool offsets were written for
        // that size.
        if (!pInflated || static_cast<uint64_t>(inflatedSize) != dataSize) {
            gxLog("BinLoader: the compressed data does not inflate to its size");
            return false;
        }
        pData = pInflated.get();
    }
    // Nothing is stored before this check passes, so a failed read leaves the loader empty and a
    // later call may try another buffer.
    if (!TreeCheck(*pHeader, pData, dataSize).check()) {
        gxLog("BinLoader: the tree leads outside its data");
        return false;
    }
    m_pFileHeader = pHeader;
    m_pData = pData;
    // The loader now owns the inflated copy, which keeps every pool pointer into it valid for the
    // loader's life.
    m_pInflatedData = std::move(pInflated);
    // Object descriptors start at offset 0 of the data.
    m_pObjectDescs = reinterpret_cast<BinObjectDesc*>(m_pData);
    m_pRootNode = reinterpret_cast<BinNode*>(m_pData + pHeader->m_nodePoolOffset);
    return true;
}

char* BinLoader::GetStringPool() const
{
    // Null until a read succeeds, since m_pData is set only on success.
    return m_pData ? m_pData + m_pFileHeader->m_stringPoolOffset : nullptr;
}

BinAttribDesc* BinLoader::GetAttribDescPool() const
{
    return m_pData ? reinterpret_cast<BinAttribDesc*>(m_pData + m_pFileHeader->m_attribPoolOffset) : nullptr;
}

char* BinLoader::GetNodePool() const
{
    return m_pData ? m_pData + m_pFileHeader->m_nodePoolOffset : nullptr;
}

}  // namespace gx::extension
