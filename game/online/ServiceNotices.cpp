/*
 * Passes each notice to the screen implementation plugged in, or writes one detail line naming the
 * key and detail, or the number, when none is plugged in.
 */
#include "game/online/ServiceNotices.h"

#include "engine/platform/GXCommon.h"

void ServiceNotices::Show(const char* key, const std::string& detail)
{
    if (!Plugged()) {
        gx::gxLogDetail("No screen shows the notice %s %s", key, detail.c_str());
        return;
    }
    Plugged()->showNotice(key, detail);
}

void ServiceNotices::ShowOnTop(int number)
{
    if (!Plugged()) {
        gx::gxLogDetail("No screen shows the top message %d", number);
        return;
    }
    Plugged()->showTopMessage(number);
}
