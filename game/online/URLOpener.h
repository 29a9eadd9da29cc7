#pragma once

#include <string>

// The one road to outside pages (the store, the rating page, the
// video-sharing site, the social pages). A desktop has no store or social
// app to hand them to: each opening is logged, and the last address is kept
// so that a test can see where a button would have taken the player.
class URLOpener {
public:
    static void openURL(const std::string& address);
    // Whether an app answers the address. No social app is installed here,
    // so its pages always fall back to the web.
    static bool canOpenURL(const std::string& address);
    static const std::string& lastURL();
    static void forgetLastURL();
};
