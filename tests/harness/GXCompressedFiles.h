#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace gx::test {

// Compresses with zlib at the level given: windowBits 15 writes a zlib
// stream, 31 a gzip one.
std::vector<unsigned char> deflateWith(const std::vector<unsigned char>& content, int windowBits, int level = 9);

// A stream of `length` zero bytes, compressed as deflateWith does: a few
// hundred kilobytes that inflate to as much as a test needs, made without
// holding the zeros.
std::vector<unsigned char> deflatedZeros(size_t length, int windowBits);

// The bytes in base64, without line breaks.
std::string base64Of(const std::vector<unsigned char>& bytes);

// A GXZ file: its 16-byte header with these fields, then the stream.
std::vector<unsigned char> gxz(const char* signature, unsigned int type, unsigned int version, unsigned int length,
                               const std::vector<unsigned char>& stream);

}  // namespace gx::test
