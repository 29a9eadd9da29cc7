/*
 * Logs and keeps each address, then hands it to the opener set through setOpener, or to the
 * desktop opener while that one is empty.
 */
#include "game/online/URLOpener.h"

#include "engine/platform/GXCommon.h"
#include "game/online/DesktopOpener.h"

namespace {

std::string s_sLastURL;

URLOpener::Opener& opener()
{
    // Built on first use, so setOpener and openURL always share this one object.
    static URLOpener::Opener s_opener;
    return s_opener;
}

}  // namespace

bool URLOpener::openURL(const std::string& address)
{
    gx::gxLogDetail("Open URL %s", address.c_str());
    s_sLastURL = address;
    return opener() ? opener()(address) : DesktopOpener::open(address);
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

void URLOpener::setOpener(Opener stand)
{
    opener() = std::move(stand);
}
