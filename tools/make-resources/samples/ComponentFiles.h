#pragma once

#include "formats/Output.h"

namespace resources {

// One scene entry of each component kind under "components/", as JSON and as
// its binary twin: a sprite without a name, looping background music, an
// attribute file and an empty one.
void writeComponentFiles(const Output& out);

}  // namespace resources
