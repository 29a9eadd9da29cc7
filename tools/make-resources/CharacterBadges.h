#pragma once

#include <string>

#include "Output.h"

namespace resources {

// The pictures made once per character from art/badges.svg, each in the
// character's element colours: the selection portraits "CharSd%d.png" (and the
// random pick's "CharSd122.png"), the element stones "ma_el_%d.png", the
// equipment's part icons "UI/brimvale_parts/pt_%c_%d_%d.png" (five part types,
// six items, the item shown by its trim and a row of stars) and the set names
// "sets_%d_%d.png". Character 0's portrait comes from its own drawing.
void writeCharacterBadges(const Output& out, const std::string& artDir);

}  // namespace resources
