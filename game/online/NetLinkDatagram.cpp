/*
 * Wraps one ENet datagram socket for the local-network probe. Open binds every address at a port,
 * makes the socket non-blocking and broadcast-capable, and sets m_bOpen, which every other method
 * checks first. Close, also run by Open and the destructor, destroys the socket only while it is
 * open.
 */
#include <enet/enet.h>

#include "game/online/NetLink.h"

NetLink::Datagram::~Datagram()
{
    Close();
}

bool NetLink::Datagram::Open(uint16_t port, std::string* error)
{
    // Reopening drops any earlier socket first, so one object never holds two.
    Close();
    // Sockets need ENet set up, which Initialise does once per process.
    if (!NetLink::Initialise()) {
        if (error) {
            *error = "the network library could not start";
        }
        return false;
    }
    ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL) {
        if (error) {
            *error = "cannot open a network socket";
        }
        return false;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // Any bind failure is reported as the port being taken; the socket is destroyed first.
    if (enet_socket_bind(socket, &address) != 0) {
        enet_socket_destroy(socket);
        if (error) {
            *error = "port " + std::to_string(port) + " is taken";
        }
        return false;
    }
    // Non-blocking lets Receive return 0 at once when nothing waits.
    enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
    enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1);
    m_nSocket = socket;
    m_bOpen = true;
    return true;
}

void NetLink::Datagram::Close()
{
    if (m_bOpen) {
        enet_socket_destroy(m_nSocket);
        m_bOpen = false;
        m_nSocket = -1;
    }
}

uint16_t NetLink::Datagram::getPort() const
{
    ENetAddress address{};
    // With Open(0), this tells which port the system chose; 0 when closed.
    if (!m_bOpen || enet_socket_get_address(m_nSocket, &address) != 0) {
        return 0;
    }
    return address.port;
}

bool NetLink::Datagram::SendTo(const std::string& host, uint16_t port, const void* bytes, int length)
{
    if (!m_bOpen || !bytes || length <= 0) {
        return false;
    }
    ENetAddress address{};
    // Only a dotted address is read here, with no name lookup.
    if (enet_address_set_host_ip(&address, host.c_str()) != 0) {
        return false;
    }
    address.port = port;
    ENetBuffer buffer;
    buffer.data = const_cast<void*>(bytes);
    buffer.dataLength = static_cast<size_t>(length);
    return enet_socket_send(m_nSocket, &address, &buffer, 1) == length;
}

int NetLink::Datagram::Receive(uint8_t* buffer, int capacity, std::string* fromHost, uint16_t* fromPort)
{
    if (!m_bOpen || !buffer || capacity <= 0) {
        return -1;
    }
    ENetAddress address{};
    ENetBuffer into;
    into.data = buffer;
    into.dataLength = static_cast<size_t>(capacity);
    const int length = enet_socket_receive(m_nSocket, &address, &into, 1);
    // 0 (nothing waits) and -1 (error or oversized datagram) pass through, leaving fromHost and
    // fromPort untouched.
    if (length <= 0) {
        return length;
    }
    char host[64] = {};
    if (enet_address_get_host_ip(&address, host, sizeof(host)) != 0) {
        return -1;
    }
    if (fromHost) {
        *fromHost = host;
    }
    if (fromPort) {
        *fromPort = address.port;
    }
    return length;
}
