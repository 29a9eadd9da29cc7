#pragma once

#include <atomic>
#include <thread>

namespace gx::test {

// A bad link between two games on this machine: it listens on
// 127.0.0.1:listenPort, passes each datagram from there on to
// 127.0.0.1:targetPort and each answer back to the sender, and on the way
// drops a share of them and holds every other one back for a while, both
// ways. The losses follow the seed, so a run can be repeated.
class GXLossyRelay {
public:
    GXLossyRelay(int listenPort, int targetPort, double dropShare, int delayMilliseconds, unsigned seed);
    ~GXLossyRelay();
    GXLossyRelay(const GXLossyRelay&) = delete;
    GXLossyRelay& operator=(const GXLossyRelay&) = delete;

    // False when a socket could not be had (the port is taken).
    bool started() const { return m_bStarted; }
    int passed() const { return m_nPassed; }
    int dropped() const { return m_nDropped; }

private:
    void run(int targetPort, double dropShare, int delayMilliseconds, unsigned seed);

    int m_front = -1;
    int m_back = -1;
    bool m_bStarted = false;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nPassed{0};
    std::atomic<int> m_nDropped{0};
    std::thread m_thread;
};

}  // namespace gx::test
