#pragma once

#include "formats/Output.h"

namespace resources {

// A push button in its three looks, each marked with its role: normal ("-"),
// selected ("+", lit and pressed in) and disabled ("x", grey).
void writeButtonImages(const Output& out);

}  // namespace resources
