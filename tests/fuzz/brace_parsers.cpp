// Reads arbitrary text as the brace-written points, sizes and rectangles of
// sprite sheets and layouts ("{x,y}", "{w,h}", "{{x,y},{w,h}}").
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/foundation/GXGeometryStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    gx::GXPointFromString(text.c_str());
    gx::GXSizeFromString(text.c_str());
    gx::GXRectFromString(text.c_str());
    return 0;
}
