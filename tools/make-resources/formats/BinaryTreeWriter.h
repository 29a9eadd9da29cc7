#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace resources {

// A JSON document as a binary tree file: the 88-byte header, then the data
// region (object descriptors, attribute descriptors, nodes, string pool),
// stored as is or zlib-compressed. Objects become object nodes whose members
// are their children, arrays become array nodes, and a scalar in an array is
// an element with its own type code and an empty name. Every scalar is kept
// as text: numbers in decimal, booleans "1" or "0", null the empty text.
// The root must be an object, and no object or array may hold more than 255
// values, which is all a node can count; either fault throws.
std::vector<uint8_t> makeBinaryTree(const std::string& json, bool compressed);

}  // namespace resources
