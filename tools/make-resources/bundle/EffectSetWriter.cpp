/*
 * Draws every frame of a list of effect runs into one packed sheet and builds the animation table
 * that says, for each group and image, which frames each animation plays and how fast.
 * writeEffectSet walks the runs once. Each frame is painted through paintMotif and added to the
 * packer. A run that names an animation adds an entry to the Row for its group and image, and that
 * Row is made the first time the pair appears. The rows then become the table's dictionaries, and
 * the sheet is written before the table, so neither file is written if a name or list check
 * throws.
 */
#include "bundle/EffectSetWriter.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "formats/PlistWriter.h"
#include "formats/SheetPacker.h"

namespace resources {

namespace {

// %g keeps the text short: 0.1 gives "0.1" and 1.0 gives "1".
std::string delayText(double delay)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", delay);
    return text;
}

// Explicit tokens win; otherwise one frame is its own number and more frames become a range. For
// example, first 5, count 3 and delay 0.1 give "5-7;0.1".
std::string frameList(const EffectRun& run)
{
    std::string tokens;
    if (run.tokens != nullptr) {
        tokens = run.tokens;
    } else if (run.count == 1) {
        tokens = std::to_string(run.first);
    } else {
        tokens = std::to_string(run.first) + "-" + std::to_string(run.first + run.count - 1);
    }
    const std::string list = tokens + ";" + delayText(run.delay);
    if (list.size() > kMaxFrameList) {
        throw std::runtime_error(std::string("the frame list of ") + run.animation + " is too long");
    }
    return list;
}

struct Row {
    std::string group, image;
    std::vector<std::pair<std::string, Plist>> data;
};

}  // namespace

void writeEffectSet(const Output& out, const std::string& file, const std::string& sheet,
                    const std::vector<EffectRun>& runs)
{
    SheetPacker packer;
    std::vector<Row> rows;
    for (const EffectRun& run : runs) {
        for (int i = 0; i < run.count; ++i) {
            const std::string name = std::string(run.image) + "_" + std::to_string(run.first + i) + ".png";
            if (name.size() > kMaxFrameName) {
                throw std::runtime_error("the frame name " + name + " is longer than the game reads");
            }
            // t spreads evenly from 0 to 1 over the run, so count 3 gives 0, 0.5 and 1; a lone
            // frame takes the middle value 0.5.
            const double t = run.count > 1 ? double(i) / (run.count - 1) : 0.5;
            packer.add(name, paintMotif(run.motif, run.palette, run.width, run.height, t, run.first + i));
        }
        if (run.animation == nullptr) {
            continue;
        }
        Row* row = nullptr;
        for (Row& existing : rows) {
            if (existing.group == run.group && existing.image == run.image) {
                row = &existing;
            }
        }
        if (row == nullptr) {
            rows.push_back({run.group, run.image, {}});
            // The pointer is taken after push_back, so it refers to the element in the vector's
            // current storage.
            row = &rows.back();
        }
        row->data.push_back({run.animation, Plist::string(frameList(run))});
    }
    std::vector<std::pair<std::string, Plist>> table;
    for (Row& row : rows) {
        Plist info = Plist::dict({{"Name", Plist::string(row.group)}, {"Data", Plist::dict(std::move(row.data))}});
        // Each row is keyed "GROUP_IMAGE", and its AniInfo maps every animation name of that pair
        // to its frame list.
        table.push_back({row.group + "_" + row.image, Plist::dict({{"SheetName", Plist::string(sheet)},
                                                                   {"ImageName", Plist::string(row.image)},
                                                                   {"AniInfo", std::move(info)}})});
    }
    packer.write(out, sheet);
    writePlist(out, file, Plist::dict({{"Animation", Plist::dict(std::move(table))}}));
}

}  // namespace resources
