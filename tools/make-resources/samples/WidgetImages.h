#pragma once

#include "formats/Output.h"

namespace resources {

// The pictures of the widget toolkit, flat colours with their role written
// on in small capitals at the top left: three button looks, the five parts
// of a check box (the two marks are a square on a clear ground, so the box
// shows around them), a slider's track, fill and three thumbs, and a bar in
// four stripes (red, green, blue, yellow from the left) so a mirrored bar
// shows it. Each is a file "widgets/NAME.png" and a frame NAME of the sheet
// "widgets/widgets.plist".
void writeWidgetImages(const Output& out);

}  // namespace resources
