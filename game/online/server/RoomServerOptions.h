#pragma once

#include <cstdint>
#include <string>

#include "game/online/server/RoomHost.h"
#include "game/online/server/RoomServer.h"

// What brimvale-server's command line asks for.
struct RoomServerOptions {
    // --help or -h: print the usage and do nothing else.
    bool help = false;
    // Empty listens on every address.
    std::string address;
    uint16_t port = RoomHost::kDefaultPort;
    RoomServer::Limits limits;
};

// Reads the command line; the first --help ends the reading. False, with a
// one-line reason in error that quotes at most the start of a value, for an
// unknown option, a missing value or a number out of its range.
bool ParseRoomServerOptions(int argc, const char* const* argv, RoomServerOptions* options, std::string* error);
