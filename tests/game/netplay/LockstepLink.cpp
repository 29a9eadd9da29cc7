/*
 * Serves as the game's packet transport in these tests, relaying packets over a loopback TCP
 * socket in frame-sized batches. `SendData` only queues each packet, with a length prefix, in the
 * outbox. `exchange` writes the outbox followed by an end marker and the caller's word. It then
 * reads the peer's packets, handing each to `ReceivePacket`, until it meets the peer's marker, and
 * returns the peer's word. One side builds the link with the listening constructor and must call
 * `accept` before exchanging; the other uses the connecting constructor. The text calls carry
 * final results outside the framing.
 */
#include "tests/game/netplay/LockstepLink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "game/online/KZLeaderBoard.h"
#include "game/online/PacketRouter.h"
#include "tests/harness/GXLoopback.h"

namespace {

// A frame's packets end with this length, followed by the side's word.
constexpr uint32_t kFrameEnd = 0xFFFFFFFFu;
// A length above this can only come from a broken stream, so reading stops there. This limit also
// keeps real lengths apart from the end marker.
constexpr uint32_t kLongestPacket = 4096;
// A peer that says nothing for this long has gone.
constexpr int kPatienceMilliseconds = 60000;

// Disables Nagle's algorithm, so each small frame goes out at once instead of waiting to be merged
// with the next.
void noDelay(int socket)
{
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
}

}  // namespace

// Binding port 0 lets the kernel choose a free port, and `getsockname` reads that port back. On
// any failure `m_port` is not assigned and the link is not registered as the transport.
LockstepLink::LockstepLink()
{
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = gx::test::gxLoopback(0);
    socklen_t size = sizeof(address);
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_listener, 1) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return;
    }
    m_port = ntohs(address.sin_port);
    IOS_TO_CPP::KZLeaderBoard::sharedInstance()->SetTransport(this);
}

// On a failed connect the socket is closed and set to -1, and the link is not registered as the
// transport.
LockstepLink::LockstepLink(int port) : m_port(port)
{
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = gx::test::gxLoopback(port);
    if (m_socket < 0 || connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        if (m_socket >= 0) {
            close(m_socket);
        }
        m_socket = -1;
        return;
    }
    noDelay(m_socket);
    IOS_TO_CPP::KZLeaderBoard::sharedInstance()->SetTransport(this);
}

// Unregisters the link first, so the leaderboard singleton is not left holding a pointer to a
// destroyed link.
LockstepLink::~LockstepLink()
{
    IOS_TO_CPP::KZLeaderBoard::sharedInstance()->SetTransport(nullptr);
    if (m_socket >= 0) {
        close(m_socket);
    }
    if (m_listener >= 0) {
        close(m_listener);
    }
}

bool LockstepLink::accept()
{
    pollfd waiting{m_listener, POLLIN, 0};
    if (m_listener < 0 || poll(&waiting, 1, kPatienceMilliseconds) != 1) {
        return false;
    }
    m_socket = ::accept(m_listener, nullptr, nullptr);
    if (m_socket >= 0) {
        noDelay(m_socket);
    }
    return m_socket >= 0;
}

// The length prefix is 4 bytes in host byte order, which both processes share on one machine. For
// example, a 12-byte packet adds 16 bytes to the outbox. The third argument is ignored.
bool LockstepLink::SendData(const void* bytes, int length, bool)
{
    const auto size = static_cast<uint32_t>(length);
    const auto* first = static_cast<const uint8_t*>(bytes);
    const auto* sizeBytes = reinterpret_cast<const uint8_t*>(&size);
    m_outbox.insert(m_outbox.end(), sizeBytes, sizeBytes + sizeof(size));
    m_outbox.insert(m_outbox.end(), first, first + length);
    ++m_sent;
    return true;
}

bool LockstepLink::writeAll(const void* bytes, size_t length)
{
    const auto* at = static_cast<const uint8_t*>(bytes);
    while (length > 0) {
        // `MSG_NOSIGNAL` makes a closed peer produce an error return instead of a SIGPIPE that
        // would end the process.
        const ssize_t written = send(m_socket, at, length, MSG_NOSIGNAL);
        if (written <= 0) {
            return false;
        }
        at += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool LockstepLink::readAll(void* bytes, size_t length)
{
    auto* at = static_cast<uint8_t*>(bytes);
    while (length > 0) {
        pollfd waiting{m_socket, POLLIN, 0};
        if (poll(&waiting, 1, kPatienceMilliseconds) != 1) {
            return false;
        }
        const ssize_t got = recv(m_socket, at, length, 0);
        // A return of 0 means the peer closed the connection.
        if (got <= 0) {
            return false;
        }
        at += got;
        length -= static_cast<size_t>(got);
    }
    return true;
}

bool LockstepLink::exchange(uint32_t word, uint32_t* peerWord)
{
    const uint32_t end[2] = {kFrameEnd, word};
    m_outbox.insert(m_outbox.end(), reinterpret_cast<const uint8_t*>(end),
                    reinterpret_cast<const uint8_t*>(end) + sizeof(end));
    std::vector<uint8_t> outgoing;
    // The outbox is emptied before reading, so packets the game sends while handling the peer's
    // packets go into the next frame.
    outgoing.swap(m_outbox);
    if (!writeAll(outgoing.data(), outgoing.size())) {
        return false;
    }
    for (;;) {
        uint32_t size = 0;
        if (!readAll(&size, sizeof(size))) {
            return false;
        }
        // No real packet can have this length, since it exceeds `kLongestPacket`.
        if (size == kFrameEnd) {
            return readAll(peerWord, sizeof(*peerWord));
        }
        if (size > kLongestPacket) {
            return false;
        }
        std::vector<uint8_t> packet(size);
        if (!readAll(packet.data(), size)) {
            return false;
        }
        ++m_received;
        ReceivePacket(packet.data(), static_cast<int>(size));
    }
}

// The text carries a length prefix but no frame marker, so it must be read with `receiveText`
// outside of `exchange`.
bool LockstepLink::sendText(const std::string& text)
{
    const auto size = static_cast<uint32_t>(text.size());
    return writeAll(&size, sizeof(size)) && writeAll(text.data(), text.size());
}

bool LockstepLink::receiveText(std::string* text)
{
    uint32_t size = 0;
    if (!readAll(&size, sizeof(size)) || size > kLongestPacket) {
        return false;
    }
    text->resize(size);
    return readAll(text->data(), size);
}
