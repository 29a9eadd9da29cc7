// Reads arbitrary bytes as brimvale-server's command line, its arguments
// split at each zero byte. Parsing either succeeds with every number in its
// range, or fails with a reason of one short line, however long the values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/online/server/RoomServerOptions.h"
#include "tests/fuzz/FuzzArguments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> arguments = gxFuzzArguments("brimvale-server", data, size);
    const std::vector<const char*> argv = gxFuzzArgv(arguments);
    RoomServerOptions options;
    std::string error;
    if (ParseRoomServerOptions(static_cast<int>(arguments.size()), argv.data(), &options, &error)) {
        const RoomServer::Limits& limits = options.limits;
        if (limits.connectionsPerAddress < 1 || limits.connectionsPerAddress > RoomHost::kMaxPeers ||
            limits.signInMs < 1000 || limits.signInMs > 600000 || limits.lookUpSpacingMs > 60000 || !error.empty()) {
            std::abort();
        }
    } else if (error.empty() || error.size() > 300 || error.find('\n') != std::string::npos) {
        std::abort();
    }
    return 0;
}
