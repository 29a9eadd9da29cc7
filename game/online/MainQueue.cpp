#include "game/online/MainQueue.h"

#include <utility>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"

namespace {

// Drains the queue from the director's per-frame updates while work waits,
// and takes itself off them once the queue is empty.
class MainQueueRunner : public gx::GXObject {
public:
    void Post(std::function<void()> work)
    {
        m_pending.push_back(std::move(work));
        // Taken off and put back, so the runner stands on the director's
        // scheduler of the moment once, whether it was on it, on a purged
        // one, or on none.
        gx::GXScheduler* scheduler = gx::GXDirector::sharedDirector()->getScheduler();
        scheduler->unscheduleUpdateForTarget(this);
        scheduler->scheduleUpdateForTarget(this, 0, false);
    }
    void Clear() { m_pending.clear(); }
    bool IsEmpty() const { return m_pending.empty(); }

    void update(float) override
    {
        std::vector<std::function<void()>> ready;
        ready.swap(m_pending);
        for (auto& work : ready) {
            work();
        }
        if (m_pending.empty()) {
            gx::GXDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(this);
        }
    }

private:
    std::vector<std::function<void()>> m_pending;
};

MainQueueRunner* runner()
{
    // Kept for the whole process, as the services whose results it carries.
    static MainQueueRunner* s_runner = new MainQueueRunner();
    return s_runner;
}

}  // namespace

void MainQueue::Post(std::function<void()> work)
{
    if (work) {
        runner()->Post(std::move(work));
    }
}

void MainQueue::Clear()
{
    runner()->Clear();
}

bool MainQueue::IsEmpty()
{
    return runner()->IsEmpty();
}
