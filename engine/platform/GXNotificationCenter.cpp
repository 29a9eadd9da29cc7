/*
 * Keeps the list of registrations in one process-wide instance, guarded by a recursive mutex. Each
 * registration gets its own serial number. A post first collects the serials matching the name,
 * then looks each one up again before calling it. Because the mutex is recursive, a handler can
 * add, remove or post on the same thread without deadlocking.
 */
#include "engine/platform/GXNotificationCenter.h"

#include <algorithm>

namespace gx {

GXNotificationCenter* GXNotificationCenter::sharedNotificationCenter()
{
    // A function-local static is built once, on first use, even when several threads call at once.
    static GXNotificationCenter s_center;
    return &s_center;
}

void GXNotificationCenter::addObserver(const void* pObserver, const std::string& name, Handler handler)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Serials keep registrations apart even when the same observer registers twice under one name;
    // a post then calls both.
    m_observers.push_back(Observer{pObserver, name, std::move(handler), m_nextSerial++});
}

void GXNotificationCenter::removeObserver(const void* pObserver, const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [&](const Observer& o) { return o.pObserver == pObserver && o.name == name; }),
                      m_observers.end());
}

void GXNotificationCenter::removeAllObservers(const void* pObserver)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [&](const Observer& o) { return o.pObserver == pObserver; }),
                      m_observers.end());
}

void GXNotificationCenter::postNotification(const std::string& name, GXObject* pObject)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Handlers may change the list while they run: each registration present
    // at the post is called at most once, and only while it is still there.
    std::vector<unsigned long> serials;
    for (const Observer& observer : m_observers) {
        if (observer.name == name) {
            serials.push_back(observer.serial);
        }
    }
    for (unsigned long serial : serials) {
        auto it = std::find_if(m_observers.begin(), m_observers.end(),
                               [serial](const Observer& o) { return o.serial == serial; });
        if (it != m_observers.end()) {
            // Copied before the call: a handler that removes itself, or adds a registration and
            // makes the vector grow, would otherwise destroy the function while it is running.
            Handler handler = it->handler;
            handler(pObject);
        }
    }
}

}  // namespace gx
