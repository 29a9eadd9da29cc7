#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include "engine/platform/GXApplicationProtocol.h"

namespace gx {

// The single application object. The game derives its delegate from it and
// makes exactly one; the host calls run once the GL view exists.
class GXApplication : public GXApplicationProtocol {
public:
    GXApplication();
    ~GXApplication() override;

    static GXApplication* sharedApplication();

    // Runs the game's set-up and, when it succeeds, starts the display link.
    // Always 0: the host's loop, not this call, decides the exit status.
    int run();

    void setAnimationInterval(double dInterval) override;
    // From the desktop's locale: LANGUAGE (its first entry), then LC_ALL,
    // LC_MESSAGES and LANG, the order in which the C library looks.
    LanguageType getCurrentLanguage() override;
    // A desktop has no tablet idiom.
    TargetPlatform getTargetPlatform() override;

protected:
    friend GXApplicationProtocol* gxSharedApplication();

    static GXApplication* sm_pSharedApplication;
};

// The language number of a locale name such as "pt-BR", "zh_CN.UTF-8" or
// "de@euro": its language code, before any region, script, encoding or variant.
LanguageType gxLanguageTypeFromLocaleName(const char* pszLocale);

}  // namespace gx
