#pragma once

#include <string>
#include <vector>

#include "engine/foundation/GXGeometry.h"

namespace gx {

// Text forms used by sprite-sheet files: "{x,y}", "{w,h}" and "{{x,y},{w,h}}".
// Malformed or null text quietly gives the zero value.
GXPoint GXPointFromString(const char* pszContent);
GXSize GXSizeFromString(const char* pszContent);
GXRect GXRectFromString(const char* pszContent);

// Appends the two non-empty comma-separated pieces of the first brace pair in
// the text to strs. Anything else leaves strs empty and returns false.
bool splitBracedPair(const char* pszContent, std::vector<std::string>& strs);

}  // namespace gx
