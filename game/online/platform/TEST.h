#pragma once

#include <string>

namespace gx {
class GXDictionary;
}  // namespace gx

// The one message each through which the rest of the game reaches the
// games service. Instances carry nothing: each call may use a new one.
class TEST {
public:
    void call();
    // The main menu's games-service choice: an invitation match of two.
    void startRandom();
    // The games service's sign-in link; no vendor handler exists here, so
    // no link is taken.
    static bool handleURL(const std::string& url, const std::string& sourceApplication, const std::string& annotation);
    void sendPavixData(const void* bytes, int length, bool reliable);
    // A remote notification; none reaches a desktop, so none is handled.
    bool notirecv(gx::GXDictionary* notification);
    void leaveRoomMP();
    void registerToken(const void* bytes, int length);
    static bool is64bitHardware() { return true; }
};
