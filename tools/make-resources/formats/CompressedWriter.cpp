/*
 * Three zlib-based writers, each throwing std::runtime_error when zlib fails. makeGXZ builds a GXZ
 * file in memory: a 16-byte big-endian header followed by a zlib stream of the content.
 * deflateBytes compresses a buffer in a single call, with either zlib or gzip framing. writeGzip
 * compresses straight into a gzip file at the path Output prepares.
 */
#include "formats/CompressedWriter.h"

#include <zlib.h>

#include <stdexcept>

namespace resources {

namespace {

// Highest byte first: 0x0102 written in 2 bytes gives 01 02.
void appendBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

}  // namespace

std::vector<uint8_t> makeGXZ(const std::vector<uint8_t>& content, uint16_t version)
{
    // compressBound gives the worst-case compressed size, so compress2 always has room; the buffer
    // is then cut down to the length actually used.
    uLongf compressedLength = compressBound(content.size());
    std::vector<uint8_t> stream(compressedLength);
    if (compress2(stream.data(), &compressedLength, content.data(), content.size(), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("cannot compress GXZ content");
    }
    stream.resize(compressedLength);
    // Header: the 4-byte magic, two zero bytes, the version, four zero bytes and the uncompressed
    // size, 16 bytes in all.
    std::vector<uint8_t> file{'G', 'X', 'Z', '!'};
    appendBigEndian(file, 0, 2);
    appendBigEndian(file, version, 2);
    appendBigEndian(file, 0, 4);
    appendBigEndian(file, static_cast<uint32_t>(content.size()), 4);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& content, bool gzipHeader)
{
    z_stream stream{};
    // 15 bits of window, plus 16 for a gzip header instead of a zlib one.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzipHeader ? 31 : 15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("cannot start compressing");
    }
    // With Z_FINISH in a single call, all of the output has to fit in this buffer; if it doesn't,
    // the result is not Z_STREAM_END and the function throws.
    std::vector<uint8_t> out(deflateBound(&stream, content.size()) + 32);
    stream.next_in = const_cast<Bytef*>(content.data());
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // The stream is ended before the result is checked, so zlib's state is freed whether or not
    // compression succeeded.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("cannot compress");
    }
    out.resize(stream.total_out);
    return out;
}

void writeGzip(const Output& out, const std::string& name, const std::vector<uint8_t>& content)
{
    std::string path = out.prepare(name);
    // Opens for writing in binary mode at compression level 9.
    gzFile file = gzopen(path.c_str(), "wb9");
    if (!file) {
        throw std::runtime_error("cannot write gzip " + path);
    }
    bool written =
        gzwrite(file, content.data(), static_cast<unsigned int>(content.size())) == static_cast<int>(content.size());
    // The file is closed even when the write fell short, and either failure throws.
    if (gzclose(file) != Z_OK || !written) {
        throw std::runtime_error("cannot write gzip " + path);
    }
}

}  // namespace resources
