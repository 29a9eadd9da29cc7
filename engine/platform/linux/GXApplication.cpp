/*
 * Keeps the one application object in a static pointer that the constructor sets and the
 * destructor clears, both asserting there is only one. run hands control to the director caller's
 * display link once the game's set-up succeeds. The locale functions map environment variables to
 * a language number, with English whenever nothing matches.
 */
#include "engine/platform/linux/GXApplication.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/GXPlatformMacros.h"
#include "engine/platform/linux/GXDirectorCaller.h"

namespace gx {

// Null until an application is constructed; gxSharedApplication returns it without the assert, so
// it can give null.
GXApplication* GXApplication::sm_pSharedApplication = nullptr;

GXApplication::GXApplication()
{
    GXAssert(!sm_pSharedApplication, "! sm_pSharedApplication");
    sm_pSharedApplication = this;
}

GXApplication::~GXApplication()
{
    GXAssert(this == sm_pSharedApplication, "this == sm_pSharedApplication");
    sm_pSharedApplication = nullptr;
}

GXApplication* GXApplication::sharedApplication()
{
    GXAssert(sm_pSharedApplication, "sm_pSharedApplication");
    return sm_pSharedApplication;
}

int GXApplication::run()
{
    if (applicationDidFinishLaunching()) {
        GXDirectorCaller::sharedDirectorCaller()->startMainLoop();
    }
    return 0;
}

GXApplicationProtocol* gxSharedApplication()
{
    return GXApplication::sm_pSharedApplication;
}

void GXApplication::setAnimationInterval(double dInterval)
{
    GXDirectorCaller::sharedDirectorCaller()->setAnimationInterval(dInterval);
}

LanguageType gxLanguageTypeFromLocaleName(const char* pszLocale)
{
    if (!pszLocale) {
        return kLanguageEnglish;
    }
    const std::string locale(pszLocale);
    // The code ends at the first of "-", "_", "." or "@": "zh_CN.UTF-8" gives "zh"; with no
    // separator the whole name is the code.
    const std::string code = locale.substr(0, locale.find_first_of("-_.@"));
    static const struct {
        const char* code;
        LanguageType language;
    } kLanguages[] = {
        {"zh", kLanguageChinese}, {"en", kLanguageEnglish},  {"fr", kLanguageFrench},    {"it", kLanguageItalian},
        {"de", kLanguageGerman},  {"es", kLanguageSpanish},  {"nl", kLanguageDutch},     {"ru", kLanguageRussian},
        {"ko", kLanguageKorean},  {"ja", kLanguageJapanese}, {"hu", kLanguageHungarian}, {"pt", kLanguagePortuguese},
        {"ar", kLanguageArabic},
    };
    for (const auto& entry : kLanguages) {
        // The match is exact and case-sensitive, so "FR" matches nothing and falls back to
        // English.
        if (code == entry.code) {
            return entry.language;
        }
    }
    return kLanguageEnglish;
}

LanguageType GXApplication::getCurrentLanguage()
{
    // LANGUAGE is a priority list ("pt_BR:pt:en"); the first entry is the user's choice.
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        const std::string languages(list);
        const std::string first = languages.substr(0, languages.find(':'));
        // An empty first entry, as in ":fr", skips to the locale variables.
        if (!first.empty()) {
            return gxLanguageTypeFromLocaleName(first.c_str());
        }
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // Variables that are set but empty are skipped.
        if (const char* locale = std::getenv(variable); locale && *locale) {
            return gxLanguageTypeFromLocaleName(locale);
        }
    }
    return kLanguageEnglish;
}

TargetPlatform GXApplication::getTargetPlatform()
{
    return kTargetPhone;
}

}  // namespace gx
