#include "game/online/ServiceNotices.h"

#include "engine/platform/GXCommon.h"

void ServiceNotices::Show(const char* key, const std::string& detail)
{
    if (!s_pPlugged) {
        gx::gxLogDetail("No screen shows the notice %s %s", key, detail.c_str());
        return;
    }
    s_pPlugged->showNotice(key, detail);
}

void ServiceNotices::ShowOnTop(int number)
{
    if (!s_pPlugged) {
        gx::gxLogDetail("No screen shows the top message %d", number);
        return;
    }
    s_pPlugged->showTopMessage(number);
}
