#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace gx {
class GXScene;
}

namespace tour {

// One stop of the tour: a scene showing one kind of node, with the title and
// the one line on what it shows that its caption draws over it.
struct TourSceneEntry {
    const char* name;
    const char* explanation;
    gx::GXScene* (*create)();
};

// The tour's scenes in the order it shows them; each lives in scenes/.
const std::vector<TourSceneEntry>& tourScenes();

// The files of the resource bundle that the scenes load, below the bundle
// folder; the program checks them before it starts.
const std::vector<std::string>& tourBundleFiles();

// The tour's scene at that index, ready to run: captioned, and a tap on it
// moves on to the next.
gx::GXScene* tourScene(std::size_t index);

}  // namespace tour
