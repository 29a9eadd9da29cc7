/*
 * Copies a TrueType font from a fixed system path byte for byte into the bundle as brimvale.ttf.
 * If the file cannot be opened, it throws with a hint naming the package that supplies it.
 */
#include "bundle/Fonts.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace resources {

namespace {

const char kGameFontSource[] = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf";

}  // namespace

void writeFonts(const Output& out)
{
    std::ifstream file(kGameFontSource, std::ios::binary);
    if (!file) {
        throw std::runtime_error(std::string("cannot read ") + kGameFontSource +
                                 " (Debian package fonts-comfortaa; scripts/install-deps installs it)");
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    out.writeBytes("brimvale.ttf", bytes);
}

}  // namespace resources
