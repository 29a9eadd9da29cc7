#pragma once

#include <string>

namespace gx::test {

// The absolute path of a file in the generated resource bundle.
std::string resourcePath(const std::string& name);

}  // namespace gx::test
