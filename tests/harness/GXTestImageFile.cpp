/*
 * Reads the whole file into memory and decodes it with the engine's image class, giving the caller
 * the image with its reference, or null.
 */
#include "tests/harness/GXTestImageFile.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/platform/GXImage.h"

namespace gx::test {

GXImage* gxTestLoadImageFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A missing, unreadable or empty file gives no bytes and so no image.
    if (bytes.empty()) {
        return nullptr;
    }
    auto* image = new GXImage();
    if (!image->initWithImageData(bytes.data(), static_cast<long>(bytes.size()))) {
        image->release();
        return nullptr;
    }
    return image;
}

}  // namespace gx::test
