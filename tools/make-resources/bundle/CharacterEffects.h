#pragma once

#include "formats/Output.h"

namespace resources {

// The sixteen characters' effect sets, "CharSpecific%c.plist", each with its
// one sheet "CEF_%c", in the character's element colours.
void writeCharacterEffects(const Output& out);

}  // namespace resources
