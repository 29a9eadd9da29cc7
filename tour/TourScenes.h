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

// The scene that a word of the command line names: its number in the list
// that tourSceneList() prints, its title, or one word of its title, in any
// case ("tile" names "Tile maps"); the first scene that fits wins. False when
// none does.
bool tourFindScene(const std::string& name, std::size_t* pIndex);

// The scenes one a line, numbered from 1 as tourFindScene reads them.
std::string tourSceneList();

// The files of the resource bundle that the scenes load, below the bundle
// folder; the program checks them before it starts.
const std::vector<std::string>& tourBundleFiles();

// The tour's scene at that index, ready to run: captioned, and a tap on it
// moves on to the next. Null, with the reason logged, when the scene cannot
// be made.
gx::GXScene* tourScene(std::size_t index);

}  // namespace tour
