#include "AnimationFixtures.h"

#include <string>
#include <vector>

#include "BinaryTreeWriter.h"

namespace resources {

void writeAnimationFixtures(const Output& out)
{
    // "slide": tag 1 moves from (0, 0) to (100, 40) over frames 0 to 10 and
    // fades to the low byte of 300 at frame 10; tag 2 is tinted at frame 5
    // and scaled over frames 10 to 30; tag 3 turns from 30 to 390 degrees.
    // "nameless" has no name and animates a tag no widget has.
    const std::string json =
        R"({"animation":{"actionlist":[)"
        R"({"name":"slide","loop":true,"unittime":0.1,"actionnodelist":[)"
        R"({"ActionTag":1,"actionframelist":[)"
        R"({"frameid":0,"tweenType":0,"tweenParameter":[],"positionx":0,"positiony":0},)"
        R"({"frameid":10,"tweenType":0,"tweenParameter":[],"positionx":100,"positiony":40,"opacity":300}]},)"
        R"({"ActionTag":2,"actionframelist":[)"
        R"({"frameid":5,"tweenType":0,"colorr":10,"colorg":20,"colorb":30},)"
        R"({"frameid":10,"tweenType":5,"scalex":1,"scaley":1},)"
        R"({"frameid":30,"tweenType":-1,"tweenParameter":[0,0,1,1],"scalex":2,"scaley":3}]},)"
        R"({"ActionTag":3,"actionframelist":[)"
        R"({"frameid":0,"rotation":30},{"frameid":10,"rotation":390}]}]},)"
        R"({"loop":false,"unittime":0.5,"actionnodelist":[)"
        R"({"ActionTag":99,"actionframelist":[{"frameid":0,"positionx":1,"positiony":2}]}]}]}})";
    out.writeBytes("timeline/animation.json", std::vector<uint8_t>(json.begin(), json.end()));
    out.writeBytes("timeline/animation.csb", makeBinaryTree(json, true));
}

}  // namespace resources
