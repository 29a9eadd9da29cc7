/*
 * Hashes type names by folding each byte into a running value.
 */
#include "audio/TypeInfo.h"

namespace gxaudio {

unsigned int TypeInfo::hashTypeName(const char* pszName)
{
    unsigned int hash = 0;
    for (const char* p = pszName; *p; ++p) {
        auto c = static_cast<unsigned char>(*p);
        if (c >= 'a' && c <= 'z') {
            // Lower-case letters fold to upper case, so "ab" and "AB" hash alike.
            c = static_cast<unsigned char>(c - 'a' + 'A');
        }
        hash = (hash * 16777619u) ^ c;
    }
    return hash;
}

}  // namespace gxaudio
