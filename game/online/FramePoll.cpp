#include "game/online/FramePoll.h"

#include "engine/GXDirector.h"

// The running flag keeps the target registered with the director at most once, so Start and Stop
// may repeat.
void FramePoll::Start()
{
    if (!m_bRunning) {
        gx::GXDirector::sharedDirector()->addUnpausableTarget(m_pTarget);
        m_bRunning = true;
    }
}

void FramePoll::Stop()
{
    if (m_bRunning) {
        gx::GXDirector::sharedDirector()->removeUnpausableTarget(m_pTarget);
        m_bRunning = false;
    }
}
