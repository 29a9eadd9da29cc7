/*
 * Packs named frames into one atlas PNG plus a plist that describes each frame. add collects the
 * frames and rejects a repeated name. write trims each frame to its alpha bounds, sorts the frames
 * by height, places them on shelves in a sheet whose width comes from their total area, and copies
 * in the kept pixels. It then records each frame's rectangle, centre offset and source rectangle
 * in a format-2 plist that names the PNG. A sheet that would need a side over 2048 pixels throws
 * before anything is written.
 */
#include "formats/SheetPacker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "formats/ImageWriter.h"
#include "formats/PlistWriter.h"

namespace resources {

namespace {

// Two clear pixels around the edge of the sheet and between frames.
constexpr unsigned int kPadding = 2;
constexpr unsigned int kMaxSide = 2048;

struct Trim {
    unsigned int x = 0, y = 0, width = 0, height = 0;
};

// The smallest rectangle that holds every pixel with some alpha; a frame that
// shows nothing keeps one clear pixel, since a sheet frame cannot be empty.
Trim trimOf(const Bitmap& bitmap)
{
    // The left and top bounds start past the far edge and right starts at 0, so right still being
    // 0 after the scan means no pixel had any alpha.
    unsigned int left = bitmap.width, top = bitmap.height, right = 0, bottom = 0;
    for (unsigned int y = 0; y < bitmap.height; ++y) {
        for (unsigned int x = 0; x < bitmap.width; ++x) {
            if (bitmap.pixel(x, y)[3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    if (right == 0) {
        return {0, 0, 1, 1};
    }
    return {left, top, right - left, bottom - top};
}

struct Placed {
    const std::string* name;
    const Bitmap* bitmap;
    Trim trim;
    unsigned int x = 0, y = 0;
};

// Shelves, tallest frames first, in a sheet as narrow as the widest frame
// allows and no wider than needed for a roughly square result.
unsigned int placeOnShelves(std::vector<Placed>& frames, unsigned int sheetWidth)
{
    unsigned int x = kPadding, y = kPadding, shelfHeight = 0;
    for (Placed& frame : frames) {
        // For example, in a sheet 64 wide with frames 30 wide, the second frame would need 34 + 30
        // + 2 = 66 pixels, so it starts a new shelf.
        if (x + frame.trim.width + kPadding > sheetWidth) {
            x = kPadding;
            y += shelfHeight + kPadding;
            shelfHeight = 0;
        }
        frame.x = x;
        frame.y = y;
        x += frame.trim.width + kPadding;
        shelfHeight = std::max(shelfHeight, frame.trim.height);
    }
    // The height is the bottom of the last shelf plus padding.
    return y + shelfHeight + kPadding;
}

unsigned int powerOfTwoAtLeast(unsigned int value)
{
    unsigned int power = 1;
    // For example, 100 gives 128, and 0 gives 1.
    while (power < value) {
        power *= 2;
    }
    return power;
}

std::string pair(long a, long b)
{
    return "{" + std::to_string(a) + "," + std::to_string(b) + "}";
}

}  // namespace

void SheetPacker::add(const std::string& frameName, Bitmap bitmap)
{
    // Every add scans the frames already added, so names stay unique.
    for (const auto& [name, unused] : m_frames) {
        if (name == frameName) {
            throw std::runtime_error("the frame " + frameName + " is in the sheet twice");
        }
    }
    m_frames.emplace_back(frameName, std::move(bitmap));
}

void SheetPacker::write(const Output& out, const std::string& stem) const
{
    std::vector<Placed> frames;
    unsigned long area = 0;
    unsigned int widest = 0;
    for (const auto& [name, bitmap] : m_frames) {
        Placed placed{&name, &bitmap, trimOf(bitmap)};
        // Each frame's area counts one padding in each direction.
        area += static_cast<unsigned long>(placed.trim.width + kPadding) * (placed.trim.height + kPadding);
        // Padding on both sides makes sure the widest frame fits on a shelf by itself, since 2 +
        // width + 2 is at most the sheet width.
        widest = std::max(widest, placed.trim.width + 2 * kPadding);
        frames.push_back(placed);
    }
    // Ties are broken by name, so the layout never depends on the order of a map.
    std::sort(frames.begin(), frames.end(), [](const Placed& a, const Placed& b) {
        if (a.trim.height != b.trim.height) {
            return a.trim.height > b.trim.height;
        }
        return *a.name < *b.name;
    });
    // For example, an area of 10000 has a square root of 100, so the width is 128 unless a frame
    // is wider. The height is not rounded to a power of two.
    unsigned int width = std::max(widest, powerOfTwoAtLeast(static_cast<unsigned int>(std::sqrt(double(area)))));
    unsigned int height = placeOnShelves(frames, width);
    if (width > kMaxSide || height > kMaxSide) {
        throw std::runtime_error("the sheet " + stem + " needs more than " + std::to_string(kMaxSide) + " pixels");
    }

    Bitmap sheet(width, height);
    std::vector<std::pair<std::string, Plist>> entries;
    // Positions are already fixed at this point; sorting by name only sets the order of the plist
    // entries.
    std::sort(frames.begin(), frames.end(), [](const Placed& a, const Placed& b) { return *a.name < *b.name; });
    for (const Placed& frame : frames) {
        for (unsigned int row = 0; row < frame.trim.height; ++row) {
            for (unsigned int column = 0; column < frame.trim.width; ++column) {
                const uint8_t* source = frame.bitmap->pixel(frame.trim.x + column, frame.trim.y + row);
                std::copy(source, source + 4, sheet.pixel(frame.x + column, frame.y + row));
            }
        }
        // The offset is from the centre of the whole image to the centre of
        // the kept part, with y up; whole pixels unless the sizes differ in
        // parity, hence twice the value halved.
        const long twiceX = 2L * frame.trim.x + frame.trim.width - frame.bitmap->width;
        const long twiceY = static_cast<long>(frame.bitmap->height) - (2L * frame.trim.y + frame.trim.height);
        auto half = [](long twice) {
            // The sign is added separately because -1 / 2 is 0 in integer division, which would
            // lose the minus.
            const std::string whole = (twice < 0 ? "-" : "") + std::to_string(std::labs(twice) / 2);
            return twice % 2 == 0 ? whole : whole + ".5";
        };
        entries.push_back(
            {*frame.name,
             Plist::dict({{"frame", Plist::string("{" + pair(frame.x, frame.y) + "," +
                                                  pair(frame.trim.width, frame.trim.height) + "}")},
                          {"offset", Plist::string("{" + half(twiceX) + "," + half(twiceY) + "}")},
                          {"rotated", Plist::boolean(false)},
                          {"sourceColorRect", Plist::string("{" + pair(frame.trim.x, frame.trim.y) + "," +
                                                            pair(frame.trim.width, frame.trim.height) + "}")},
                          {"sourceSize", Plist::string(pair(frame.bitmap->width, frame.bitmap->height))}})});
    }
    // The plist names the texture by its file name alone, without the folders in stem.
    const std::string textureName = std::filesystem::path(stem).filename().string() + ".png";
    writePNG(out, stem + ".png", sheet, true);
    writePlist(out, stem + ".plist",
               Plist::dict({{"frames", Plist::dict(std::move(entries))},
                            {"metadata", Plist::dict({{"format", Plist::integer(2)},
                                                      {"size", Plist::string(pair(width, height))},
                                                      {"textureFileName", Plist::string(textureName)}})}}));
}

}  // namespace resources
