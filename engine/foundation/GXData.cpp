/*
 * Keeps its own heap copy of a byte block and frees it when the object dies.
 */
#include "engine/foundation/GXData.h"

#include <cstring>

namespace gx::extension {

// The buffer is allocated even for size 0, so delete[] in the destructor always has a matching
// new[]. Skipping the copy for size 0 lets a null pBytes through.
GXData::GXData(const unsigned char* pBytes, unsigned long nSize) : m_pBytes(new unsigned char[nSize]), m_uSize(nSize)
{
    if (nSize > 0) {
        std::memcpy(m_pBytes, pBytes, nSize);
    }
}

GXData::~GXData()
{
    delete[] m_pBytes;
}

}  // namespace gx::extension
