#pragma once

#include <netinet/in.h>

namespace gx::test {

// 127.0.0.1 at the port, the only address the network tests send to.
sockaddr_in gxLoopback(int port);

}  // namespace gx::test
