#include "tests/harness/GXCompressedFiles.h"

#include <zlib.h>

namespace gx::test {

std::vector<unsigned char> deflateWith(const std::vector<unsigned char>& content, int windowBits, int level)
{
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> out(deflateBound(&stream, content.size()) + 32);
    stream.next_in = const_cast<Bytef*>(content.data());
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::vector<unsigned char> gxz(const char* signature, unsigned int type, unsigned int version, unsigned int length,
                               const std::vector<unsigned char>& stream)
{
    std::vector<unsigned char> file(signature, signature + 4);
    file.insert(file.end(), {static_cast<unsigned char>(type >> 8), static_cast<unsigned char>(type),
                             static_cast<unsigned char>(version >> 8), static_cast<unsigned char>(version), 0, 0, 0, 0,
                             static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
                             static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)});
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

}  // namespace gx::test
