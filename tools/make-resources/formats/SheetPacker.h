#pragma once

#include <string>
#include <utility>
#include <vector>

#include "formats/Bitmap.h"
#include "formats/Output.h"

namespace resources {

// Packs frames into one sheet: each frame trimmed to the pixels it shows, none
// turned, two pixels of clear space around each, so that filtering never
// bleeds a neighbour in. Writes NAME.png and the property list NAME.plist.
class SheetPacker {
public:
    void add(const std::string& frameName, Bitmap bitmap);
    // The bundle-relative stem, for example "Char0_00".
    void write(const Output& out, const std::string& stem) const;

private:
    std::vector<std::pair<std::string, Bitmap>> m_frames;
};

}  // namespace resources
