/*
 * Writes one JSON text and its two binary versions under "binary/" so that tests can check the
 * binary reader against the same tree. The JSON is saved byte for byte. makeBinaryTree builds both
 * .csb files, and its second argument picks the zlib one.
 */
#include "BinaryTreeFixtures.h"

#include <string>
#include <vector>

#include "BinaryTreeWriter.h"

namespace resources {

void writeBinaryTreeFixtures(const Output& out)
{
    // "many" becomes "0,3,6,...,762": 255 multiples of 3, comma-separated with no trailing comma.
    std::string many;
    for (int i = 0; i < 255; ++i) {
        many += (i ? "," : "") + std::to_string(i * 3);
    }
    const std::string json = R"({"name":"tree","count":3,"ratio":0.25,"big":4294967296,"on":true,"off":false,)"
                             R"("nothing":null,"nulltext":"null","child":{"x":1.5,"y":-2,"tags":["a",1,false,)"
                             R"(true,null,"null",{"deep":"yes"},[1,[2]]]},"list":[{"id":1,"flag":true},)"
                             R"({"id":2,"flag":false}],"many":[)" +
                             many + R"(],"empty":{},"none":[]})";
    out.writeBytes("binary/tree.json", std::vector<uint8_t>(json.begin(), json.end()));
    out.writeBytes("binary/tree.csb", makeBinaryTree(json, false));
    out.writeBytes("binary/tree-zlib.csb", makeBinaryTree(json, true));
}

}  // namespace resources
