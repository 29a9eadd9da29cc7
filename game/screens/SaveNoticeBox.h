#pragma once

#include <string>

#include "game/shell/SaveNotices.h"

// The save's notices as the game's message box over the screen in front. The
// save may speak before the first screen is up (its lock is taken as the
// program starts): the box then waits for the first frame that has a screen.
class SaveNoticeBox : public SaveNotices {
public:
    // Plugs the one instance into the save.
    static void PlugIn();

    void showSaveNotice(const char* key, const std::string& detail) override;
};
