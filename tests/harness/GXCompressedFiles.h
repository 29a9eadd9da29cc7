#pragma once

#include <vector>

namespace gx::test {

// Compresses with zlib at the level given: windowBits 15 writes a zlib
// stream, 31 a gzip one.
std::vector<unsigned char> deflateWith(const std::vector<unsigned char>& content, int windowBits, int level = 9);

// A GXZ file: its 16-byte header with these fields, then the stream.
std::vector<unsigned char> gxz(const char* signature, unsigned int type, unsigned int version, unsigned int length,
                               const std::vector<unsigned char>& stream);

}  // namespace gx::test
