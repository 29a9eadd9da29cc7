/*
 * Draws widget pictures, either flat fills or centred marks, each labelled in a tiny built-in
 * capital font. Each picture is written as its own PNG under "widgets/". The same pixels are also
 * packed into one sheet, with a plist of frames. writeText stamps each glyph one pixel at a time
 * through fillRect, and flat, mark and stripes each return a named Picture. writeWidgetImages
 * first measures every picture to size the sheet, then copies each one in at a running y, and
 * records that same y in the frame rectangle, so the plist matches the sheet.
 */
#include "samples/WidgetImages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "formats/Bitmap.h"
#include "formats/ImageWriter.h"
#include "formats/PlistWriter.h"

namespace resources {

namespace {

// Capitals three pixels wide and five high, one row a byte, the top bit
// (4) leftmost.
const uint8_t* glyph(char c)
{
    static const uint8_t kLetters[26][5] = {
        {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6}, {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7}, {7, 4, 6, 4, 4},
        {3, 4, 5, 5, 3}, {5, 5, 7, 5, 5}, {7, 2, 2, 2, 7}, {1, 1, 1, 5, 2}, {5, 5, 6, 5, 5}, {4, 4, 4, 4, 7},
        {5, 7, 7, 5, 5}, {6, 5, 5, 5, 5}, {2, 5, 5, 5, 2}, {6, 5, 6, 4, 4}, {2, 5, 5, 6, 3}, {6, 5, 6, 5, 5},
        {3, 4, 2, 1, 6}, {7, 2, 2, 2, 2}, {5, 5, 5, 5, 7}, {5, 5, 5, 5, 2}, {5, 5, 7, 7, 5}, {5, 5, 2, 5, 5},
        {5, 5, 2, 2, 2}, {7, 1, 2, 4, 7},
    };
    // Any character outside A to Z returns nullptr, including lowercase letters, digits and
    // spaces, yet writeText still advances past it.
    return c >= 'A' && c <= 'Z' ? kLetters[c - 'A'] : nullptr;
}

void writeText(Bitmap& image, unsigned int x, unsigned int y, const std::string& text, const uint8_t colour[4])
{
    for (char c : text) {
        if (const uint8_t* rows = glyph(c)) {
            for (unsigned int row = 0; row < 5; ++row) {
                for (unsigned int column = 0; column < 3; ++column) {
                    // 4u >> column tests bit values 4, 2 and 1 for columns 0, 1 and 2; for
                    // example, a row value of 5 (binary 101) lights columns 0 and 2.
                    if (rows[row] & (4u >> column)) {
                        image.fillRect(x + column, y + row, 1, 1, colour);
                    }
                }
            }
        }
        // Each glyph is 3 pixels wide with a 1-pixel gap, and nothing here clips, so each label
        // must fit its picture. "DISABLED" starts at x 2 and its last glyph ends at x 32, inside a
        // width of 120.
        x += 4;
    }
}

struct Picture {
    std::string name;
    Bitmap image;
};

const uint8_t kInk[4] = {20, 20, 30, 255};

// A flat picture with its role written on.
Picture flat(const std::string& name, unsigned int width, unsigned int height, const uint8_t colour[4],
             const std::string& role)
{
    Bitmap image(width, height);
    image.fillRect(0, 0, width, height, colour);
    writeText(image, 2, 2, role, kInk);
    return {name, image};
}

// A square mark of half the picture's size in its middle, on a clear ground.
Picture mark(const std::string& name, unsigned int size, const uint8_t colour[4], const std::string& role)
{
    Bitmap image(size, size);
    // With size 40 the square is 20 by 20 at 10, 10, and the label starts one pixel inside it at
    // 11, 11.
    image.fillRect(size / 4, size / 4, size / 2, size / 2, colour);
    writeText(image, size / 4 + 1, size / 4 + 1, role, kInk);
    return {name, image};
}

Picture stripes(const std::string& name)
{
    static const uint8_t kStripes[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    Bitmap image(200, 20);
    for (unsigned int i = 0; i < 4; ++i) {
        // Four stripes 50 wide fill the 200-pixel width exactly.
        image.fillRect(i * 50, 0, 50, 20, kStripes[i]);
    }
    writeText(image, 2, 2, "BAR", kInk);
    return {name, image};
}

std::string rectText(unsigned int x, unsigned int y, unsigned int w, unsigned int h)
{
    // Gives the plist frame string; for example, rectText(0, 50, 120, 48) returns
    // "{{0,50},{120,48}}".
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) +
           "}}";
}

}  // namespace

void writeWidgetImages(const Output& out)
{
    static const uint8_t kButton[4] = {70, 130, 230, 255};
    static const uint8_t kPressed[4] = {250, 170, 40, 255};
    static const uint8_t kDisabled[4] = {130, 130, 130, 255};
    static const uint8_t kBox[4] = {230, 230, 230, 255};
    static const uint8_t kCross[4] = {40, 190, 70, 255};
    static const uint8_t kCrossDisabled[4] = {70, 70, 70, 255};
    static const uint8_t kTrack[4] = {60, 60, 90, 255};
    static const uint8_t kFill[4] = {90, 200, 120, 255};
    static const uint8_t kBall[4] = {240, 240, 240, 255};

    const std::vector<Picture> pictures = {
        flat("button_normal", 120, 48, kButton, "NORMAL"),
        flat("button_pressed", 120, 48, kPressed, "PRESSED"),
        flat("button_disabled", 120, 48, kDisabled, "DISABLED"),
        flat("check_box", 40, 40, kBox, "BOX"),
        flat("check_box_pressed", 40, 40, kPressed, "PRESS"),
        flat("check_box_disabled", 40, 40, kDisabled, "OFF"),
        mark("check_cross", 40, kCross, "ON"),
        mark("check_cross_disabled", 40, kCrossDisabled, "ON"),
        flat("slider_track", 200, 16, kTrack, "TRACK"),
        flat("slider_progress", 200, 16, kFill, "FILL"),
        flat("slider_ball_normal", 24, 24, kBall, "N"),
        flat("slider_ball_pressed", 24, 24, kPressed, "P"),
        flat("slider_ball_disabled", 24, 24, kDisabled, "D"),
        stripes("loading_bar"),
    };

    // The sheet stacks the pictures in a column, two clear rows apart.
    unsigned int sheetWidth = 0;
    // The 2-row gap is added after every picture, including the last. The heights sum to 468, and
    // 14 gaps add 28, so the sheet is 200 by 496.
    unsigned int sheetHeight = 0;
    for (const Picture& picture : pictures) {
        sheetWidth = std::max(sheetWidth, picture.image.width);
        sheetHeight += picture.image.height + 2;
    }
    Bitmap sheet(sheetWidth, sheetHeight);
    std::vector<std::pair<std::string, Plist>> frames;
    unsigned int y = 0;
    for (const Picture& picture : pictures) {
        // Each picture is also written as a standalone PNG, apart from its copy in the sheet.
        writePNG(out, "widgets/" + picture.name + ".png", picture.image, true);
        for (unsigned int row = 0; row < picture.image.height; ++row) {
            for (unsigned int column = 0; column < picture.image.width; ++column) {
                // pixel gives a pointer to 4 RGBA bytes. Each picture is copied to column 0, so
                // sheet pixels to the right of narrower pictures stay as the Bitmap constructor
                // left them.
                const uint8_t* from = picture.image.pixel(column, row);
                uint8_t* to = sheet.pixel(column, y + row);
                std::copy(from, from + 4, to);
            }
        }
        const std::string size =
            "{" + std::to_string(picture.image.width) + "," + std::to_string(picture.image.height) + "}";
        // The frame is the whole picture with nothing trimmed, so the offset is zero and
        // sourceSize equals the frame size. With the buttons first, they get y 0, 50 and 100.
        frames.emplace_back(
            picture.name,
            Plist::dict({{"frame", Plist::string(rectText(0, y, picture.image.width, picture.image.height))},
                         {"offset", Plist::string("{0,0}")},
                         {"sourceSize", Plist::string(size)}}));
        // This step must equal the "+ 2" in the sizing loop above; otherwise the frame rectangles
        // drift from the copied pixels, or the copying runs past the sheet's height.
        y += picture.image.height + 2;
    }
    writePNG(out, "widgets/widgets.png", sheet, true);
    // textureFileName gives the sheet's name relative to the plist, since both files are written
    // into "widgets/".
    writePlist(out, "widgets/widgets.plist",
               Plist::dict({{"frames", Plist::dict(frames)},
                            {"metadata", Plist::dict({{"format", Plist::integer(1)},
                                                      {"textureFileName", Plist::string("widgets.png")}})}}));
}

}  // namespace resources
