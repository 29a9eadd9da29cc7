/*
 * Checks the inflate helpers on zlib and gzip streams in memory, gzip files and GXZ files and
 * buffers. Each failure case must return 0 or -1, leave the output pointer null and log its own
 * message, which GXLogCapture collects for the scope of one case. Streams are made by deflating
 * pattern() and GXZ files by gxz(signature, compression type, version, length, stream); outputs
 * are freed through Freed.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/support/zip_support/ZipUtils.h"
#include "tests/harness/GXCompressedFiles.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTempDir.h"

using namespace gx;

namespace {

using Bytes = std::vector<unsigned char>;
using test::deflateWith;
using test::gxz;
using test::readResource;

// Bytes cycle every 256 positions and shift by one every 4096, so the content compresses yet is
// not uniform.
Bytes pattern(size_t length)
{
    Bytes content(length);
    for (size_t i = 0; i < length; ++i) {
        content[i] = static_cast<unsigned char>(i * 31 + i / 4096);
    }
    return content;
}

// Frees the inflated buffer with std::free when the holder leaves scope, even after a failed
// assertion.
struct Freed {
    unsigned char* data = nullptr;
    ~Freed() { std::free(data); }
};

TEST(ZipUtilsTest, InflatesZlibAndGzipStreamsGrowingPastTheHint)
{
    Bytes content = pattern(600 * 1024);
    // Following zlib, 15 window bits make a zlib stream and 31 (15 + 16) a gzip stream; both must
    // inflate through one call.
    for (int windowBits : {15, 31}) {
        Bytes stream = deflateWith(content, windowBits);
        Freed out;
        int length = ZipUtils::gxInflateMemory(stream.data(), static_cast<unsigned int>(stream.size()), &out.data);
        ASSERT_EQ(length, static_cast<int>(content.size())) << windowBits;
        EXPECT_EQ(std::memcmp(out.data, content.data(), content.size()), 0);
    }
}

TEST(ZipUtilsTest, BrokenStreamsFailWithTheirMessage)
{
    Bytes content = pattern(4096);
    Bytes stream = deflateWith(content, 15);
    // Half of a valid stream, so decoding ends before the stream does.
    Bytes truncated(stream.begin(), stream.begin() + static_cast<long>(stream.size() / 2));
    Bytes corrupt = stream;
    // A zero first byte is not a valid zlib header.
    corrupt[0] = 0x00;
    // A valid stream that inflates to zero bytes, which also counts as a failure.
    Bytes empty = deflateWith(Bytes(), 15);
    struct Case {
        const char* what;
        Bytes input;
        unsigned int hint;
        const char* message;
    };
    const Case cases[] = {
        {"truncated", truncated, 256 * 1024, "gx: ZipUtils: Unknown error while decompressing map data!"},
        {"truncated with a small hint", truncated, 16, "gx: ZipUtils: Unknown error while decompressing map data!"},
        {"bad header", corrupt, 256 * 1024, "gx: ZipUtils: Incorrect zlib compressed data!"},
        {"no output", empty, 256 * 1024, "gx: ZipUtils: Unknown error while decompressing map data!"},
    };
    for (const Case& c : cases) {
        test::GXLogCapture log;
        // Any non-null value would do; it shows that a failure writes null back.
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        EXPECT_EQ(
            ZipUtils::gxInflateMemoryWithHint(c.input.data(), static_cast<unsigned int>(c.input.size()), &out, c.hint),
            0)
            << c.what;
        EXPECT_EQ(out, nullptr) << c.what;
        EXPECT_TRUE(log.contains(c.message)) << c.what;
    }
}

TEST(ZipUtilsTest, ReadsALargeGzipFileWhole)
{
    Freed out;
    // 1200 KiB, read whole from a gzip file in the bundle.
    int length = ZipUtils::gxInflateGZipFile(test::resourcePath("data/large_1200k.bin.gz").c_str(), &out.data);
    Bytes expected = pattern(1200 * 1024);
    ASSERT_EQ(length, static_cast<int>(expected.size()));
    EXPECT_EQ(std::memcmp(out.data, expected.data(), expected.size()), 0);
}

TEST(ZipUtilsTest, MissingOrTruncatedFilesFail)
{
    test::GXTempDir dir;
    Bytes gzip = deflateWith(pattern(100000), 31);
    std::string truncated =
        dir.write("cut.gz", std::string(gzip.begin(), gzip.begin() + static_cast<long>(gzip.size() / 2)));
    std::string emptyGXZ = dir.write("empty.gxz", "");
    struct Case {
        std::string path;
        int (*read)(const char*, unsigned char**);
        const char* message;
    };
    // File readers report failure as -1 rather than the 0 of the memory inflaters, and the open
    // error names the path.
    const Case cases[] = {
        {"/nonexistent/file.gz", ZipUtils::gxInflateGZipFile,
         "gx: ZipUtils: error open gzip file: /nonexistent/file.gz"},
        {truncated, ZipUtils::gxInflateGZipFile, "gx: ZipUtils: error in gzread"},
        {"/nonexistent/file.gxz", ZipUtils::gxInflateGXZFile, "gx: Error loading GXZ compressed file"},
        {emptyGXZ, ZipUtils::gxInflateGXZFile, "gx: Error loading GXZ compressed file"},
    };
    for (const Case& c : cases) {
        test::GXLogCapture log;
        unsigned char* out = nullptr;
        EXPECT_EQ(c.read(c.path.c_str(), &out), -1) << c.path;
        EXPECT_EQ(out, nullptr) << c.path;
        EXPECT_TRUE(log.contains(c.message)) << c.path;
    }
}

TEST(ZipUtilsTest, InflatesAGeneratedGXZFile)
{
    // The GXZ file must inflate to exactly the bytes of the uncompressed PVR, from memory and from
    // its path.
    Bytes file = readResource("textures/quadrants.pvr.gxz");
    Bytes pvr = readResource("textures/quadrants_v2.pvr");
    Freed fromMemory;
    ASSERT_EQ(ZipUtils::gxInflateGXZData(file.data(), file.size(), &fromMemory.data), static_cast<int>(pvr.size()));
    EXPECT_EQ(std::memcmp(fromMemory.data, pvr.data(), pvr.size()), 0);
    Freed fromFile;
    ASSERT_EQ(ZipUtils::gxInflateGXZFile(test::resourcePath("textures/quadrants.pvr.gxz").c_str(), &fromFile.data),
              static_cast<int>(pvr.size()));
    EXPECT_EQ(std::memcmp(fromFile.data, pvr.data(), pvr.size()), 0);
}

TEST(ZipUtilsTest, GXZHeadersOfAnotherKindOrVersionAreRefusedWithTheirMessage)
{
    Bytes content = pattern(1000);
    Bytes stream = deflateWith(content, 15);
    Bytes truncated(stream.begin(), stream.end() - 10);
    {
        Freed out;
        // The size passed counts a 16-byte header before the stream; with signature GXZ!, type 0,
        // version 1 and the true length, it inflates to 1000 bytes.
        EXPECT_EQ(ZipUtils::gxInflateGXZData(gxz("GXZ!", 0, 1, 1000, stream).data(), 16 + stream.size(), &out.data),
                  1000);
    }
    struct Case {
        const char* what;
        Bytes file;
        const char* message;
    };
    // The length in the header must match the inflated size exactly: 1001 and 999 fail just as a
    // cut stream and an impossible length do.
    const Case cases[] = {
        {"compression type 1", gxz("GXZ!", 1, 1, 1000, stream), "gx: GXZ Unsupported compression method"},
        {"version 3", gxz("GXZ!", 0, 3, 1000, stream), "gx: Unsupported GXZ header format"},
        {"protected, version 1", gxz("GXZp", 0, 1, 1000, stream), "gx: Unsupported GXZ header format"},
        {"protected", gxz("GXZp", 0, 0, 1000, stream), "GXZ file is protected"},
        {"other signature", gxz("GXZ?", 0, 0, 1000, stream), "gx: Invalid GXZ file"},
        {"header only, cut short", Bytes{'G', 'X', 'Z', '!', 0, 0}, "gx: Invalid GXZ file"},
        {"inflates to less than its header", gxz("GXZ!", 0, 1, 1001, stream), "gx: GXZ: Failed to uncompress data"},
        {"inflates to more than its header", gxz("GXZ!", 0, 1, 999, stream), "gx: GXZ: Failed to uncompress data"},
        {"truncated stream", gxz("GXZ!", 0, 1, 1000, truncated), "gx: GXZ: Failed to uncompress data"},
        {"length beyond what the stream can hold", gxz("GXZ!", 0, 1, 0xFFFFFFF0u, stream),
         "gx: GXZ: Failed to uncompress data"},
    };
    for (const Case& c : cases) {
        test::GXLogCapture log;
        unsigned char* out = nullptr;
        EXPECT_EQ(ZipUtils::gxInflateGXZData(c.file.data(), c.file.size(), &out), -1) << c.what;
        EXPECT_EQ(out, nullptr) << c.what;
        EXPECT_TRUE(log.contains(c.message)) << c.what;
    }
}

}  // namespace
