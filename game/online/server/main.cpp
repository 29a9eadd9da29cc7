#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "game/online/server/RoomHost.h"

namespace {

const char kUsage[] =
    "usage: brimvale-server [--bind ADDR] [--port N] [--help]\n"
    "Hosts Brimvale's network rooms: pairs quick-match players, joins invited players by\n"
    "their room code and passes each game's packets to the other players of its room.\n"
    "  --bind ADDR  listen on this address only (default: every address)\n"
    "  --port N     listen on port N, 1 to 65535, or 0 for any free port (default %d)\n"
    "  --help, -h   print this and exit\n";

volatile std::sig_atomic_t s_stop = 0;

void Stop(int)
{
    s_stop = 1;
}

int BadOption(const std::string& why)
{
    std::fprintf(stderr, "brimvale-server: %s (see --help)\n", why.c_str());
    return 2;
}

bool ParsePort(const std::string& text, uint16_t* port)
{
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > 65535) {
        return false;
    }
    *port = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string address;
    uint16_t port = RoomHost::kDefaultPort;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::printf(kUsage, RoomHost::kDefaultPort);
            return 0;
        }
        if (option != "--bind" && option != "--port") {
            return BadOption("unknown option " + option);
        }
        if (i + 1 >= argc) {
            return BadOption(option + " needs a value");
        }
        const std::string value = argv[++i];
        if (option == "--port" && !ParsePort(value, &port)) {
            return BadOption("--port takes a number from 0 to 65535, not " + value);
        }
        if (option == "--bind") {
            if (value.empty()) {
                return BadOption("--bind needs an address");
            }
            address = value;
        }
    }

    RoomHost host(std::random_device{}());
    std::string error;
    if (!host.Open(address, port, &error)) {
        std::fprintf(stderr, "brimvale-server: cannot listen on %s:%d: %s\n", address.empty() ? "*" : address.c_str(),
                     port, error.c_str());
        return 2;
    }
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    std::printf("brimvale-server: listening on %s:%d\n", address.empty() ? "*" : address.c_str(), host.getPort());
    std::fflush(stdout);
    // A short wait on the sockets keeps a match's packets moving at once
    // and still lets a signal end the loop soon.
    while (!s_stop) {
        host.Service(10);
    }
    return 0;
}
