#pragma once

#include <string>

#include "formats/Output.h"

namespace resources {

// The main menu's banner, art/banner.svg on a small rig of its own: the
// armature "main_banner" in "main_banner.ExportJson" with its sheet
// "main_banner0.plist" / ".png". The bone "ban_anchor" is the banner's foot;
// "Run_0" drops the board open, "Run_1" pulls it up closed.
void writeBannerArmature(const Output& out, const std::string& artDir);

}  // namespace resources
