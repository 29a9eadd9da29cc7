#pragma once

#include "Output.h"

namespace resources {

// A layout file's "animation" value under "timeline/": "animation.json" and
// its binary twin "animation.csb", for widgets with action tags 1 to 3. The
// first tint entry names red before green and blue, which the binary reader
// takes in file order.
void writeAnimationFixtures(const Output& out);

}  // namespace resources
