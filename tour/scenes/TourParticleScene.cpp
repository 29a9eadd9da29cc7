/*
 * Shows particle systems: a fire and a swirl that stay for the whole scene, and a burst of sparks
 * every 1.5 s. Each burst removes itself when it is spent, and successive bursts cycle through
 * three places.
 */
#include "tour/scenes/TourParticleScene.h"

#include "engine/foundation/gxCreate.h"
#include "engine/particle_nodes/GXParticleSystemQuad.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;

namespace {

constexpr gxColor3B kBackground = {20, 20, 35};

GXParticleSystemQuad* placedSystem(const char* list, float x, float y)
{
    GXParticleSystemQuad* system = GXParticleSystemQuad::create(list);
    if (system) {
        system->setPosition(GXPoint(x, y));
    }
    return system;
}

}  // namespace

GXScene* TourParticleScene::createScene()
{
    return gxCreate<TourParticleScene>([](TourParticleScene* scene) { return scene->init(); });
}

bool TourParticleScene::init()
{
    if (!GXScene::init()) {
        return false;
    }
    addChild(tourPanel(kBackground, GXSize(960, 640)));
    if (GXParticleSystemQuad* fire = placedSystem("particles/fire.plist", 240, 160)) {
        addChild(fire);
    }
    if (GXParticleSystemQuad* swirl = placedSystem("particles/swirl.plist", 700, 380)) {
        addChild(swirl);
    }
    schedule(static_cast<GXScheduleSelector>(&TourParticleScene::burst), 1.5f);
    // Fired once by hand so the first burst does not wait 1.5 s for the schedule.
    burst(0);
    return true;
}

// Each burst goes off at the next of three places and leaves the scene by
// itself when it is spent.
void TourParticleScene::burst(float)
{
    static const GXPoint kPlaces[] = {{480, 420}, {380, 300}, {580, 300}};
    // m_nBursts counts 0, 1, 2, 3, ..., which picks places 0, 1, 2, 0, and so on.
    const GXPoint& place = kPlaces[m_nBursts++ % 3];
    if (GXParticleSystemQuad* sparks = placedSystem("particles/sparks.plist", place.x, place.y)) {
        // Each burst leaves the scene by itself once spent, so the scene does not collect old
        // bursts.
        sparks->setAutoRemoveOnFinish(true);
        addChild(sparks);
    }
}

}  // namespace tour
