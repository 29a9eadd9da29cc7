#include "engine/support/zip_support/ZipUtils.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/platform/GXCommon.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/GXPlatformMacros.h"

namespace gx {

namespace {

constexpr unsigned int kInflateHint = 256 * 1024;
constexpr unsigned int kGZipChunk = 512 * 1024;
constexpr unsigned long kGXZHeaderLength = 16;
// Deflate never expands its input by more than this factor when inflated:
// a header that promises more than that from its stream is lying.
constexpr unsigned long long kDeflateMaxRatio = 1032;

// Window bits 15 plus 32: zlib and gzip headers are both detected.
constexpr int kWindowBitsAutoDetect = 15 + 32;

struct FreeBytes {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
};

struct MallocBuffer {
    unsigned char* data = nullptr;
    ~MallocBuffer() { std::free(data); }
    unsigned char* release()
    {
        unsigned char* result = data;
        data = nullptr;
        return result;
    }
};

// zlib's codes are all small: this one says the stream holds more than its
// limit.
constexpr int kOverLimit = -1000;
constexpr unsigned int kMaxInflatedLength = 1u << 30;

// Inflates into blocks that grow only as output arrives, each as large as
// all before it, so a stream that lies about its size holds no more memory
// than it really inflates to, and never more than maxLength bytes; a stream
// with a byte beyond maxLength is refused. The blocks are joined at the end.
int inflateInto(const unsigned char* in, unsigned int inLength, MallocBuffer& buffer, unsigned int hint,
                unsigned int maxLength, unsigned int* outLength)
{
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = inLength;
    int err = inflateInit2(&stream, kWindowBitsAutoDetect);
    if (err != Z_OK) {
        return err;
    }
    std::vector<std::unique_ptr<unsigned char, FreeBytes>> blocks;
    std::vector<unsigned int> blockLengths;
    unsigned int total = 0;
    unsigned int nextSize = std::max(1u, std::min(hint, maxLength));
    for (;;) {
        if (stream.avail_out == 0) {
            if (total == maxLength) {
                // Full: one more byte of output means the stream is too long.
                unsigned char extra = 0;
                stream.next_out = &extra;
                stream.avail_out = 1;
                err = inflate(&stream, Z_NO_FLUSH);
                if (stream.avail_out == 0) {
                    inflateEnd(&stream);
                    return kOverLimit;
                }
                if (err == Z_STREAM_END) {
                    break;
                }
                inflateEnd(&stream);
                return err == Z_OK || err == Z_BUF_ERROR ? Z_BUF_ERROR : err;
            }
            const unsigned int size = std::min(nextSize, maxLength - total);
            blocks.emplace_back(static_cast<unsigned char*>(std::malloc(size)));
            if (!blocks.back()) {
                inflateEnd(&stream);
                return Z_MEM_ERROR;
            }
            blockLengths.push_back(0);
            stream.next_out = blocks.back().get();
            stream.avail_out = size;
            nextSize = total + size;
        }
        const unsigned int before = stream.avail_out;
        err = inflate(&stream, Z_NO_FLUSH);
        blockLengths.back() += before - stream.avail_out;
        total += before - stream.avail_out;
        if (err == Z_STREAM_END) {
            break;
        }
        if (err == Z_NEED_DICT) {
            err = Z_DATA_ERROR;
        }
        if (err == Z_DATA_ERROR || err == Z_MEM_ERROR) {
            inflateEnd(&stream);
            return err;
        }
        // Input exhausted before the end marker: the stream is truncated,
        // and more room would never help.
        if (stream.avail_out > 0 && (stream.avail_in == 0 || err == Z_BUF_ERROR)) {
            inflateEnd(&stream);
            return Z_BUF_ERROR;
        }
    }
    err = inflateEnd(&stream);
    if (blocks.size() == 1) {
        buffer.data = blocks.front().release();
    } else {
        buffer.data = static_cast<unsigned char*>(std::malloc(std::max(1u, total)));
        if (!buffer.data) {
            return Z_MEM_ERROR;
        }
        unsigned int at = 0;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            std::memcpy(buffer.data + at, blocks[i].get(), blockLengths[i]);
            at += blockLengths[i];
            blocks[i].reset();
        }
    }
    *outLength = total;
    return err;
}

// Inflates no more than the first capacity bytes of a zlib stream; the count
// inflated, which is less only when the stream holds less (or is broken).
unsigned long inflateHead(const unsigned char* in, unsigned long inLength, unsigned char* head, unsigned long capacity)
{
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = static_cast<uInt>(std::min<unsigned long>(inLength, UINT_MAX));
    stream.next_out = head;
    stream.avail_out = static_cast<uInt>(capacity);
    if (inflateInit(&stream) != Z_OK) {
        return 0;
    }
    while (stream.avail_out > 0 && inflate(&stream, Z_NO_FLUSH) == Z_OK) {
    }
    inflateEnd(&stream);
    return capacity - stream.avail_out;
}

unsigned int readBigEndian32(const unsigned char* p)
{
    return (static_cast<unsigned int>(p[0]) << 24) | (static_cast<unsigned int>(p[1]) << 16) |
           (static_cast<unsigned int>(p[2]) << 8) | static_cast<unsigned int>(p[3]);
}

unsigned int readBigEndian16(const unsigned char* p)
{
    return (static_cast<unsigned int>(p[0]) << 8) | static_cast<unsigned int>(p[1]);
}

}  // namespace

int ZipUtils::gxInflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out)
{
    return gxInflateMemoryWithHint(in, inLength, out, kInflateHint);
}

int ZipUtils::gxInflateMemoryWithHint(const unsigned char* in, unsigned int inLength, unsigned char** out,
                                      unsigned int outLengthHint)
{
    return gxInflateMemoryWithLimit(in, inLength, out, outLengthHint, kMaxInflatedLength, "the compressed data");
}

int ZipUtils::gxInflateMemoryWithLimit(const unsigned char* in, unsigned int inLength, unsigned char** out,
                                       unsigned int outLengthHint, unsigned int maxLength, const char* what)
{
    MallocBuffer buffer;
    unsigned int outLength = 0;
    maxLength = std::min(maxLength, static_cast<unsigned int>(INT_MAX));
    int err = inflateInto(in, inLength, buffer, outLengthHint, maxLength, &outLength);
    if (err == Z_OK && outLength > 0) {
        *out = buffer.release();
        return static_cast<int>(outLength);
    }
    switch (err) {
    case kOverLimit:
        gxLog("gx: ZipUtils: %s inflates to more than %u bytes: refused", what, maxLength);
        break;
    case Z_VERSION_ERROR:
        gxLog("gx: ZipUtils: Incompatible zlib version!");
        break;
    case Z_MEM_ERROR:
        gxLog("gx: ZipUtils: Out of memory while decompressing map data!");
        break;
    case Z_DATA_ERROR:
        gxLog("gx: ZipUtils: Incorrect zlib compressed data!");
        break;
    default:
        gxLog("gx: ZipUtils: Unknown error while decompressing map data!");
        break;
    }
    *out = nullptr;
    return 0;
}

int ZipUtils::gxInflateGZipFile(const char* pszPath, unsigned char** out)
{
    return gxInflateGZipFileWithLimit(pszPath, out, nullptr);
}

int ZipUtils::gxInflateGZipFileWithLimit(const char* pszPath, unsigned char** out, InflatedLengthLimit limit)
{
    GXAssert(out, "A place for the inflated buffer is needed");
    gzFile file = gzopen(pszPath, "rb");
    if (!file) {
        gxLog("gx: ZipUtils: error open gzip file: %s", pszPath);
        return -1;
    }

    MallocBuffer buffer;
    size_t bufferSize = kGZipChunk;
    buffer.data = static_cast<unsigned char*>(std::malloc(bufferSize));
    unsigned int request = kGZipChunk;
    size_t offset = 0;
    for (;;) {
        if (!buffer.data) {
            gxLog("gx: ZipUtils: out of memory");
            gzclose(file);
            return -1;
        }
        int read = gzread(file, buffer.data + offset, request);
        if (read < 0) {
            gxLog("gx: ZipUtils: error in gzread");
            gzclose(file);
            return -1;
        }
        offset += static_cast<size_t>(read);
        // The first read holds the head whenever the file has one.
        if (limit && offset > limit(buffer.data, std::min<unsigned long>(offset, kInflatedHeadLength))) {
            gxLog("gx: ZipUtils: %s inflates to more than its contents can need", pszPath);
            gzclose(file);
            return -1;
        }
        if (read == 0 || static_cast<unsigned int>(read) < request) {
            break;
        }
        if (request > static_cast<unsigned int>(INT_MAX) / 2 || offset > static_cast<size_t>(INT_MAX) - request * 2) {
            gxLog("gx: ZipUtils: out of memory");
            gzclose(file);
            return -1;
        }
        request *= 2;
        bufferSize += request;
        auto* grown = static_cast<unsigned char*>(std::realloc(buffer.data, bufferSize));
        if (!grown) {
            gxLog("gx: ZipUtils: out of memory");
            gzclose(file);
            return -1;
        }
        buffer.data = grown;
    }

    // A stream that ends before its end marker reads as a short final read:
    // zlib only says so in its error state.
    int err = Z_OK;
    gzerror(file, &err);
    if (err == Z_BUF_ERROR) {
        gxLog("gx: ZipUtils: error in gzread");
        gzclose(file);
        return -1;
    }
    if (gzclose(file) != Z_OK) {
        gxLog("gx: ZipUtils: gzclose failed");
    }
    *out = buffer.release();
    return static_cast<int>(offset);
}

int ZipUtils::gxInflateGXZFile(const char* pszPath, unsigned char** out)
{
    return gxInflateGXZFileWithLimit(pszPath, out, nullptr);
}

int ZipUtils::gxInflateGXZFileWithLimit(const char* pszPath, unsigned char** out, InflatedLengthLimit limit)
{
    GXAssert(out, "A place for the inflated buffer is needed");
    unsigned long length = 0;
    unsigned char* data = GXFileUtils::sharedFileUtils()->getFileData(pszPath, "rb", &length);
    int result = -1;
    if (!data || length == 0) {
        gxLog("gx: Error loading GXZ compressed file");
    } else {
        result = gxInflateGXZData(data, length, out, limit);
    }
    delete[] data;
    return result;
}

int ZipUtils::gxInflateGXZData(const unsigned char* data, unsigned long length, unsigned char** out,
                               InflatedLengthLimit limit)
{
    GXAssert(out, "A place for the inflated buffer is needed");
    *out = nullptr;
    if (!data || length < kGXZHeaderLength) {
        gxLog("gx: Invalid GXZ file");
        return -1;
    }
    unsigned int compressionType = readBigEndian16(data + 4);
    unsigned int version = readBigEndian16(data + 6);
    bool isProtected = std::memcmp(data, "GXZp", 4) == 0;
    if (!isProtected && std::memcmp(data, "GXZ!", 4) != 0) {
        gxLog("gx: Invalid GXZ file");
        return -1;
    }
    if (isProtected ? version != 0 : version > 2) {
        gxLog("gx: Unsupported GXZ header format");
        return -1;
    }
    if (compressionType != 0) {
        gxLog("gx: GXZ Unsupported compression method");
        return -1;
    }
    if (isProtected) {
        // No decryption key is built into the program, so a protected file
        // can never be read.
        gxLog("gx: Can't decrypt image file: GXZ file is protected and no decryption key is set");
        return -1;
    }

    unsigned long expected = readBigEndian32(data + 12);
    unsigned long streamLength = length - kGXZHeaderLength;
    if (expected == 0 || expected > static_cast<unsigned long>(INT_MAX) || expected > streamLength * kDeflateMaxRatio) {
        gxLog("gx: GXZ: Failed to uncompress data");
        return -1;
    }
    if (limit) {
        unsigned char head[kInflatedHeadLength];
        unsigned long headLength =
            inflateHead(data + kGXZHeaderLength, streamLength, head, std::min(expected, kInflatedHeadLength));
        if (expected > limit(head, headLength)) {
            gxLog("gx: GXZ: the header's length %lu is more than the contents can need", expected);
            return -1;
        }
    }
    MallocBuffer buffer;
    buffer.data = static_cast<unsigned char*>(std::malloc(expected));
    if (!buffer.data) {
        gxLog("gx: GXZ: Failed to allocate memory for texture");
        return -1;
    }
    uLongf inflated = expected;
    int err = uncompress(buffer.data, &inflated, data + kGXZHeaderLength, streamLength);
    // A stream that inflates to less than the header says would leave the
    // tail of the buffer unwritten; one that inflates to more fails in zlib.
    if (err != Z_OK || inflated != expected) {
        gxLog("gx: GXZ: Failed to uncompress data");
        return -1;
    }
    *out = buffer.release();
    return static_cast<int>(expected);
}

}  // namespace gx
