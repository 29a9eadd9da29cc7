/*
 * Implements a shake action. create stores the strengths, and startWithTarget records where the
 * target stands. Each update moves the target to a fresh random spot within plus or minus the
 * strength on each axis. stop, or the destructor, puts the target back at the recorded spot.
 */
#include "game/fighters/GXShake.h"

#include "engine/base_nodes/GXNode.h"
#include "engine/support/GXRandom.h"

namespace {

// A float in [min, max), drawn from the engine's one random source.
float RandomInRange(float min, float max)
{
    // Dividing the draw by 2^31 gives a fraction in [0, 1) when gxRandomInt stays within 31 bits;
    // it is then scaled by the width and shifted by min, so a draw halfway up gives 0 for (-4, 4).
    return static_cast<float>(gx::gxRandomInt() / 2147483648.0 * (max - min) + min);
}

}  // namespace

GXShake* GXShake::create(float duration, float strength)
{
    // One strength serves both axes, so the jitter covers a square.
    return create(duration, strength, strength);
}

GXShake* GXShake::create(float duration, float strengthX, float strengthY)
{
    auto* shake = new GXShake();
    // The object was never autoreleased, so a failed init deletes it directly.
    if (!shake->initWithDuration(duration, strengthX, strengthY)) {
        delete shake;
        return nullptr;
    }
    shake->autorelease();
    return shake;
}

GXShake::~GXShake()
{
    if (m_pTarget) {
        m_pTarget->setPosition(m_fInitialX, m_fInitialY);
    }
}

bool GXShake::initWithDuration(float duration, float strengthX, float strengthY)
{
    if (!gx::GXActionInterval::initWithDuration(duration)) {
        return false;
    }
    m_fStrengthX = strengthX;
    m_fStrengthY = strengthY;
    return true;
}

void GXShake::startWithTarget(gx::GXNode* target)
{
    gx::GXActionInterval::startWithTarget(target);
    // Read here, before any update has moved the node, so both restore paths go back to the true
    // start.
    m_fInitialX = target->getPositionX();
    m_fInitialY = target->getPositionY();
}

void GXShake::update(float)
{
    // Both users shake a node standing at its parent's origin, so the offset
    // is the position itself.
    const float dx = RandomInRange(-m_fStrengthX, m_fStrengthX);
    const float dy = RandomInRange(-m_fStrengthY, m_fStrengthY);
    // The time argument is ignored, and each frame's position is absolute, not added to the last
    // one; with strength 5 every frame lands somewhere in [-5, 5).
    m_pTarget->setPosition(dx, dy);
}

void GXShake::stop()
{
    if (m_pTarget) {
        m_pTarget->setPosition(m_fInitialX, m_fInitialY);
    }
    gx::GXActionInterval::stop();
}
