/*
 * Tints a node's RGB colour from the colour it has at start to a fixed colour. colorTarget gives
 * the target's colour interface; start and update both skip their work when it is null. Each
 * update steps the three channels separately with gxColorStep.
 */
#include "engine/actions/GXTintTo.h"

#include "engine/actions/GXActionCopy.h"
#include "engine/actions/GXColorSteps.h"
#include "engine/base_nodes/GXProtocols.h"

namespace gx {

GXTintTo::GXTintTo() : m_to{0, 0, 0}, m_from{0, 0, 0} {}

GXTintTo* GXTintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    auto* pAction = new GXTintTo();
    pAction->initWithDuration(duration, red, green, blue);
    pAction->autorelease();
    return pAction;
}

bool GXTintTo::initWithDuration(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    GXActionInterval::initWithDuration(duration);
    m_to = _gxColor3B{red, green, blue};
    return true;
}

GXObject* GXTintTo::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXTintTo> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_to.r, m_to.g, m_to.b);
    return copy.get();
}

void GXTintTo::startWithTarget(GXNode* pTarget)
{
    GXColorAction::startWithTarget(pTarget);
    if (GXRGBAProtocol* pRGBA = colorTarget()) {
        // The start colour is read only from a target that has colour; otherwise the previous
        // value is kept.
        m_from = pRGBA->getColor();
    }
}

void GXTintTo::update(float t)
{
    if (GXRGBAProtocol* pRGBA = colorTarget()) {
        // Each channel goes from its own start value to its own end value for the same t.
        pRGBA->setColor(_gxColor3B{gxColorStep(m_from.r, m_to.r, t), gxColorStep(m_from.g, m_to.g, t),
                                   gxColorStep(m_from.b, m_to.b, t)});
    }
}

}  // namespace gx
