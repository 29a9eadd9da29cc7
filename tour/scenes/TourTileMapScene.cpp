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
    if (GXTMXTiledMap* ortho = GXTMXTiledMap::create("maps/ortho_zlib.tmx")) {
        ortho->setPosition(GXPoint(60, 120));
        ortho->setScale(1.25f);
        addChild(ortho);
    }
    if (GXTMXTiledMap* iso = GXTMXTiledMap::create("maps/iso.tmx")) {
        iso->setPosition(GXPoint(560, 200));
        iso->setScale(1.5f);
        addChild(iso);
    }
    return true;
}

}  // namespace tour
