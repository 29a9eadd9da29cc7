/*
 * Relays UDP datagrams between a client and a target on loopback through two sockets. The front
 * socket, bound to the listen port, takes the client's datagrams and returns answers to it; the
 * back socket, on a system-chosen port, talks to the target. A worker thread started by the
 * constructor runs the loop, drawing faults from a seeded generator and keeping survivors in a
 * time-ordered queue until due. Counters and the blackout end are atomics shared with the test's
 * thread, and the destructor joins the thread before closing the sockets.
 */
#include "tests/harness/GXLossyRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "tests/harness/GXLoopback.h"

namespace gx::test {

namespace {

using Clock = std::chrono::steady_clock;

int boundSocket(int port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        return -1;
    }
    const sockaddr_in address = gxLoopback(port);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A datagram waiting to go: the socket to send from, the destination, and its own copy of the
// bytes, since the receive buffer is reused for every datagram.
struct Held {
    int fd;
    sockaddr_in to;
    std::vector<uint8_t> bytes;
};

}  // namespace

GXLossyRelay::GXLossyRelay(int listenPort, int targetPort, const GXLinkFaults& faults, unsigned seed)
{
    m_front = boundSocket(listenPort);
    m_back = boundSocket(0);
    m_bStarted = m_front >= 0 && m_back >= 0;
    if (m_bStarted) {
        // The thread gets its own copies of the faults and seed, and starts only when both sockets
        // opened.
        m_thread = std::thread([=] { run(targetPort, faults, seed); });
    }
}

GXLossyRelay::GXLossyRelay(int listenPort, int targetPort, double dropShare, int delayMilliseconds, unsigned seed)
    : GXLossyRelay(listenPort, targetPort, GXLinkFaults{dropShare, delayMilliseconds}, seed)
{
}

GXLossyRelay::~GXLossyRelay()
{
    // The loop checks the flag at least every 20 ms, so join returns soon after; the sockets are
    // closed only once the thread can no longer use them.
    m_bStop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    for (const int fd : {m_front, m_back}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void GXLossyRelay::blackout(std::chrono::milliseconds length)
{
    // Kept as a steady clock count so the loop can compare it atomically with the current time.
    m_blackoutEnd = (Clock::now() + length).time_since_epoch().count();
}

void GXLossyRelay::run(int targetPort, GXLinkFaults faults, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    const sockaddr_in target = gxLoopback(targetPort);
    sockaddr_in client{};
    bool clientKnown = false;
    // Held datagrams by the time they are due; of two due at once, the one
    // that came first leaves first.
    std::multimap<Clock::time_point, Held> held;
    // Large enough for any UDP datagram.
    std::vector<uint8_t> buffer(65536);
    const auto hold = [&](Clock::time_point due, int fd, const sockaddr_in& to, ssize_t length) {
        held.emplace(due, Held{fd, to, std::vector<uint8_t>(buffer.begin(), buffer.begin() + length)});
    };
    while (!m_bStop) {
        // Awake for the next datagram due, or now and then to see the stop.
        int wait = 20;
        if (!held.empty()) {
            // Rounded up, so the poll never wakes before the earliest held datagram is due; one
            // already late gives 0, and the poll returns at once.
            const auto until = std::chrono::ceil<std::chrono::milliseconds>(held.begin()->first - Clock::now());
            wait = static_cast<int>(std::clamp<long long>(until.count(), 0, wait));
        }
        pollfd fds[2] = {{m_front, POLLIN, 0}, {m_back, POLLIN, 0}};
        poll(fds, 2, wait);
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & POLLIN)) {
                continue;
            }
            sockaddr_in from{};
            socklen_t fromLength = sizeof(from);
            const ssize_t length =
                recvfrom(fds[i].fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (length < 0) {
                continue;
            }
            const bool outward = fds[i].fd == m_front;
            if (outward) {
                // The latest sender to the front socket becomes the client that answers go back
                // to; replies arriving before any client has written are discarded.
                client = from;
                clientKnown = true;
            } else if (!clientKnown) {
                continue;
            }
            const auto now = Clock::now();
            // Every draw is made for every datagram, in one order, so that a
            // seed gives the same faults to the same stream.
            const bool lost = draw(random) < faults.drop;
            const double jitter = (draw(random) * 2.0 - 1.0) * faults.jitterMilliseconds;
            const bool early = draw(random) < faults.reorder;
            const bool twice = draw(random) < faults.duplicate;
            // The blackout is checked only after all four draws, so the random sequence stays in
            // step whether or not a blackout happens.
            if (lost || now.time_since_epoch().count() < m_blackoutEnd) {
                ++m_nDropped;
                continue;
            }
            const int fd = outward ? m_back : m_front;
            const sockaddr_in& to = outward ? target : client;
            // A reordered datagram gets no delay and so leaves ahead of those already held;
            // otherwise the delay is delay plus jitter, floored at zero: with 50 ms delay and 20
            // ms jitter, a draw of 0.25 gives jitter -10 and a 40 ms delay.
            const double delay = early ? 0.0 : std::max(0.0, faults.delayMilliseconds + jitter);
            m_nReordered += early ? 1 : 0;
            const auto due = now + std::chrono::microseconds(static_cast<long long>(delay * 1000.0));
            hold(due, fd, to, length);
            if (twice) {
                ++m_nDuplicated;
                // The copy leaves 1 + jitter/2 whole milliseconds after the original: a jitter of
                // 10 gives 6 ms.
                hold(due + std::chrono::milliseconds(1 + faults.jitterMilliseconds / 2), fd, to, length);
            }
        }
        const auto now = Clock::now();
        // Sends every datagram now due, earliest first, and counts each one sent as passed.
        while (!held.empty() && held.begin()->first <= now) {
            const Held& next = held.begin()->second;
            sendto(next.fd, next.bytes.data(), next.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&next.to),
                   sizeof(next.to));
            ++m_nPassed;
            held.erase(held.begin());
        }
    }
}

}  // namespace gx::test
