#pragma once

#include "formats/Output.h"

namespace resources {

// Layout files under "UI/studio/": "everything.json", one of every widget
// kind with layout parameters, a sheet in "textures" and an "animation", with
// its binary twins "everything.csb" (stored) and "everything-zlib.csb"
// (compressed); "old-format.json", a layout of the old format without a
// version; and the sheet "studio.plist" over "studio.png".
void writeStudioLayouts(const Output& out);

}  // namespace resources
