/*
 * Counts renames into a folder through a non-blocking inotify watch for IN_MOVED_TO. Each take
 * drains every queued event and counts those naming GameData.plist.
 */
#include "tests/harness/GXSaveWriteCounter.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace gx::test {

GXSaveWriteCounter::GXSaveWriteCounter(const std::string& folder)
    : m_fd(inotify_init1(IN_NONBLOCK)), m_watch(inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_TO))
{
}

GXSaveWriteCounter::~GXSaveWriteCounter()
{
    close(m_fd);
}

int GXSaveWriteCounter::take()
{
    int count = 0;
    alignas(inotify_event) char buffer[4096];
    // Because the descriptor is non-blocking, read returns -1 once the queue is empty, ending the
    // loop instead of waiting.
    for (ssize_t got; (got = read(m_fd, buffer, sizeof(buffer))) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            count += event->len > 0 && std::string(event->name) == "GameData.plist" ? 1 : 0;
            // Each event record is followed by len bytes of padded name, so the next one starts
            // after both.
            at += sizeof(inotify_event) + event->len;
        }
    }
    return count;
}

}  // namespace gx::test
