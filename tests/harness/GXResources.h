#pragma once

#include <string>
#include <vector>

namespace gx::test {

// The absolute path of a file in the generated resource bundle.
std::string resourcePath(const std::string& name);

// The bytes of a file of the generated bundle; empty when it is missing.
std::vector<unsigned char> readResource(const std::string& name);

}  // namespace gx::test
