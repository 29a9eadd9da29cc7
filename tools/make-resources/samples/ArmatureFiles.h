#pragma once

#include "formats/Output.h"

namespace resources {

// A small armature under "armature/": "walker.ExportJson" with its sprite
// sheet of flat-coloured skins, a bone listed before its parent, two
// movements, an event frame, collision contours and a nested armature; the
// same file in the binary encoding, "walker.csb" stored and "walker-zlib.csb"
// compressed, naming the walker "walker_bin"; and "walker.xml", the same
// walker in the XML encoding.
void writeArmatureFiles(const Output& out);

}  // namespace resources
