/*
 * Builds compressed test inputs with zlib. deflateWith compresses a buffer in one call, and
 * deflatedZeros streams a given number of zero bytes in 1 MiB pieces, so a huge length needs no
 * huge input buffer. base64Of turns bytes into base64 text, and gxz puts a 16-byte header in front
 * of a compressed stream.
 */
#include "tests/harness/GXCompressedFiles.h"

#include <zlib.h>

#include <algorithm>

namespace gx::test {

std::vector<unsigned char> deflateWith(const std::vector<unsigned char>& content, int windowBits, int level)
{
    z_stream stream{};
    // windowBits follows zlib's rule for framing: 8 to 15 gives zlib framing, negative values give
    // raw deflate, and adding 16 gives gzip.
    deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound plus 32 spare bytes lets the single Z_FINISH call write the whole stream.
    std::vector<unsigned char> out(deflateBound(&stream, content.size()) + 32);
    stream.next_in = const_cast<Bytef*>(content.data());
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // The buffer is cut down to the bytes actually written.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::vector<unsigned char> deflatedZeros(size_t length, int windowBits)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    const std::vector<unsigned char> zeros(1024 * 1024, 0);
    std::vector<unsigned char> out;
    std::vector<unsigned char> chunk(64 * 1024);
    // Each pass feeds up to 1 MiB of zeros; for 3 MiB there are three passes, and only the last
    // uses Z_FINISH. A length of 0 makes one pass that feeds nothing.
    for (size_t left = length;;) {
        const size_t take = std::min(left, zeros.size());
        left -= take;
        stream.next_in = const_cast<Bytef*>(zeros.data());
        stream.avail_in = static_cast<uInt>(take);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = chunk.data();
            stream.avail_out = static_cast<uInt>(chunk.size());
            deflate(&stream, flush);
            out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
        } while (stream.avail_out == 0);
        if (left == 0) {
            break;
        }
    }
    deflateEnd(&stream);
    return out;
}

std::string base64Of(const std::vector<unsigned char>& bytes)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Each started group of 3 bytes gives 4 characters; for example, 5 bytes give (5 + 2) / 3 * 4
    // = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned int b0 = bytes[i];
        const unsigned int b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const unsigned int b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const unsigned int group = b0 << 16 | b1 << 8 | b2;
        text += kDigits[group >> 18 & 63];
        text += kDigits[group >> 12 & 63];
        // With 1 byte in the last group the final two characters are '=', and with 2 bytes only
        // the last one is.
        text += i + 1 < bytes.size() ? kDigits[group >> 6 & 63] : '=';
        text += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
    }
    return text;
}

std::vector<unsigned char> gxz(const char* signature, unsigned int type, unsigned int version, unsigned int length,
                               const std::vector<unsigned char>& stream)
{
    // The header is 4 signature bytes, type and version as big-endian 16-bit values, four zero
    // bytes and the length as a big-endian 32-bit value: 16 bytes in all, with the stream right
    // after.
    std::vector<unsigned char> file(signature, signature + 4);
    file.insert(file.end(), {static_cast<unsigned char>(type >> 8), static_cast<unsigned char>(type),
                             static_cast<unsigned char>(version >> 8), static_cast<unsigned char>(version), 0, 0, 0, 0,
                             static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
                             static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)});
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

}  // namespace gx::test
