#include "engine/platform/linux/GXDisplayLink.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace gx {

namespace {

std::vector<GXDisplayLink*>& scheduledLinks()
{
    static std::vector<GXDisplayLink*> links;
    return links;
}

}  // namespace

GXDisplayLink::GXDisplayLink(std::function<void()> action) : m_action(std::move(action)) {}

GXDisplayLink::~GXDisplayLink()
{
    invalidate();
}

void GXDisplayLink::setFrameInterval(int nFrameInterval)
{
    m_nFrameInterval = std::max(1, nFrameInterval);
}

void GXDisplayLink::addToRunLoop()
{
    if (m_bScheduled || m_bInvalid) {
        return;
    }
    m_bScheduled = true;
    m_nRefreshes = 0;
    scheduledLinks().push_back(this);
}

void GXDisplayLink::invalidate()
{
    m_bInvalid = true;
    if (m_bScheduled) {
        m_bScheduled = false;
        auto& links = scheduledLinks();
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
}

void GXDisplayLink::refresh()
{
    if (++m_nRefreshes >= m_nFrameInterval) {
        m_nRefreshes = 0;
        // The action may destroy this link (a frame that changes the
        // animation interval replaces it), so it runs from a copy that
        // outlives the link.
        const std::function<void()> action = m_action;
        action();
    }
}

void GXDisplayLink::displayDidRefresh()
{
    // An action may invalidate links (its own included) or schedule new ones:
    // walk a copy and skip whatever left the run loop meanwhile.
    const std::vector<GXDisplayLink*> links = scheduledLinks();
    for (GXDisplayLink* link : links) {
        const auto& current = scheduledLinks();
        if (std::find(current.begin(), current.end(), link) != current.end()) {
            link->refresh();
        }
    }
}

bool GXDisplayLink::hasScheduledLinks()
{
    return !scheduledLinks().empty();
}

}  // namespace gx
