#pragma once

#include <string>

namespace resources {

// The walker in the older XML encoding, as the armature "walker_xml" with its
// nested "walker_xml_star": the same skins, pose and movements as the JSON
// file, in degrees with y down, each key frame in armature space. It names no
// sheet: whoever loads it gives the walker's.
std::string walkerXml();

}  // namespace resources
