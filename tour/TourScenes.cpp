#include "tour/TourScenes.h"

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "tour/TourNextLayer.h"
#include "tour/scenes/TourArmatureScene.h"
#include "tour/scenes/TourBitmapFontScene.h"
#include "tour/scenes/TourCrowdScene.h"
#include "tour/scenes/TourMenuScene.h"
#include "tour/scenes/TourNodeScene.h"
#include "tour/scenes/TourParticleScene.h"
#include "tour/scenes/TourProgressScene.h"
#include "tour/scenes/TourSoundScene.h"
#include "tour/scenes/TourSpriteScene.h"
#include "tour/scenes/TourTextEntryScene.h"
#include "tour/scenes/TourTextScene.h"
#include "tour/scenes/TourTileMapScene.h"
#include "tour/scenes/TourWidgetScene.h"

namespace tour {

using namespace gx;

const std::vector<TourSceneEntry>& tourScenes()
{
    // One scene a line, in the order a tap walks through them, so that
    // scenes added side by side merge cleanly.
    // clang-format off
    static const std::vector<TourSceneEntry> scenes = {
        {"Nodes", TourNodeScene::createScene},
        {"Sprites", TourSpriteScene::createScene},
        {"Crowd", TourCrowdScene::createScene},
        {"Progress", TourProgressScene::createScene},
        {"Text", TourTextScene::createScene},
        {"Text entry", TourTextEntryScene::createScene},
        {"Bitmap font", TourBitmapFontScene::createScene},
        {"Particles", TourParticleScene::createScene},
        {"Armature", TourArmatureScene::createScene},
        {"Tile maps", TourTileMapScene::createScene},
        {"Sound", TourSoundScene::createScene},
        {"UI", TourWidgetScene::createScene},
        {"Menus", TourMenuScene::createScene},
    };
    // clang-format on
    return scenes;
}

const std::vector<std::string>& tourBundleFiles()
{
    static const std::vector<std::string> files = {
        "images/quadrants_opaque.png",
        "sheets/format2.plist",
        "sheets/format3.plist",
        "CrowdSheet.plist",
        "brimvale.ttf",
        "fonts/blocks.fnt",
        "controls/panel.png",
        "controls/panel.plist",
        "images/button_normal.png",
        "images/button_selected.png",
        "images/button_disabled.png",
        "widgets/widgets.plist",
        "fonts/digits_charmap.png",
    };
    return files;
}

GXScene* tourScene(std::size_t index)
{
    GXScene* scene = tourScenes().at(index).create();
    scene->addChild(TourNextLayer::create(index));
    return scene;
}

}  // namespace tour
