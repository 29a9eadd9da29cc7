#pragma once

namespace gx {

// The language numbers the application reports; any language not listed is English.
enum LanguageType {
    kLanguageEnglish = 0,
    kLanguageChinese = 1,
    kLanguageFrench = 2,
    kLanguageItalian = 3,
    kLanguageGerman = 4,
    kLanguageSpanish = 5,
    kLanguageDutch = 6,
    kLanguageRussian = 7,
    kLanguageKorean = 8,
    kLanguageJapanese = 9,
    kLanguageHungarian = 10,
    kLanguagePortuguese = 11,
    kLanguageArabic = 12,
};

enum TargetPlatform {
    kTargetPhone = 4,
    kTargetTablet = 5,
};

// What the engine asks of the application: the game implements the three
// life-cycle operations, the platform's application class the rest.
class GXApplicationProtocol {
public:
    virtual ~GXApplicationProtocol() = default;

    // The game's set-up; false means nothing should run.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    virtual void setAnimationInterval(double dInterval) = 0;
    virtual LanguageType getCurrentLanguage() = 0;
    virtual TargetPlatform getTargetPlatform() = 0;
};

// The platform's single application, or null while there is none: the
// director then has no display link to restart, and whoever drives it (a
// test, a tool) ticks it by hand. Each platform defines it beside its
// application class.
GXApplicationProtocol* gxSharedApplication();

}  // namespace gx
