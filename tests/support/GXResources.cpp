/*
 * Joins the build-time resource directory and a relative name with a slash.
 */
#include "tests/support/GXResources.h"

namespace gx::test {

std::string resourcePath(const std::string& name)
{
    return std::string(GX_RESOURCES_DIR) + "/" + name;
}

}  // namespace gx::test
