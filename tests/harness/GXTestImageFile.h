#pragma once

#include <string>

namespace gx {
class GXImage;
}

namespace gx::test {

// Decodes an image file that a program under test wrote; null when it cannot
// be read or decoded. The caller releases the image.
GXImage* gxTestLoadImageFile(const std::string& path);

}  // namespace gx::test
