/*
 * Tests reading one zip entry into a new[] buffer through the shared file utils, with minizip
 * writing the archives. makeArchive builds a small archive, patchFirstEntry corrupts the first
 * entry's size fields, and readEntry turns a result into text or "<null>" and frees the buffer.
 * The tests check whole reads, that every failure gives nullptr with size 0, and that sizes beyond
 * what the archive or the caller's limit allows are refused with a log line before any large
 * allocation.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <minizip/zip.h>
#include <zlib.h>

#include "engine/platform/GXFileUtils.h"
#include "tests/harness/GXCompressedFiles.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXPeakAllocation.h"
#include "tests/harness/GXTempDir.h"

using namespace gx;

namespace {

// Writes an archive with one stored (uncompressed) entry and one deflated entry.
std::string makeArchive(const test::GXTempDir& dir)
{
    const std::string path = dir.file("pack.zip");
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    // Method 0 stores an entry uncompressed; the empty third entry covers a zero-byte read.
    const struct {
        const char* name;
        std::string contents;
        int method;
    } entries[] = {
        {"Stored.txt", "stored bytes", 0},
        {"dir/deflated.txt", std::string(1000, 'z'), Z_DEFLATED},
        {"empty.txt", "", 0},
    };
    for (const auto& e : entries) {
        zipOpenNewFileInZip(zip, e.name, nullptr, nullptr, 0, nullptr, 0, nullptr, e.method, Z_DEFAULT_COMPRESSION);
        zipWriteInFileInZip(zip, e.contents.data(), static_cast<unsigned>(e.contents.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    return path;
}

// Overwrites a 32-bit little-endian field at every header of the first entry:
// the local header and the central directory record.
void patchFirstEntry(const std::string& path, size_t localOffset, size_t centralOffset, uint32_t value)
{
    std::string bytes = test::readFile(path);
    // The first central directory signature marks the first entry's record; no entry's contents
    // hold those bytes.
    const size_t central = bytes.find("PK\x01\x02");
    // The archive must open with a local header, so the first entry's local header starts at
    // offset 0 and localOffset counts from the file start.
    ASSERT_EQ(bytes.compare(0, 4, "PK\x03\x04"), 0);
    ASSERT_NE(central, std::string::npos);
    for (size_t at : {localOffset, central + centralOffset}) {
        for (int i = 0; i < 4; ++i) {
            // Written low byte first: 40 becomes 28 00 00 00, and 0xFFFFFFF0 becomes F0 FF FF FF.
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    }
    test::GXTempDir::writeAt(path, bytes);
}

std::string readEntry(const std::string& zip, const char* entry, unsigned long* size)
{
    unsigned char* data = GXFileUtils::sharedFileUtils()->getFileDataFromZip(zip.c_str(), entry, size);
    if (!data) {
        // "<null>" tells a failure apart from the empty entry, which reads as "".
        return "<null>";
    }
    std::string text(reinterpret_cast<char*>(data), *size);
    delete[] data;
    return text;
}

class ZipTest : public ::testing::Test {
protected:
    void TearDown() override { GXFileUtils::purgeFileUtils(); }
    test::GXTempDir dir;
};

}  // namespace

TEST_F(ZipTest, ReadsWholeEntries)
{
    const std::string zip = makeArchive(dir);
    unsigned long size = 0;
    EXPECT_EQ(readEntry(zip, "Stored.txt", &size), "stored bytes");
    // Size is set to the uncompressed length, 12 for "stored bytes".
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(readEntry(zip, "dir/deflated.txt", &size), std::string(1000, 'z'));
    EXPECT_EQ(readEntry(zip, "empty.txt", &size), "");
    EXPECT_EQ(size, 0u);
}

TEST_F(ZipTest, FailuresGiveNullAndSizeZero)
{
    const std::string zip = makeArchive(dir);
    const std::string notZip = dir.write("plain.txt", "not an archive");
    const struct {
        const char* archive;
        const char* entry;
    } cases[] = {
        {zip.c_str(), "stored.txt"},  // names match case-sensitively
        {zip.c_str(), "absent"},     {zip.c_str(), nullptr},         {"", "Stored.txt"},
        {nullptr, "Stored.txt"},     {"/no/such.zip", "Stored.txt"}, {notZip.c_str(), "Stored.txt"},
    };
    for (const auto& c : cases) {
        // Size starts at 77 and must be reset to 0 for every failure, including null or empty
        // names and a file that is not a zip.
        unsigned long size = 77;
        EXPECT_EQ(GXFileUtils::sharedFileUtils()->getFileDataFromZip(c.archive, c.entry, &size), nullptr);
        EXPECT_EQ(size, 0u);
    }
}

// Sizes the archive cannot back are refused before anything is allocated;
// sizes it can, but that the entry does not hold, fail at the read.
TEST_F(ZipTest, EntriesWithWrongSizesAreFailures)
{
    // Local header: compressed size at 18, uncompressed at 22; central record: 20 and 24.
    const struct {
        const char* what;
        size_t local;
        size_t central;
        uint32_t value;
        const char* message;
    } corruptions[] = {
        {"entry claims more bytes than it has", 22, 24, 40, "cannot read Stored.txt"},
        {"entry holds no bytes at all", 18, 20, 0, "cannot read Stored.txt"},
        {"4 GB from 12 stored bytes", 22, 24, 0xFFFFFFF0u, "declares more bytes than the archive can hold"},
        {"stored bytes past the end of the archive", 18, 20, 0x7FFFFFFFu,
         "declares more bytes than the archive can hold"},
    };
    // Each case rebuilds the archive because patching rewrites it in place; claiming 40 bytes for
    // 12 fits within the archive and fails at the read, while 0xFFFFFFF0 exceeds the archive's
    // size and is refused first.
    for (const auto& c : corruptions) {
        const std::string zip = makeArchive(dir);
        patchFirstEntry(zip, c.local, c.central, c.value);
        test::GXLogCapture log;
        unsigned long size = 77;
        EXPECT_EQ(readEntry(zip, "Stored.txt", &size), "<null>") << c.what;
        EXPECT_EQ(size, 0u) << c.what;
        EXPECT_TRUE(log.contains(c.message)) << c.what;
    }
}

// An entry is read only up to what its reader needs it for: an honest entry
// of a gigabyte, a megabyte in the archive, is refused before anything is
// allocated, as is one a byte past the size a reader gives.
TEST_F(ZipTest, EntriesPastWhatTheirReaderTakesAreRefused)
{
    const std::string path = dir.file("big.zip");
    const unsigned long gigabyte = 1024ul * 1024 * 1024;
    // windowBits -15 makes a raw deflate stream with no zlib header, the form a zip entry holds.
    const std::vector<unsigned char> stream = test::deflatedZeros(gigabyte, -15);
    const std::vector<unsigned char> zeros(1024 * 1024, 0);
    uLong crc = crc32(0, nullptr, 0);
    // The CRC of the gigabyte is built in 1024 passes over one 1 MiB block of zeros, so the whole
    // gigabyte is never held in memory.
    for (unsigned long done = 0; done < gigabyte; done += zeros.size()) {
        crc = crc32(crc, zeros.data(), static_cast<uInt>(zeros.size()));
    }
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    // The final 1 opens the entry raw, so the pre-deflated stream is written as is;
    // zipCloseFileInZipRaw then records the true gigabyte size and CRC.
    zipOpenNewFileInZip2(zip, "huge.bin", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 1);
    zipWriteInFileInZip(zip, stream.data(), static_cast<unsigned>(stream.size()));
    zipCloseFileInZipRaw(zip, gigabyte, crc);
    zipOpenNewFileInZip(zip, "small.txt", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION);
    const std::string small(2000, 's');
    zipWriteInFileInZip(zip, small.data(), static_cast<unsigned>(small.size()));
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);

    // huge.bin exceeds the default cap kMaxZipEntrySize; small.txt, at 2000 bytes, is one byte
    // over a limit of 1999.
    const struct {
        const char* entry;
        unsigned long maxSize;
        const char* said;
    } refused[] = {
        {"huge.bin", GXFileUtils::kMaxZipEntrySize, "huge.bin in "},
        {"small.txt", 1999, "small.txt in "},
    };
    for (const auto& c : refused) {
        test::GXLogCapture log;
        unsigned long size = 77;
        size_t peak = 0;
        {
            test::GXPeakAllocation measure;
            EXPECT_EQ(GXFileUtils::sharedFileUtils()->getFileDataFromZip(path.c_str(), c.entry, &size, c.maxSize),
                      nullptr);
            peak = measure.peakBytes();
        }
        EXPECT_EQ(size, 0u);
        // Peak allocation during the refused call stays under 1 MiB, so the refusal rests on the
        // declared size, before the buffer is made.
        EXPECT_LT(peak, size_t(1024) * 1024) << c.entry;
        EXPECT_TRUE(log.contains(std::string("GXFileUtils: ") + c.said + path + " inflates to")) << c.entry;
        EXPECT_TRUE(log.contains("more than the " + std::to_string(c.maxSize) + " its reader takes: refused"))
            << c.entry;
    }
    unsigned long size = 0;
    // A limit of exactly 2000 reads the 2000-byte entry in full, so a size equal to the limit is
    // accepted.
    unsigned char* data = GXFileUtils::sharedFileUtils()->getFileDataFromZip(path.c_str(), "small.txt", &size, 2000);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), small);
    delete[] data;
}
