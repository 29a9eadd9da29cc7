/*
 * Builds PVR texture files in memory. mipmapChainRGBA8888 makes the levels by halving the bitmap
 * again and again. concatenate joins the levels back to back, and makePVRv2 or makePVRv3 puts a
 * header of little-endian 32-bit words in front of them. pvrv3Format packs channel letters and bit
 * widths into the 64-bit format that makePVRv3 takes.
 */
#include "formats/PVRWriter.h"

#include <algorithm>
#include <cstring>

namespace resources {

namespace {

void appendLittleEndian32(Bytes& out, uint32_t value)
{
    // Least significant byte first: 52 is written as 34 00 00 00 in hex.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

Bitmap halve(const Bitmap& source)
{
    // Each side halves but never drops below 1. For example, 5 x 1 becomes 2 x 1.
    Bitmap half(std::max(1u, source.width / 2), std::max(1u, source.height / 2));
    for (unsigned int y = 0; y < half.height; ++y) {
        for (unsigned int x = 0; x < half.width; ++x) {
            // Clamping makes a one-pixel side read the same column or row twice. With a source
            // height of 1, y0 and y1 are both 0.
            unsigned int x0 = std::min(x * 2, source.width - 1), x1 = std::min(x * 2 + 1, source.width - 1);
            unsigned int y0 = std::min(y * 2, source.height - 1), y1 = std::min(y * 2 + 1, source.height - 1);
            for (int c = 0; c < 4; ++c) {
                unsigned int sum = source.pixel(x0, y0)[c] + source.pixel(x1, y0)[c] + source.pixel(x0, y1)[c] +
                                   source.pixel(x1, y1)[c];
                // Adding 2 rounds to the nearest value: a sum of 10 gives 3 instead of 2.
                half.pixel(x, y)[c] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return half;
}

Bytes concatenate(const std::vector<Bytes>& levels)
{
    Bytes data;
    for (const Bytes& level : levels) {
        data.insert(data.end(), level.begin(), level.end());
    }
    return data;
}

}  // namespace

std::vector<Bytes> mipmapChainRGBA8888(const Bitmap& bitmap)
{
    std::vector<Bytes> levels{bitmap.rgba};
    Bitmap level = bitmap;
    // Halving goes on until both sides are 1. For example, 8 x 2 gives 4 x 1, then 2 x 1, then 1 x
    // 1: four levels including level 0.
    while (level.width > 1 || level.height > 1) {
        level = halve(level);
        levels.push_back(level.rgba);
    }
    return levels;
}

Bytes makePVRv2(unsigned int width, unsigned int height, uint32_t pixelFormatCode, uint32_t bitsPerPixel, bool hasAlpha,
                const std::vector<Bytes>& levels)
{
    Bytes data = concatenate(levels);
    Bytes file;
    // Eleven words, the four-byte tag and one more word make the 52 bytes written here first.
    appendLittleEndian32(file, 52);
    appendLittleEndian32(file, height);
    appendLittleEndian32(file, width);
    // The count of levels below level 0.
    appendLittleEndian32(file, static_cast<uint32_t>(levels.size() - 1));
    appendLittleEndian32(file, pixelFormatCode);
    // The size of all levels together, not just level 0.
    appendLittleEndian32(file, static_cast<uint32_t>(data.size()));
    appendLittleEndian32(file, bitsPerPixel);
    // The masks pick red, green, blue and then alpha out of a little-endian four-byte pixel. The
    // alpha mask is zero when there is no alpha.
    appendLittleEndian32(file, 0x000000FF);
    appendLittleEndian32(file, 0x0000FF00);
    appendLittleEndian32(file, 0x00FF0000);
    appendLittleEndian32(file, hasAlpha ? 0xFF000000 : 0);
    file.insert(file.end(), {'P', 'V', 'R', '!'});
    appendLittleEndian32(file, 1);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

uint64_t pvrv3Format(const char* channels, const uint8_t bits[4])
{
    uint64_t format = 0;
    // The loop stops at four channels or at the end of channels. For "rgb", the fourth byte of
    // both halves stays zero.
    for (size_t i = 0; i < 4 && i < std::strlen(channels); ++i) {
        format |= static_cast<uint64_t>(static_cast<uint8_t>(channels[i])) << (8 * i);
        // Bit widths go in the high word. For 8, 8, 8, 8 that word is 0x08080808.
        format |= static_cast<uint64_t>(bits[i]) << (32 + 8 * i);
    }
    return format;
}

Bytes makePVRv3(unsigned int width, unsigned int height, uint64_t pixelFormat, bool premultiplied,
                const std::vector<Bytes>& levels)
{
    Bytes file;
    appendLittleEndian32(file, 0x03525650);
    appendLittleEndian32(file, premultiplied ? 2 : 0);
    // The low word (channel letters) comes before the high word (bit widths).
    appendLittleEndian32(file, static_cast<uint32_t>(pixelFormat));
    appendLittleEndian32(file, static_cast<uint32_t>(pixelFormat >> 32));
    appendLittleEndian32(file, 0);  // colour space: linear
    appendLittleEndian32(file, 0);  // channel type: unsigned byte, normalised
    appendLittleEndian32(file, height);
    appendLittleEndian32(file, width);
    // Thirteen words make a 52-byte header.
    appendLittleEndian32(file, 1);  // depth
    appendLittleEndian32(file, 1);  // surfaces
    appendLittleEndian32(file, 1);  // faces
    // Unlike version 2, this counts every level including level 0.
    appendLittleEndian32(file, static_cast<uint32_t>(levels.size()));
    appendLittleEndian32(file, 0);  // metadata length
    Bytes data = concatenate(levels);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

}  // namespace resources
