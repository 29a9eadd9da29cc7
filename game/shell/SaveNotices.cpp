/*
 * Forwards a save notice to the screen implementation that is plugged in, if any.
 */
#include "game/shell/SaveNotices.h"

void SaveNotices::Show(const char* key, const std::string& detail)
{
    if (SaveNotices* shown = PluggedFor("the notice that the progress is not saved")) {
        shown->showSaveNotice(key, detail);
    }
}
