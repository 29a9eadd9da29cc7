/*
 * Locates and reads files of the resource bundle under GX_RESOURCES_DIR.
 */
#include "tests/harness/GXResources.h"

#include <fstream>
#include <iterator>

namespace gx::test {

std::string resourcePath(const std::string& name)
{
    return std::string(GX_RESOURCES_DIR) + "/" + name;
}

std::vector<unsigned char> readResource(const std::string& name)
{
    std::ifstream file(resourcePath(name), std::ios::binary);
    // A file that cannot be opened yields no bytes, so the result is empty.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace gx::test
