#include "tests/harness/GXLossyRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <deque>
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

struct Held {
    Clock::time_point due;
    int fd;
    sockaddr_in to;
    std::vector<uint8_t> bytes;
};

}  // namespace

GXLossyRelay::GXLossyRelay(int listenPort, int targetPort, double dropShare, int delayMilliseconds, unsigned seed)
{
    m_front = boundSocket(listenPort);
    m_back = boundSocket(0);
    m_bStarted = m_front >= 0 && m_back >= 0;
    if (m_bStarted) {
        m_thread = std::thread([=] { run(targetPort, dropShare, delayMilliseconds, seed); });
    }
}

GXLossyRelay::~GXLossyRelay()
{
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

void GXLossyRelay::run(int targetPort, double dropShare, int delayMilliseconds, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    const sockaddr_in target = gxLoopback(targetPort);
    sockaddr_in client{};
    bool clientKnown = false;
    // Every datagram is held for the same time, so they leave in the order they came.
    std::deque<Held> held;
    std::vector<uint8_t> buffer(65536);
    while (!m_bStop) {
        pollfd fds[2] = {{m_front, POLLIN, 0}, {m_back, POLLIN, 0}};
        poll(fds, 2, 5);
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
                client = from;
                clientKnown = true;
            } else if (!clientKnown) {
                continue;
            }
            if (draw(random) < dropShare) {
                ++m_nDropped;
                continue;
            }
            held.push_back({Clock::now() + std::chrono::milliseconds(delayMilliseconds), outward ? m_back : m_front,
                            outward ? target : client, std::vector<uint8_t>(buffer.begin(), buffer.begin() + length)});
        }
        const auto now = Clock::now();
        while (!held.empty() && held.front().due <= now) {
            const Held& next = held.front();
            sendto(next.fd, next.bytes.data(), next.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&next.to),
                   sizeof(next.to));
            ++m_nPassed;
            held.pop_front();
        }
    }
}

}  // namespace gx::test
