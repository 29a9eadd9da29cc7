/*
 * Hashes a class's type name into its 32-bit identifier.
 */
#include "engine/platform/GXTypeInfo.h"

namespace gx {

uint32_t gxHashTypeName(const char* pszTypeName)
{
    uint32_t hash = 0;
    for (const char* p = pszTypeName; *p; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        // Upper-casing makes names that differ only in letter case hash alike.
        const uint32_t upper = (byte >= 'a' && byte <= 'z') ? byte - ('a' - 'A') : byte;
        hash = (hash * 16777619u) ^ upper;
    }
    return hash;
}

}  // namespace gx
