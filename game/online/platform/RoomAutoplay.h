#pragma once

#include <functional>
#include <string>

// How an autoplayed run finds its room: the choices a player would make on
// the room screens, made for it, and the room code told to whoever must
// pass it on.
struct RoomAutoplay {
    enum Kind { kOff, kQuickMatch, kInvite, kCode };

    Kind kind = kOff;
    // kCode: the friend's code to enter.
    std::string code;
    // Told the code of the room the player created, once it is known.
    std::function<void(const std::string& code)> codeShown;

    static RoomAutoplay& shared();
    bool isOn() const { return kind != kOff; }
};
