#pragma once

#include "formats/Output.h"

namespace resources {

// "UserGame.plist", from which a new player's save is made.
void writeSaveTemplate(const Output& out);

}  // namespace resources
