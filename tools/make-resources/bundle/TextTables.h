#pragma once

#include "formats/Output.h"

namespace resources {

// The localized text tables: each source in text/ becomes NAME_en.plist and
// NAME_ko.plist.
void writeTextTables(const Output& out);

}  // namespace resources
