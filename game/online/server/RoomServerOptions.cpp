/*
 * Reads the room host's command line into RoomServerOptions, starting from the values already in
 * options and in its limits as defaults. Each numeric option is checked against its own range and
 * written to options only after every argument has parsed; --bind takes any non-empty address, and
 * --help or -h stops parsing at once.
 */
#include "game/online/server/RoomServerOptions.h"

#include <cstdlib>

#include "engine/support/gxShownText.h"

namespace {

// A whole number from lowest to highest, digits only.
bool ParseNumber(const std::string& text, long lowest, long highest, long* number)
{
    // At most 9 digits with no sign or spaces, so strtol cannot overflow even a 32-bit long.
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

}  // namespace

bool ParseRoomServerOptions(int argc, const char* const* argv, RoomServerOptions* options, std::string* error)
{
    RoomServer::Limits& limits = options->limits;
    long port = options->port;
    long perAddress = limits.connectionsPerAddress;
    // The sign-in limit is edited in whole seconds: 5000 ms reads as 5 and is written back as
    // 5000.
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
            options->help = true;
            return true;
        }
        const Number* number = nullptr;
        for (const Number& candidate : numbers) {
            // Option names are distinct, so at most one candidate matches.
            number = option == candidate.option ? &candidate : number;
        }
        if (option != "--bind" && !number) {
            *error = "unknown option " + gx::gxShownText(option);
            return false;
        }
        if (i + 1 >= argc) {
            *error = option + " needs a value";
            return false;
        }
        // The value is consumed even when it looks like an option, so "--bind --port" binds to
        // "--port".
        const std::string value = argv[++i];
        if (number && !ParseNumber(value, number->lowest, number->highest, number->value)) {
            *error = option + " takes a number from " + std::to_string(number->lowest) + " to " +
                     std::to_string(number->highest) + ", not " + gx::gxShownText(value);
            return false;
        }
        if (option == "--bind") {
            if (value.empty()) {
                *error = "--bind needs an address";
                return false;
            }
            options->address = value;
        }
    }
    // A port of 0 is allowed; per RoomHost, it takes any free port.
    options->port = static_cast<uint16_t>(port);
    limits.connectionsPerAddress = static_cast<int>(perAddress);
    limits.signInMs = static_cast<uint32_t>(signInSeconds * 1000);
    limits.lookUpSpacingMs = static_cast<uint32_t>(lookUpMs);
    return true;
}
