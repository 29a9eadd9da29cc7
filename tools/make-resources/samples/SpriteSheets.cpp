/*
 * Paints one 64 x 64 sheet image of quadrant frames and writes sprite-sheet lists, of formats 0 to
 * 3, that describe regions of it. sheet() builds each list from a metadata dictionary and its
 * named frames. The frame helpers give the dictionary for each format: format 0 uses numeric
 * fields, formats 1 and 2 use brace-text rectangles, and format 3 uses sprite and texture keys
 * plus aliases. writeSpriteSheets makes the sheets the demo shows. writeSpriteSheetFixtures reuses
 * the same image under other names and adds lists without metadata and lists with unusual format
 * numbers or root shapes.
 */
#include "samples/SpriteSheets.h"

#include <string>
#include <utility>
#include <vector>

#include "formats/Bitmap.h"
#include "formats/ImageWriter.h"
#include "formats/Painting.h"
#include "formats/PlistWriter.h"

namespace resources {

namespace {

using Entries = std::vector<std::pair<std::string, Plist>>;

const uint8_t kRed[4] = {255, 0, 0, 255};
const uint8_t kGreen[4] = {0, 255, 0, 255};
const uint8_t kBlue[4] = {0, 0, 255, 255};
const uint8_t kWhite[4] = {255, 255, 255, 255};
const uint8_t kYellow[4] = {255, 255, 0, 255};

// Upright frame art: top left red, top right green, bottom left blue, bottom
// right white, so that a picture shows any turn or mirror.
Bitmap quadrants(unsigned int width, unsigned int height)
{
    Bitmap bitmap(width, height);
    // With an odd size the extra column or row goes to the right or bottom half: width 5 gives a
    // left half of 2 and a right half of 3.
    const unsigned int halfW = width / 2;
    const unsigned int halfH = height / 2;
    bitmap.fillRect(0, 0, halfW, halfH, kRed);
    bitmap.fillRect(halfW, 0, width - halfW, halfH, kGreen);
    bitmap.fillRect(0, halfH, halfW, height - halfH, kBlue);
    bitmap.fillRect(halfW, halfH, width - halfW, height - halfH, kWhite);
    return bitmap;
}

// 64 by 64, transparent around the frames:
//   (0, 0)   16 x 16  plain quadrants
//   (20, 0)  16 x 8   quadrants stored turned (8 wide, 16 high in the sheet)
//   (32, 0)  16 x 8   quadrants, the trimmed part of a 24 x 16 image
//   (0, 20)  8 x 8    yellow
Bitmap sheetImage()
{
    Bitmap sheet(64, 64);
    paste(sheet, quadrants(16, 16), 0, 0);
    // Turning the 16 x 8 art clockwise makes it 8 wide and 16 high, so it fills x 20 to 27 and
    // leaves a gap before the next frame at x 32.
    paste(sheet, turnedClockwise(quadrants(16, 8)), 20, 0);
    paste(sheet, quadrants(16, 8), 32, 0);
    Bitmap yellow(8, 8);
    yellow.fillRect(0, 0, 8, 8, kYellow);
    paste(sheet, yellow, 0, 20);
    return sheet;
}

// Every sheet built with this names "frames.png" as its texture, whatever its format number,
// including 7 and -1.
Plist metadata(long format)
{
    return Plist::dict({{"format", Plist::integer(format)}, {"textureFileName", Plist::string("frames.png")}});
}

Plist sheet(Plist meta, Entries frames)
{
    return Plist::dict({{"frames", Plist::dict(std::move(frames))}, {"metadata", std::move(meta)}});
}

Plist format0Frame(double x, double y, double width, double height, double offsetX, double offsetY,
                   const std::vector<long>& original)
{
    Entries entries = {{"x", Plist::real(x)},
                       {"y", Plist::real(y)},
                       {"width", Plist::real(width)},
                       {"height", Plist::real(height)},
                       {"offsetX", Plist::real(offsetX)},
                       {"offsetY", Plist::real(offsetY)}};
    // Original size is written only when exactly two values are given; an empty list, as for
    // f0_noorig, leaves both keys out. The values go in as given, so f0_trim's negatives stay
    // negative.
    if (original.size() == 2) {
        entries.push_back({"originalWidth", Plist::integer(original[0])});
        entries.push_back({"originalHeight", Plist::integer(original[1])});
    }
    return Plist::dict(std::move(entries));
}

Plist format1Frame(const char* frame, const char* offset, const char* sourceSize)
{
    return Plist::dict({{"frame", Plist::string(frame)},
                        {"offset", Plist::string(offset)},
                        {"sourceSize", Plist::string(sourceSize)}});
}

Plist format2Frame(const char* frame, const char* offset, const char* sourceSize, bool rotated)
{
    Plist value = format1Frame(frame, offset, sourceSize);
    // Appends "rotated" after the three format-1 keys by editing the dictionary's entries
    // directly.
    value.entries.push_back({"rotated", Plist::boolean(rotated)});
    return value;
}

Plist format3Frame(const char* spriteSize, const char* spriteOffset, const char* sourceSize, const char* textureRect,
                   bool rotated, const std::vector<std::string>& aliases)
{
    // An empty alias list still writes an empty "aliases" array.
    std::vector<Plist> aliasItems;
    for (const std::string& alias : aliases) {
        aliasItems.push_back(Plist::string(alias));
    }
    return Plist::dict({{"aliases", Plist::array(std::move(aliasItems))},
                        {"spriteOffset", Plist::string(spriteOffset)},
                        {"spriteSize", Plist::string(spriteSize)},
                        {"spriteSourceSize", Plist::string(sourceSize)},
                        {"textureRect", Plist::string(textureRect)},
                        {"textureRotated", Plist::boolean(rotated)}});
}

}  // namespace

void writeSpriteSheets(const Output& out)
{
    writePNG(out, "sheets/frames.png", sheetImage(), true);
    // f2_turned gives its rectangle in unturned size, 16 x 8, over the 8 x 16 block at (20, 0),
    // with rotated true. Its offset {4,-4} and source size {24,16} describe trimming from a 24 x
    // 16 picture. The name "common" appears again in format1.plist, there over the 16 x 16 frame
    // at (0, 0).
    Plist format2 = sheet(metadata(2), {{"f2_turned", format2Frame("{{20,0},{16,8}}", "{4,-4}", "{24,16}", true)},
                                        {"f2_plain", format1Frame("{{0,0},{16,16}}", "{0,0}", "{16,16}")},
                                        {"common", format2Frame("{{0,20},{8,8}}", "{0,0}", "{8,8}", false)}});
    writePlist(out, "sheets/format2.plist", format2);
    writePlist(out, "sheets/format3.plist",
               sheet(metadata(3),
                     {{"f3_turned",
                       format3Frame("{16,8}", "{4,-4}", "{24,16}", "{{20,0},{30,40}}", true, {"turned", "shared"})},
                      {"f3_plain", format3Frame("{16,16}", "{0,0}", "{16,16}", "{{0,0},{16,16}}", false, {"plain"})}}));
}

void writeSpriteSheetFixtures(const Output& out)
{
    // One image is written under two names, giving each list that finds its texture by its own
    // name a file to match.
    const Bitmap image = sheetImage();
    // Sheets that name no texture: theirs is found by the sheet's own name.
    writePNG(out, "sheets/derived.png", image, true);
    writePNG(out, "sheets/nodot.png", image, true);

    writePlist(out, "sheets/format0.plist",
               sheet(metadata(0), {{"f0_plain", format0Frame(0, 0, 16, 16, 0, 0, {16, 16})},
                                   {"f0_trim", format0Frame(32, 0, 16, 8, 4, -4, {-24, -16})},
                                   {"f0_noorig", format0Frame(0, 20, 8, 8, 0, 0, {})}}));
    writePlist(out, "sheets/format1.plist",
               sheet(metadata(1), {{"f1_plain", format1Frame("{{0,0},{16,16}}", "{0,0}", "{16,16}")},
                                   {"f1_trim", format1Frame("{{32,0},{16,8}}", "{4,-4}", "{24,16}")},
                                   {"common", format1Frame("{{0,0},{16,16}}", "{0,0}", "{16,16}")}}));
    // The alias "shared" is also used by f3_turned in format3.plist, and the frame name f3_plain
    // appears in both lists.
    writePlist(out, "sheets/format3_more.plist",
               sheet(metadata(3),
                     {{"f3_plain", format3Frame("{8,8}", "{0,0}", "{8,8}", "{{0,20},{8,8}}", false, {"ignored"})},
                      {"f3_other", format3Frame("{8,8}", "{0,0}", "{8,8}", "{{0,20},{8,8}}", false, {"shared"})}}));

    // This list has no metadata, so it names no texture file; its one frame uses format-0 fields.
    writePlist(out, "sheets/derived.plist",
               Plist::dict({{"frames", Plist::dict({{"derived_plain", format0Frame(0, 0, 16, 16, 0, 0, {16, 16})}})}}));
    // Written with no extension, beside "sheets/nodot.png".
    writePlist(out, "sheets/nodot",
               Plist::dict({{"frames", Plist::dict({{"nodot_plain", format0Frame(0, 0, 16, 16, 0, 0, {16, 16})}})}}));

    // Broken sheets: formats that do not exist, and a root that is no dictionary.
    writePlist(out, "sheets/format7.plist",
               sheet(metadata(7), {{"bad7", format1Frame("{{0,0},{16,16}}", "{0,0}", "{16,16}")}}));
    writePlist(out, "sheets/format_negative.plist",
               sheet(metadata(-1), {{"bad_negative", format1Frame("{{0,0},{16,16}}", "{0,0}", "{16,16}")}}));
    // The root here is an array holding one string rather than a dictionary.
    writePlist(out, "sheets/not_a_dict.plist", Plist::array({Plist::string("frames")}));
}

}  // namespace resources
