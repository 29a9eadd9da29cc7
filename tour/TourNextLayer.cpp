#include "tour/TourNextLayer.h"

#include "engine/GXDirector.h"
#include "engine/foundation/gxCreate.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionFade.h"
#include "engine/platform/linux/GXLifeCycle.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "tour/TourScenes.h"

namespace tour {

using namespace gx;

namespace {

// Ahead of the scenes' own delegates, which register at priority 0 and may swallow.
constexpr int kNextLayerPriority = -1;

}  // namespace

TourNextLayer* TourNextLayer::create(std::size_t sceneIndex)
{
    return gxCreate<TourNextLayer>(
        [sceneIndex](TourNextLayer* layer) { return layer->initWithSceneIndex(sceneIndex); });
}

bool TourNextLayer::initWithSceneIndex(std::size_t sceneIndex)
{
    if (!GXLayer::init()) {
        return false;
    }
    m_uSceneIndex = sceneIndex;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void TourNextLayer::registerWithTouchDispatcher()
{
    GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kNextLayerPriority, false);
}

bool TourNextLayer::gxTouchBegan(GXTouch*, GXEvent*)
{
    return true;
}

void TourNextLayer::gxTouchEnded(GXTouch*, GXEvent*)
{
    // A scene that cannot be made is passed over; the tour stays put when
    // no other can.
    const std::size_t count = tourScenes().size();
    for (std::size_t step = 1; step < count; ++step) {
        if (GXScene* next = tourScene((m_uSceneIndex + step) % count)) {
            GXDirector::sharedDirector()->replaceScene(GXTransitionFade::create(kTourFadeTime, next, {0, 0, 0}));
            return;
        }
    }
}

void TourNextLayer::onKeyBack()
{
    GXLifeCycle::sharedLifeCycle()->requestEnd();
}

}  // namespace tour
