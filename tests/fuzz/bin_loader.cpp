// Attaches arbitrary bytes as a binary tree file and, when the loader takes
// them, walks the whole tree through every accessor a reader uses.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "extensions/studio/readers/BinLoader.h"

namespace {

// Without recursion: a tree may be nested as deep as its input is long.
size_t walk(const gx::extension::BinLoader& loader, const gx::extension::BinNode& root)
{
    size_t sum = 0;
    std::vector<const gx::extension::BinNode*> pending{&root};
    while (!pending.empty()) {
        const gx::extension::BinNode& node = *pending.back();
        pending.pop_back();
        sum += std::strlen(node.GetName(&loader)) + std::strlen(node.GetValue(&loader)) +
               static_cast<size_t>(node.GetType(&loader));
        const gx::extension::BinNode* children = node.GetChildArray(&loader);
        for (int i = 0; i < node.GetChildNum(); ++i) {
            pending.push_back(&children[i]);
        }
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A block of exactly the input's size, writable as the loader needs.
    std::vector<char> buffer(data, data + size);
    gx::extension::BinLoader loader;
    if (loader.ReadBinaryBuffer(buffer.data(), buffer.size())) {
        volatile size_t sum = walk(loader, *loader.GetRootBinNode());
        (void)sum;
    }
    return 0;
}
