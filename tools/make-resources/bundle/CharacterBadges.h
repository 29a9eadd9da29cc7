#pragma once

#include <string>

#include "formats/Output.h"
#include "formats/SvgDocument.h"

namespace resources {

// The pictures made once per character from art/badges.svg, each in the
// character's element colours: the selection portraits "CharSd%d.png" (and the
// random pick's "CharSd122.png"), the element stones "ma_el_%d.png", the
// equipment's part icons "UI/brimvale_parts/pt_%c_%d_%d.png" (five part types,
// six items, the item shown by its trim and a row of stars) and the set names
// "sets_%d_%d.png". Character 0's portrait comes from its own drawing.
void writeCharacterBadges(const Output& out, const std::string& artDir);

// The text of art/badges.svg, for drawing its symbols elsewhere.
std::string readBadgeArt(const std::string& artDir);

// A worn piece of equipment: the symbol of badges.svg (art, as read above) in
// the element colour of the character of that letter and the trim of item
// 0-5, as its icons show them, width units across and rasterised at scale.
// The raster's origin is given from the symbol's centre.
Raster drawWornPart(const std::string& art, char letter, const std::string& symbol, double width, int item,
                    double scale);

}  // namespace resources
