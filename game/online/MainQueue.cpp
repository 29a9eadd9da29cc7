#include "game/online/MainQueue.h"

#include <utility>

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"

MainQueue* MainQueue::shared()
{
    static MainQueue* s_pQueue = new MainQueue();
    return s_pQueue;
}

void MainQueue::Post(std::function<void()> work)
{
    MainQueue* queue = shared();
    queue->m_pending.push_back(std::move(work));
    if (!queue->m_bScheduled) {
        queue->m_bScheduled = true;
        gx::GXDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(queue, 0, false);
    }
}

void MainQueue::update(float)
{
    // Work that posts more work runs it in the frame after, not in this walk.
    std::vector<std::function<void()>> ready;
    ready.swap(m_pending);
    for (const auto& work : ready) {
        work();
    }
    if (m_pending.empty()) {
        m_bScheduled = false;
        gx::GXDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(this);
    }
}
