/*
 * Reads the command line's network options into a KZNetChoice, then checks that together they make
 * one way to meet the peer. IsOption and TakesValue let the caller pick these words out of the
 * arguments and know whether the next word is their value. ReadOption checks one value and fills
 * the matching fields, or returns false with a one-line reason that quotes the value through
 * gxShownText. CheckChoice runs once all options are read and matches the fields that are set
 * against the chosen kind.
 */
#include <arpa/inet.h>

#include <cctype>

#include "engine/support/gxShownText.h"
#include "game/app/KZNetAutoplay.h"

namespace {

constexpr int kRoomCodeLength = 6;

// Only one to five digits get through to stoi, so it cannot meet a sign, a space or a number too
// large for an int. For example, "080" gives 80, while "65536" passes the digit check but fails
// the range check.
bool readPort(const std::string& text, int* port)
{
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const int value = std::stoi(text);
    if (value < 1 || value > 65535) {
        return false;
    }
    *port = value;
    return true;
}

}  // namespace

bool KZNetAutoplay::IsOption(const std::string& option)
{
    // "--invite" is the one network option that is a flag with no value.
    return TakesValue(option) || option == "--invite";
}

bool KZNetAutoplay::TakesValue(const std::string& option)
{
    return option == "--net" || option == "--host-port" || option == "--join" || option == "--lan-port" ||
           option == "--lan-broadcast" || option == "--server" || option == "--room-code";
}

bool KZNetAutoplay::ReadOption(const std::string& option, const std::string& value, KZNetChoice* net,
                               std::string* error)
{
    // A repeated --net overwrites the kind, so the last one given counts.
    if (option == "--net") {
        if (value == "gamecenter") {
            net->kind = KZNetChoice::kGameCenter;
        } else if (value == "peer") {
            net->kind = KZNetChoice::kPeer;
        } else if (value == "room") {
            net->kind = KZNetChoice::kRoom;
        } else {
            *error = "--net " + gx::gxShownText(value) + " is not a way to play: gamecenter, peer or room";
            return false;
        }
        return true;
    }
    if (option == "--host-port" || option == "--lan-port") {
        // The option's name picks the field, so the same check serves both ports.
        if (!readPort(value, option == "--host-port" ? &net->hostPort : &net->lanPort)) {
            *error = option + " " + gx::gxShownText(value) + " is not a port: 1 to 65535";
            return false;
        }
        return true;
    }
    if (option == "--join" || option == "--server") {
        const bool join = option == "--join";
        if (!ParseAddress(value, join ? &net->joinHost : &net->serverHost, join ? &net->joinPort : &net->serverPort)) {
            *error = option + " " + gx::gxShownText(value) + " is not an address: HOST:N with a port 1 to 65535";
            return false;
        }
        return true;
    }
    if (option == "--lan-broadcast") {
        in_addr address;
        // inet_pton returns 1 only for a dotted IPv4 address; the text is then kept as given, not
        // in its parsed form.
        if (inet_pton(AF_INET, value.c_str(), &address) != 1) {
            *error = "--lan-broadcast " + gx::gxShownText(value) + " is not an IPv4 address";
            return false;
        }
        net->lanBroadcast = value;
        return true;
    }
    if (option == "--room-code") {
        // The check starts true only at exactly six characters, and every character must also be a
        // letter. The kept code is upper-cased, so "abcxyz" is stored as "ABCXYZ".
        bool letters = value.size() == kRoomCodeLength;
        std::string code;
        for (const char c : value) {
            letters = letters && std::isalpha(static_cast<unsigned char>(c));
            code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        if (!letters) {
            *error = "--room-code " + gx::gxShownText(value) + " is not a room code: six letters";
            return false;
        }
        net->roomCode = code;
        return true;
    }
    if (option == "--invite") {
        net->invite = true;
        return true;
    }
    *error = "unknown argument " + gx::gxShownText(option);
    return false;
}

// Each of the three flags is set by any option of one kind, so an option that belongs to another
// kind can be caught. anyNetOption is true when any option other than --net itself was given, so a
// lone --host-port without --net fails here. A room with neither --invite nor --room-code is a
// quick match.
bool KZNetAutoplay::CheckChoice(const KZNetChoice& net, bool anyNetOption, std::string* error)
{
    const bool direct = net.hostPort != 0 || !net.joinHost.empty();
    const bool lan = net.lanPort != 0 || !net.lanBroadcast.empty();
    const bool room = !net.serverHost.empty() || net.invite || !net.roomCode.empty();
    switch (net.kind) {
    case KZNetChoice::kNone:
        if (anyNetOption) {
            *error = "the network options need --net gamecenter, peer or room";
            return false;
        }
        return true;
    case KZNetChoice::kGameCenter:
        if (lan || room) {
            *error = "--net gamecenter takes --host-port N or --join HOST:N only";
            return false;
        }
        if (net.hostPort != 0 && !net.joinHost.empty()) {
            *error = "--host-port and --join are two ways to meet; choose one";
            return false;
        }
        if (!direct) {
            *error = "--net gamecenter needs --host-port N or --join HOST:N";
            return false;
        }
        return true;
    // Peer takes no option of its own as required; a zero port and an empty address keep the
    // game's own values.
    case KZNetChoice::kPeer:
        if (direct || room) {
            *error = "--net peer takes --lan-port N and --lan-broadcast ADDR only";
            return false;
        }
        return true;
    case KZNetChoice::kRoom:
        if (direct || lan) {
            *error = "--net room takes --server HOST:N, --invite and --room-code C only";
            return false;
        }
        if (net.serverHost.empty()) {
            *error = "--net room needs --server HOST:N";
            return false;
        }
        if (net.invite && !net.roomCode.empty()) {
            *error = "--invite and --room-code are two ways to meet; choose one";
            return false;
        }
        return true;
    }
    return true;
}
