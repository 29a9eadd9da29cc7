#include "tour/TourScenes.h"

#include "tour/scenes/TourCrowdScene.h"
#include "tour/scenes/TourNodeScene.h"
#include "tour/scenes/TourSpriteScene.h"

namespace tour {

const std::vector<TourSceneEntry>& tourScenes()
{
    static const std::vector<TourSceneEntry> scenes = {
        {"Nodes", TourNodeScene::createScene},
        {"Sprites", TourSpriteScene::createScene},
        {"Crowd", TourCrowdScene::createScene},
    };
    return scenes;
}

}  // namespace tour
