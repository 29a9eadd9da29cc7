#pragma once

#include <string>

#include "game/shell/KZPlugged.h"

// What the save asks of the screen in front when the player's progress is not
// being kept, or was lost to a damaged file: a notice in the game's message box, so that the player hears it
// and not only the terminal. The screens plug in the one implementation; with
// none plugged in one detail line says what was not shown.
class SaveNotices : public KZPlugged<SaveNotices> {
public:
    // Another game holds the data folder (or its lock cannot be taken).
    static constexpr const char* kFolderInUse = "folderinuse";
    // The save file cannot be written; the detail names it.
    static constexpr const char* kNotSaved = "notsaved";
    // The save could not be read: it is kept aside, the detail names where,
    // and the game starts afresh.
    static constexpr const char* kSetAside = "setaside";

    virtual ~SaveNotices() = default;

    // The "gameplay" table's entries `key` and `key` + "d"; "_VALUE_" in the
    // text becomes `detail`.
    virtual void showSaveNotice(const char* key, const std::string& detail) = 0;

    // Through the implementation plugged in.
    static void Show(const char* key, const std::string& detail = std::string());
};
