/*
 * Runs the fade as a single action sequence on a coloured curtain added as a child at z-order 2.
 * The sequence fades in, swaps the scenes, fades out, then hands over through finish.
 */
#include "engine/layers_scenes_transitions_nodes/GXTransitionFade.h"

#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/gxCreate.h"
#include "engine/layers_scenes_transitions_nodes/GXLayerColor.h"

namespace gx {

GXTransitionFade::GXTransitionFade() : m_tColor{0, 0, 0, 0} {}

GXTransitionFade* GXTransitionFade::create(float duration, GXScene* scene, const _gxColor3B& color)
{
    return gxCreate<GXTransitionFade>([&](GXTransitionFade* p) { return p->initWithDuration(duration, scene, color); });
}

bool GXTransitionFade::initWithDuration(float t, GXScene* scene, const _gxColor3B& color)
{
    if (!GXTransitionScene::initWithDuration(t, scene)) {
        return false;
    }
    // Alpha is 0, so the curtain starts invisible and FadeIn brings it to full opacity.
    m_tColor = _gxColor4B{color.r, color.g, color.b, 0};
    return true;
}

bool GXTransitionFade::initWithDuration(float t, GXScene* scene)
{
    return initWithDuration(t, scene, _gxColor3B{0, 0, 0});
}

void GXTransitionFade::onStartRunning()
{
    GXTransitionScene::onStartRunning();

    GXLayerColor* pCurtain = GXLayerColor::create(m_tColor);
    // The incoming scene stays hidden until hideOutShowIn at the midpoint, when the curtain is
    // fully opaque.
    m_pInScene->setVisible(false);
    addChild(pCurtain, 2, kSceneFade);

    GXNode* pFading = getChildByTag(kSceneFade);
    // Each half takes half the duration: a duration of 1 gives 0.5 for covering and 0.5 for
    // uncovering.
    const float half = m_fDuration / 2;
    pFading->runAction(GXSequence::create(
        GXFadeIn::create(half),
        GXCallFunc::create(this, static_cast<GXCallFuncSelector>(&GXTransitionScene::hideOutShowIn)),
        GXFadeOut::create(half), GXCallFunc::create(this, static_cast<GXCallFuncSelector>(&GXTransitionScene::finish)),
        nullptr));
}

void GXTransitionFade::onStopRunning()
{
    GXTransitionScene::onStopRunning();
    // Cleaned up, so that a fade stopped half way does not keep its curtain's
    // action, and through it the transition, alive.
    removeChildByTag(kSceneFade, true);
}

}  // namespace gx
