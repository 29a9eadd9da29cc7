/*
 * Checks how the Linux host picks a language. gxLanguageTypeFromLocaleName maps a single locale
 * name through its language code, and getCurrentLanguage reads the desktop's locale variables in
 * priority order. LocaleEnvironment sets those variables for one case and puts the saved values
 * back when it goes out of scope, so one case's environment never leaks into the next case or into
 * later tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/linux/GXApplication.h"

namespace gx {
namespace {

TEST(GXLanguage, LocaleNamesMapThroughTheirLanguageCode)
{
    // The language code before any '-', '_', '.' or '@' decides the result. Codes not in the
    // table, three-letter codes, "C", "POSIX", empty and null all give English.
    const struct {
        const char* locale;
        LanguageType expected;
    } cases[] = {
        {"pt-BR", kLanguagePortuguese},
        {"zh-Hans", kLanguageChinese},
        {"zh_CN.UTF-8", kLanguageChinese},
        {"ko_KR.UTF-8", kLanguageKorean},
        {"de@euro", kLanguageGerman},
        {"ar", kLanguageArabic},
        {"hu_HU", kLanguageHungarian},
        {"ja", kLanguageJapanese},
        {"nl_BE", kLanguageDutch},
        {"ru", kLanguageRussian},
        {"es_ES", kLanguageSpanish},
        {"it", kLanguageItalian},
        {"fr_CA", kLanguageFrench},
        {"en_GB.UTF-8", kLanguageEnglish},
        // Not in the table, or no language at all: English.
        {"sv_SE", kLanguageEnglish},
        {"C", kLanguageEnglish},
        {"POSIX", kLanguageEnglish},
        {"", kLanguageEnglish},
        {"zho", kLanguageEnglish},
        {nullptr, kLanguageEnglish},
    };
    for (const auto& c : cases) {
        // A null locale is printed as "(null)" because streaming a null char pointer is undefined.
        EXPECT_EQ(gxLanguageTypeFromLocaleName(c.locale), c.expected) << (c.locale ? c.locale : "(null)");
    }
}

// Sets the locale variables for one test and puts the old ones back.
class LocaleEnvironment {
public:
    explicit LocaleEnvironment(const std::map<std::string, const char*>& values)
    {
        // These are the four variables that getCurrentLanguage may read. Any of them not in
        // values, or given as null, is unset, so the caller's own environment cannot decide a
        // case.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = std::getenv(name);
            // nullopt records that the variable was unset, so the destructor unsets it again
            // instead of setting it to an empty string.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            auto it = values.find(name);
            if (it != values.end() && it->second) {
                setenv(name, it->second, 1);
            } else {
                unsetenv(name);
            }
        }
    }
    ~LocaleEnvironment()
    {
        // Restores every variable the constructor touched, including the ones it unset.
        for (const auto& [name, value] : m_saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

// A GXApplication with empty life-cycle hooks, made only so the test can call getCurrentLanguage
// and getTargetPlatform.
class LanguageProbe : public GXApplication {
public:
    bool applicationDidFinishLaunching() override { return false; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(GXLanguage, CurrentLanguageReadsTheDesktopLocaleInTheLibraryOrder)
{
    LanguageProbe application;
    // LANGUAGE's first entry before ':' wins over everything else. An empty LANGUAGE is skipped in
    // favour of LC_ALL. LC_MESSAGES comes before LANG. With none of them set, the result is
    // English.
    const struct {
        std::map<std::string, const char*> environment;
        LanguageType expected;
    } cases[] = {
        {{{"LANG", "pt_BR.UTF-8"}}, kLanguagePortuguese},
        // LANGUAGE is a priority list: its first entry wins over everything.
        {{{"LANGUAGE", "ko_KR:en"}, {"LANG", "de_DE.UTF-8"}}, kLanguageKorean},
        {{{"LANGUAGE", ""}, {"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, kLanguageFrench},
        {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, kLanguageJapanese},
        {{}, kLanguageEnglish},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so each case's variables are restored before the next case
        // sets its own.
        LocaleEnvironment environment(c.environment);
        EXPECT_EQ(application.getCurrentLanguage(), c.expected);
    }
    // The Linux host reports itself as a phone target.
    EXPECT_EQ(application.getTargetPlatform(), kTargetPhone);
}

}  // namespace
}  // namespace gx
