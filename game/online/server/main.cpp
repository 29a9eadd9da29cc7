/*
 * Runs the room server as a command-line program: it parses the options, prints the usage for
 * --help, sends the engine's log to stderr, opens a RoomHost on the chosen address and port, then
 * services it until SIGINT or SIGTERM. Exit status is 2 for bad options or a failed listen, and 0
 * otherwise. The signal handler only sets a flag, and the service loop checks it before each
 * Service call, so the loop can only end between two calls.
 */
#include <csignal>
#include <cstdio>
#include <random>
#include <string>

#include "engine/platform/GXCommon.h"
#include "engine/support/gxShownText.h"
#include "game/online/server/RoomHost.h"
#include "game/online/server/RoomServerOptions.h"

namespace {

// A printf format with five conversions. They take, in order, the default port, the most peers,
// and the default per-address count, sign-in seconds and look-up spacing, so the printf arguments
// in main must keep that order.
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

// Written by the signal handler and polled by the service loop; a volatile sig_atomic_t is the
// kind of object a handler may write.
volatile std::sig_atomic_t s_stop = 0;

void Stop(int)
{
    s_stop = 1;
}

// Prefixes each engine log line with the program name, so that its lines on stderr can be told
// apart.
void LogToStderr(const std::string& line)
{
    std::fprintf(stderr, "brimvale-server: %s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    RoomServerOptions options;
    std::string error;
    if (!ParseRoomServerOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "brimvale-server: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        // A default-built Limits supplies the defaults that the usage prints, so the help text
        // follows the real defaults.
        const RoomServer::Limits defaults;
        std::printf(kUsage, RoomHost::kDefaultPort, RoomHost::kMaxPeers, defaults.connectionsPerAddress,
                    defaults.signInMs / 1000, defaults.lookUpSpacingMs);
        return 0;
    }
    gx::gxSetLogSink(LogToStderr);
    gx::gxSetLogDetails(false);

    const std::string& address = options.address;
    // The first argument is a fresh value from std::random_device, so each run starts from a
    // different seed.
    RoomHost host(std::random_device{}(), options.limits);
    if (!host.Open(address, options.port, &error)) {
        // An empty address is shown as *, meaning every address; the address and the error pass
        // through gxShownText before they are printed.
        std::fprintf(stderr, "brimvale-server: cannot listen on %s:%d: %s\n",
                     address.empty() ? "*" : gx::gxShownText(address).c_str(), static_cast<int>(options.port),
                     gx::gxShownText(error).c_str());
        return 2;
    }
    // The handlers are installed only once listening has succeeded; before that, a signal ends the
    // program in the default way.
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    // getPort gives the port actually bound, which differs from options.port when 0 asked for any
    // free port.
    std::printf("brimvale-server: listening on %s:%d\n", address.empty() ? "*" : address.c_str(), host.getPort());
    std::fflush(stdout);
    // A short wait on the sockets keeps a match's packets moving at once
    // and still lets a signal end the loop soon.
    while (!s_stop) {
        host.Service(10);
    }
    return 0;
}
