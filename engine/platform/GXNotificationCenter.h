#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace gx {

class GXObject;

// Posted by the host: the window lost the focus, got it back, is closing.
constexpr const char* kGXApplicationWillResignActive = "UIApplicationWillResignActiveNotification";
constexpr const char* kGXApplicationDidBecomeActive = "UIApplicationDidBecomeActiveNotification";
constexpr const char* kGXApplicationWillTerminate = "UIApplicationWillTerminateNotification";

// The process's one notification centre: observers register a handler for a
// name, and a post calls every handler of that name on the posting thread.
// Posting, adding and removing are safe from any thread. Handlers run with the
// centre's lock held, so that once removeObserver returns, that handler is
// never called again; a handler may add and remove observers itself, but must
// not wait for another thread that posts.
class GXNotificationCenter {
public:
    using Handler = std::function<void(GXObject* pObject)>;

    static GXNotificationCenter* sharedNotificationCenter();

    // pObserver only identifies the registration for removal; it is not retained.
    void addObserver(const void* pObserver, const std::string& name, Handler handler);
    void removeObserver(const void* pObserver, const std::string& name);
    void removeAllObservers(const void* pObserver);
    void postNotification(const std::string& name, GXObject* pObject = nullptr);

private:
    struct Observer {
        const void* pObserver;
        std::string name;
        Handler handler;
        unsigned long serial;
    };

    std::recursive_mutex m_mutex;
    std::vector<Observer> m_observers;
    unsigned long m_nextSerial = 0;
};

}  // namespace gx
