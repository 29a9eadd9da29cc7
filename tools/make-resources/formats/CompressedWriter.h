#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/Output.h"

namespace resources {

// A plain GXZ file: "GXZ!", compression type 0 (zlib) and the given version
// as big-endian 16-bit words, a reserved word, the content's length as a
// big-endian 32-bit word, then the zlib stream.
std::vector<uint8_t> makeGXZ(const std::vector<uint8_t>& content, uint16_t version);

// The content as a zlib stream, or with a gzip header (no name, no time stamp).
std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& content, bool gzipHeader);

// A gzip file of the content, with no name and no time stamp in its header.
void writeGzip(const Output& out, const std::string& name, const std::vector<uint8_t>& content);

}  // namespace resources
