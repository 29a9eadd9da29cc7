#pragma once

#include <string>

#include "engine/sprite_nodes/GXSprite.h"

namespace tour {

// A picture of the bundle placed by its lower-left corner, as a plain node
// is; null when the file cannot be read.
gx::GXSprite* tourPicture(const char* file);

// Shows another picture of the same size on the sprite: how the tour's
// buttons change their face when pressed or switched.
void tourShowFace(gx::GXSprite* sprite, const std::string& file);

}  // namespace tour
