#pragma once

#include "formats/Output.h"

namespace resources {

// The stages' and the practice courses' effect sets, "StageAni%c.plist" for
// '1' to '4', 'a' and 'b', each with its one sheet "Stage%c".
void writeStageEffects(const Output& out);

}  // namespace resources
