#include "bundle/SaveTemplate.h"

#include "formats/PlistWriter.h"

namespace resources {

void writeSaveTemplate(const Output& out)
{
    // The records are written by the game itself; the options start with
    // music, effects and vibration on, the first control type and sliding by
    // swipe.
    writePlist(out, "UserGame.plist",
               Plist::dict({{"Arsenal", Plist::dict({})}, {"ControlType", Plist::string("11100")}}));
}

}  // namespace resources
