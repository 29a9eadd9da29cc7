#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace resources {

// Standard alphabet, padded with "=", on one line.
std::string base64Encode(const std::vector<uint8_t>& bytes);

}  // namespace resources
