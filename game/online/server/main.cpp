#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/platform/GXCommon.h"
#include "game/online/server/RoomHost.h"

namespace {

const char kUsage[] =
    "usage: brimvale-server [--bind ADDR] [--port N] [--per-address N] [--sign-in-seconds N]\n"
    "                       [--look-up-ms N] [--help]\n"
    "Hosts Brimvale's network rooms: pairs quick-match players, joins invited players by\n"
    "their room code and passes each game's packets to the other players of its room.\n"
    "  --bind ADDR          listen on this address only (default: every address)\n"
    "  --port N             listen on port N, 1 to 65535, or 0 for any free port (default %d)\n"
    "  --per-address N      connections one address may hold, 1 to %d (default %d)\n"
    "  --sign-in-seconds N  drop a connection that has not signed in after N seconds,\n"
    "                       1 to 600 (default %u)\n"
    "  --look-up-ms N       room codes one player or address may try at most one per N ms,\n"
    "                       the wait doubling after each wrong code; 0 to 60000, 0 for no\n"
    "                       limit (default %u)\n"
    "  --help, -h           print this and exit\n"
    "What the server does and refuses is logged on stderr.\n";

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

// A whole number from lowest to highest, digits only.
bool ParseNumber(const std::string& text, long lowest, long highest, long* number)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < lowest || value > highest) {
        return false;
    }
    *number = value;
    return true;
}

void LogToStderr(const std::string& line)
{
    std::fprintf(stderr, "brimvale-server: %s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    std::string address;
    long port = RoomHost::kDefaultPort;
    RoomServer::Limits limits;
    long perAddress = limits.connectionsPerAddress;
    long signInSeconds = static_cast<long>(limits.signInMs / 1000);
    long lookUpMs = static_cast<long>(limits.lookUpSpacingMs);
    struct Number {
        const char* option;
        long lowest;
        long highest;
        long* value;
    };
    const Number numbers[] = {
        {"--port", 0, 65535, &port},
        {"--per-address", 1, RoomHost::kMaxPeers, &perAddress},
        {"--sign-in-seconds", 1, 600, &signInSeconds},
        {"--look-up-ms", 0, 60000, &lookUpMs},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::printf(kUsage, RoomHost::kDefaultPort, RoomHost::kMaxPeers, limits.connectionsPerAddress,
                        limits.signInMs / 1000, limits.lookUpSpacingMs);
            return 0;
        }
        const Number* number = nullptr;
        for (const Number& candidate : numbers) {
            number = option == candidate.option ? &candidate : number;
        }
        if (option != "--bind" && !number) {
            return BadOption("unknown option " + option);
        }
        if (i + 1 >= argc) {
            return BadOption(option + " needs a value");
        }
        const std::string value = argv[++i];
        if (number && !ParseNumber(value, number->lowest, number->highest, number->value)) {
            return BadOption(option + " takes a number from " + std::to_string(number->lowest) + " to " +
                             std::to_string(number->highest) + ", not " + value);
        }
        if (option == "--bind") {
            if (value.empty()) {
                return BadOption("--bind needs an address");
            }
            address = value;
        }
    }
    limits.connectionsPerAddress = static_cast<int>(perAddress);
    limits.signInMs = static_cast<uint32_t>(signInSeconds * 1000);
    limits.lookUpSpacingMs = static_cast<uint32_t>(lookUpMs);
    gx::gxSetLogSink(LogToStderr);
    gx::gxSetLogDetails(false);

    RoomHost host(std::random_device{}(), limits);
    std::string error;
    if (!host.Open(address, static_cast<uint16_t>(port), &error)) {
        std::fprintf(stderr, "brimvale-server: cannot listen on %s:%d: %s\n", address.empty() ? "*" : address.c_str(),
                     static_cast<int>(port), error.c_str());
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
