#include "tour/scenes/TourTileMapScene.h"

#include "engine/foundation/gxCreate.h"
#include "engine/tilemap_parallax_nodes/GXTMXTiledMap.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;

namespace {

constexpr gxColor3B kBackground = {25, 35, 45};

}  // namespace

GXScene* TourTileMapScene::createScene()
{
    return gxCreate<TourTileMapScene>([](TourTileMapScene* scene) { return scene->init(); });
}

bool TourTileMapScene::init()
{
    if (!GXScene::init()) {
        return false;
    }
    addChild(tourPanel(kBackground, GXSize(960, 640)));
    // The same meadow three times: in squares on the left, in diamonds at
    // the top right and in hexagons below them.
    const struct {
        const char* file;
        GXPoint position;
        float scale;
    } maps[] = {
        {"tour/meadow_square.tmx", GXPoint(30, 120), 1.0f},
        {"tour/meadow_diamond.tmx", GXPoint(520, 320), 1.0f},
        {"tour/meadow_hexagon.tmx", GXPoint(540, 30), 0.85f},
    };
    for (const auto& entry : maps) {
        GXTMXTiledMap* map = GXTMXTiledMap::create(entry.file);
        if (!map) {
            return false;
        }
        map->setPosition(entry.position);
        map->setScale(entry.scale);
        addChild(map);
    }
    return true;
}

}  // namespace tour
