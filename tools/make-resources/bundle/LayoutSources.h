#pragma once

#include <string>

#include "formats/Output.h"

namespace resources {

// Copies the layout files under layouts/ into the bundle at the same names,
// once each has been checked: it is JSON with a widget tree, every picture it
// names is in the bundle already, and every widget that layouts/names.txt
// says a screen looks up is where the screen looks.
void writeLayouts(const Output& out, const std::string& layoutDir);

}  // namespace resources
