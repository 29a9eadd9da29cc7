/*
 * A plain RGBA image buffer: four bytes per pixel, row after row, all zero (fully transparent)
 * when constructed. pixel returns the address of a pixel's four bytes, and callers read or write
 * them there directly.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace resources {

// Straight (not premultiplied) RGBA pixels, rows from the top.
struct Bitmap {
    unsigned int width = 0;
    unsigned int height = 0;
    std::vector<uint8_t> rgba;

    // The sizes are widened to size_t before they are multiplied, so that w * h * 4 cannot
    // overflow unsigned int.
    Bitmap(unsigned int w, unsigned int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    // There is no bounds check, so callers must keep x < width and y < height. For example, (2, 1)
    // in a width of 10 is byte 48.
    uint8_t* pixel(unsigned int x, unsigned int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* pixel(unsigned int x, unsigned int y) const
    {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }

    void fillRect(unsigned int x, unsigned int y, unsigned int w, unsigned int h, const uint8_t colour[4])
    {
        // The fill is clipped at the right and bottom edges: a rectangle from x = 8 with w = 5 on
        // a bitmap 10 wide fills only columns 8 and 9.
        for (unsigned int row = y; row < y + h && row < height; ++row) {
            for (unsigned int column = x; column < x + w && column < width; ++column) {
                uint8_t* p = pixel(column, row);
                for (int c = 0; c < 4; ++c) {
                    p[c] = colour[c];
                }
            }
        }
    }

    // The pixels without their alpha bytes, three bytes each.
    std::vector<uint8_t> rgb() const
    {
        std::vector<uint8_t> out;
        out.reserve(static_cast<size_t>(width) * height * 3);
        // Copies the first three bytes of each group of four and skips the alpha byte.
        for (size_t i = 0; i < rgba.size(); i += 4) {
            out.insert(out.end(), rgba.begin() + static_cast<long>(i), rgba.begin() + static_cast<long>(i) + 3);
        }
        return out;
    }
};

}  // namespace resources
