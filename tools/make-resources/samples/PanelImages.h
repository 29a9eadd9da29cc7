#pragma once

#include "formats/Output.h"

namespace resources {

// The nine-slice panel: a 90 x 60 panel at (5, 5) of a black 100 x 70 image,
// cut by borders of 10 left, 5 top, 20 right and 15 bottom into nine regions
// of nine colours, so a stretched panel shows which piece landed where; and
// "controls/panel.plist", a sheet over that image whose frame "panel_frame"
// is the panel.
void writePanelImages(const Output& out);

}  // namespace resources
