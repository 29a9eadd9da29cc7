#pragma once

#include <string>

#include "game/shell/KZPlugged.h"

// What a service that works out of sight (the recorder, the leaderboards)
// asks of the screen in front: a short notice in the game's message box, or a
// numbered message on the top banner. The screens plug in the one
// implementation where they are set up; with none plugged in nothing is shown
// and one detail line says what was not, as if the player had closed it.
class ServiceNotices : public KZPlugged<ServiceNotices> {
public:
    virtual ~ServiceNotices() = default;

    // The "gameplay" table's entries `key` and `key` + "d"; "_VALUE_" in the
    // text becomes `detail`.
    virtual void showNotice(const char* key, const std::string& detail) = 0;
    // The top banner's "gameplay" text of that number.
    virtual void showTopMessage(int number) = 0;

    // Through the implementation plugged in.
    static void Show(const char* key, const std::string& detail = std::string());
    static void ShowOnTop(int number);
};
