#pragma once

#include <functional>
#include <string>

// The one road to outside pages (the store, the rating page, the
// video-sharing site, the social pages). A desktop has no store or social
// app to hand them to: each page opens in the desktop's browser through the
// same opener as the recordings folder, and the last address is kept so that
// a test can see where a button took the player.
class URLOpener {
public:
    // What hands a page to the desktop: true when it started.
    using Opener = std::function<bool(const std::string& address)>;

    // True when the page was handed on; false, with one log line, when
    // nothing on this computer opens pages (the caller tells the player).
    static bool openURL(const std::string& address);
    // Whether an app answers the address. No social app is installed here,
    // so its pages always fall back to the web.
    static bool canOpenURL(const std::string& address);
    static const std::string& lastURL();
    static void forgetLastURL();
    // Tests put a stand-in here so that no browser starts; an empty one
    // brings back the desktop opener.
    static void setOpener(Opener opener);
};
