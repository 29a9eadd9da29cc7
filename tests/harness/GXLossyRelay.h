#pragma once

#include <atomic>
#include <chrono>
#include <thread>

namespace gx::test {

// What a bad link does to each datagram, the same both ways.
struct GXLinkFaults {
    // The share of datagrams lost.
    double drop = 0.0;
    // How long a datagram takes, and how much more or less (evenly spread)
    // each one may take: with jitter, datagrams overtake one another.
    int delayMilliseconds = 0;
    int jitterMilliseconds = 0;
    // The share of datagrams that skip the queue and go at once, ahead of
    // those held before them.
    double reorder = 0.0;
    // The share of datagrams that arrive twice (the copy a little later).
    double duplicate = 0.0;
};

// A bad link between two games on this machine: it listens on
// 127.0.0.1:listenPort, passes each datagram from there on to
// 127.0.0.1:targetPort and each answer back to the sender, and on the way
// does what the faults say, both ways. The faults follow the seed, so a run
// can be repeated as far as the games' own timing allows.
class GXLossyRelay {
public:
    GXLossyRelay(int listenPort, int targetPort, const GXLinkFaults& faults, unsigned seed);
    // Drops a share and holds every other datagram back for a while.
    GXLossyRelay(int listenPort, int targetPort, double dropShare, int delayMilliseconds, unsigned seed);
    ~GXLossyRelay();
    GXLossyRelay(const GXLossyRelay&) = delete;
    GXLossyRelay& operator=(const GXLossyRelay&) = delete;

    // False when a socket could not be had (the port is taken).
    bool started() const { return m_bStarted; }
    int passed() const { return m_nPassed; }
    int dropped() const { return m_nDropped; }
    int duplicated() const { return m_nDuplicated; }
    int reordered() const { return m_nReordered; }

    // From now on nothing passes, either way, for the time given.
    void blackout(std::chrono::milliseconds length);

private:
    void run(int targetPort, GXLinkFaults faults, unsigned seed);

    int m_front = -1;
    int m_back = -1;
    bool m_bStarted = false;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nPassed{0};
    std::atomic<int> m_nDropped{0};
    std::atomic<int> m_nDuplicated{0};
    std::atomic<int> m_nReordered{0};
    // The end of a blackout, on the steady clock's count; 0 when none.
    std::atomic<long long> m_blackoutEnd{0};
    std::thread m_thread;
};

}  // namespace gx::test
