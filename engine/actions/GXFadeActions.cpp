/*
 * Three opacity actions on the colour protocol. Fade in and fade out set the opacity from t alone,
 * ignoring the opacity at the start, and reverse into each other with the same duration. Fade to
 * reads the opacity at the start and steps from it to the target. Each update asks colorTarget for
 * the protocol and skips a node without one.
 */
#include "engine/actions/GXFadeActions.h"

#include "engine/actions/GXActionCopy.h"
#include "engine/actions/GXColorSteps.h"
#include "engine/base_nodes/GXProtocols.h"

namespace gx {

GXFadeIn* GXFadeIn::create(float d)
{
    auto* pAction = new GXFadeIn();
    pAction->initWithDuration(d);
    pAction->autorelease();
    return pAction;
}

GXObject* GXFadeIn::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXFadeIn> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    return copy.get();
}

void GXFadeIn::update(float t)
{
    if (GXRGBAProtocol* pRGBA = colorTarget()) {
        // Example: t = 0.5 gives 127.5, set as 127; t = 1 gives 255.
        pRGBA->setOpacity(gxTruncateToByte(t * 255));
    }
}

GXActionInterval* GXFadeIn::reverse()
{
    return GXFadeOut::create(m_fDuration);
}

GXFadeOut* GXFadeOut::create(float d)
{
    auto* pAction = new GXFadeOut();
    pAction->initWithDuration(d);
    pAction->autorelease();
    return pAction;
}

GXObject* GXFadeOut::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXFadeOut> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    return copy.get();
}

void GXFadeOut::update(float t)
{
    if (GXRGBAProtocol* pRGBA = colorTarget()) {
        // Example: t = 0.25 gives 191.25, set as 191; t = 1 gives 0.
        pRGBA->setOpacity(gxTruncateToByte((1 - t) * 255));
    }
}

GXActionInterval* GXFadeOut::reverse()
{
    return GXFadeIn::create(m_fDuration);
}

GXFadeTo::GXFadeTo() : m_toOpacity(0), m_fromOpacity(0) {}

GXFadeTo* GXFadeTo::create(float duration, std::uint8_t opacity)
{
    auto* pAction = new GXFadeTo();
    pAction->initWithDuration(duration, opacity);
    pAction->autorelease();
    return pAction;
}

bool GXFadeTo::initWithDuration(float duration, std::uint8_t opacity)
{
    GXActionInterval::initWithDuration(duration);
    m_toOpacity = opacity;
    return true;
}

GXObject* GXFadeTo::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXFadeTo> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    // The copy gets the target opacity; the starting opacity is read at the copy's own start.
    copy->initWithDuration(m_fDuration, m_toOpacity);
    return copy.get();
}

void GXFadeTo::startWithTarget(GXNode* pTarget)
{
    GXColorAction::startWithTarget(pTarget);
    if (GXRGBAProtocol* pRGBA = colorTarget()) {
        // This is read only when the node has the protocol; otherwise update does nothing, so the
        // stale value is never used.
        m_fromOpacity = pRGBA->getOpacity();
    }
}

void GXFadeTo::update(float t)
{
    if (GXRGBAProtocol* pRGBA = colorTarget()) {
        // Example: from 255 to 0 at t = 0.5 gives 255 − 127.5 = 127.5, set as 127.
        pRGBA->setOpacity(gxColorStep(m_fromOpacity, m_toOpacity, t));
    }
}

}  // namespace gx
