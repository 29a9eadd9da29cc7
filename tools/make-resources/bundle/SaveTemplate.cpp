#include "bundle/SaveTemplate.h"

#include "formats/PlistWriter.h"

namespace resources {

void writeSaveTemplate(const Output& out)
{
    // The records are written by the game itself; the options start with
    // music, effects and vibration on, the walk pads on the left (control
    // type 1, the layout the tutorial's lessons teach on) and sliding by
    // swipe.
    writePlist(out, "UserGame.plist",
               Plist::dict({{"Arsenal", Plist::dict({})}, {"ControlType", Plist::string("11110")}}));
}

}  // namespace resources
