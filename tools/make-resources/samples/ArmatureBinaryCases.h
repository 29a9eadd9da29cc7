#pragma once

#include "formats/Output.h"

namespace resources {

// Small armature files under "armature/binary/" in the binary encoding, each
// showing one rule of its reader: where the content scale stands, how a
// loop flag reads, displays and armatures read by position, contour order.
void writeArmatureBinaryCases(const Output& out);

}  // namespace resources
