#pragma once

#include "Output.h"

namespace resources {

// A JSON tree under "binary/" with its two binary twins, "tree.csb" stored
// and "tree-zlib.csb" compressed: every kind of value, objects sharing one
// descriptor, the text "null", a false boolean and an array of 255 numbers.
void writeBinaryTreeFixtures(const Output& out);

}  // namespace resources
