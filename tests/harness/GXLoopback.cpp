/*
 * Builds an IPv4 loopback address, in network byte order, for the given port.
 */
#include "tests/harness/GXLoopback.h"

#include <arpa/inet.h>

#include <cstdint>

namespace gx::test {

sockaddr_in gxLoopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace gx::test
