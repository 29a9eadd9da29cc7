#include "game/online/URLOpener.h"

#include "engine/platform/GXCommon.h"

namespace {

std::string s_sLastURL;

}  // namespace

void URLOpener::openURL(const std::string& address)
{
    gx::gxLogDetail("Open URL %s", address.c_str());
    s_sLastURL = address;
}

bool URLOpener::canOpenURL(const std::string& address)
{
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

const std::string& URLOpener::lastURL()
{
    return s_sLastURL;
}

void URLOpener::forgetLastURL()
{
    s_sLastURL.clear();
}
