#include "samples/ArmatureBinaryCases.h"

#include <string>

#include "formats/BinaryTreeWriter.h"

namespace resources {

namespace {

// An armature "A" as the exporter lays it out: its members by position.
std::string armature(const std::string& name, const std::string& bones)
{
    return R"({"exporter":"make-resources","version":1.2,"name":")" + name + R"(","bone_data":[)" + bones + "]}";
}

struct Case {
    const char* file;
    std::string json;
};

const Case kCases[] = {
    // "A" comes before the scale and is read unscaled; "B" after it.
    {"scale-after.csb", R"({"armature_data":[)" + armature("A", R"({"name":"b","x":10})") +
                            R"(],"content_scale":2,"armature_data":[)" + armature("B", R"({"name":"b","x":10})") +
                            "]}"},
    // Movements m0 to m4: "lp" as the text "0", the text "true", absent,
    // true and false.
    {"loops.csb", R"({"animation_data":[{"name":"A","mov_data":[{"name":"m0","lp":"0"},{"name":"m1","lp":"true"},
        {"name":"m2"},{"name":"m3","lp":true},{"name":"m4","lp":false}]}]})"},
    // A display without its kind second, a sprite with its skin, an armature,
    // a particle, an unknown kind and a display of one member.
    {"displays.csb", R"({"armature_data":[)" +
                         armature("A", R"({"name":"b","display_data":[{"displayType":0,"name":"lost.png"},
        {"name":"s.png","displayType":0,"skin_data":[{"x":3,"cX":2,"kY":0.5}]},{"name":"Nested","displayType":1},
        {"plist":"fx/spark.plist","displayType":2},{"name":"odd","displayType":7},{"name":"short"}]})") +
                         "]}"},
    // Points A, B, C and D; the third has no y.
    {"contour.csb",
     R"({"texture_data":[{"name":"t","width":8,"height":4,"contour_data":[{"vertex":[{"x":1,"y":10},{"x":2,"y":20},
        {"x":3},{"x":4,"y":40}]}]}]})"},
    // An armature of three members, and one of four.
    {"short-armature.csb",
     R"({"armature_data":[{"version":1.2,"name":"A","bone_data":[]},)" + armature("B", "") + "]}"},
    // Version 0.2 frames by length, skews to unwrap, easing parameters and
    // tween flags.
    {"old-frames.csb", R"({"armature_data":[{"exporter":"","version":0.2,"name":"A","bone_data":[]}],
        "animation_data":[{"name":"A","mov_data":[{"name":"m","sc":null,"mov_bone_data":[{"name":"b","dl":0.5,
        "frame_data":[{"dr":3,"kX":3.0,"twEP":[0.5,null]},{"dr":2,"kX":3.0,"tweenFrame":false},{"dr":4,"kX":-3.0,"tweenFrame":true}]}]}]}]})"},
};

}  // namespace

void writeArmatureBinaryCases(const Output& out)
{
    for (const Case& c : kCases) {
        out.writeBytes(std::string("armature/binary/") + c.file, makeBinaryTree(c.json, false));
    }
}

}  // namespace resources
