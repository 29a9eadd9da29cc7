#include "tour/TourScenes.h"

#include "tour/scenes/TourNodeScene.h"

namespace tour {

const std::vector<TourSceneEntry>& tourScenes()
{
    static const std::vector<TourSceneEntry> scenes = {
        {"Nodes", TourNodeScene::createScene},
    };
    return scenes;
}

}  // namespace tour
