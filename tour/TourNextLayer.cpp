#include "tour/TourNextLayer.h"

#include "engine/GXDirector.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionFade.h"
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
    auto* layer = new TourNextLayer(sceneIndex);
    layer->init();
    layer->setTouchEnabled(true);
    layer->autorelease();
    return layer;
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
    const std::size_t next = (m_uSceneIndex + 1) % tourScenes().size();
    GXDirector::sharedDirector()->replaceScene(GXTransitionFade::create(kTourFadeTime, tourScene(next), {0, 0, 0}));
}

}  // namespace tour
