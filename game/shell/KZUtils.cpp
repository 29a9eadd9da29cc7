/*
 * Helper functions shared by the shell. They load localized text from per-language plist tables,
 * split and join ';'-terminated lists, read the clock through KZClock, choose the font, group
 * digits, and turn two points into a rotation. g_language decides both the table suffix and the
 * font.
 */
#include "game/shell/KZUtils.h"

#include <cmath>
#include <cstring>

#include "engine/foundation/GXDictionary.h"
#include "engine/platform/GXApplicationProtocol.h"
#include "engine/platform/GXCommon.h"
#include "game/shell/KZClock.h"

int g_language = 0;

gx::GXString* GetLocalizedString(const char* table, const char* key)
{
    // With g_language at its default 0 the suffix is "_en", e.g. "gameplay_en.plist".
    const std::string path = std::string(table) + "_" + GetLanguageCode() + ".plist";
    gx::gxLogDetail("fname : %s", path.c_str());
    gx::GXDictionary* dictionary = gx::GXDictionary::createWithContentsOfFile(path.c_str());
    if (dictionary) {
        // A value that is not a string is treated like a missing key.
        if (auto* text = dynamic_cast<gx::GXString*>(dictionary->objectForKey(key))) {
            return text;
        }
    }
    return gx::GXString::create(key);
}

std::string LocalizedText(const char* table, const char* key, const std::string& value)
{
    std::string text = GetLocalizedString(table, key)->m_sString;
    // Line breaks are substituted before the value goes in, so a value containing "_RET_" keeps it
    // as written.
    ReplaceAll(text, "_RET_", "\n");
    // Once: the value may be a name a peer chose, which may hold anything.
    if (const size_t at = text.find("_VALUE_"); at != std::string::npos) {
        text.replace(at, 7, value);
    }
    return text;
}

const char* GetLanguageCode()
{
    return g_language == gx::kLanguageKorean ? "ko" : "en";
}

gx::GXArray* SplitString(gx::GXString* text, const char* delimiters)
{
    gx::GXArray* pieces = gx::GXArray::create();
    // Retained so that the caller owns one reference and must release it; a null text gives an
    // empty array.
    pieces->retain();
    if (!text) {
        return pieces;
    }
    const std::string& whole = text->m_sString;
    std::string::size_type start = whole.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        const std::string::size_type end = whole.find_first_of(delimiters, start);
        // When no delimiter follows, end is npos and substr takes the rest; the next search then
        // returns npos and the loop ends. "a;;b;" yields "a" and "b".
        pieces->addObject(gx::GXString::create(whole.substr(start, end - start)));
        start = whole.find_first_not_of(delimiters, end);
    }
    return pieces;
}

gx::GXString* JoinStrings(gx::GXArray* strings)
{
    std::string joined;
    gx::GXObject* object = nullptr;
    GXARRAY_FOREACH(strings, object)
    {
        if (auto* text = dynamic_cast<gx::GXString*>(object)) {
            joined += text->m_sString;
        }
        // The separator is added even for entries that are not strings, so {"a","b"} becomes
        // "a;b;" and SplitString reads it back as the same two pieces.
        joined += ";";
    }
    return gx::GXString::create(joined);
}

int64_t GetCurrentSeconds()
{
    return KZClock::now();
}

gx::GXString* GetFontName()
{
    return gx::GXString::create(g_language == gx::kLanguageKorean ? "Helvetica-Bold" : "brimvale.ttf");
}

void ReplaceAll(std::string& text, const char* search, const char* replacement)
{
    const std::size_t searchLength = std::strlen(search);
    if (searchLength == 0) {
        return;
    }
    std::string::size_type at = text.find(search);
    while (at != std::string::npos) {
        text.replace(at, searchLength, replacement);
        at = text.find(search, at);
    }
}

gx::GXString* FormatThousands(int value)
{
    const std::string digits = std::to_string(value);
    // Fewer than four characters need no grouping.
    if (digits.size() < 4 || digits.size() > 19) {
        return gx::GXString::create(digits);
    }
    // Groups of three counted from the last digit; a sign stays in front.
    const std::size_t signLength = digits[0] == '-' ? 1 : 0;
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::size_t fromEnd = digits.size() - i;
        // Skipping the position right after a sign keeps "-123" from becoming "-,123"; "-1234567"
        // becomes "-1,234,567".
        if (i > signLength && fromEnd % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return gx::GXString::create(grouped);
}

float GetAngleBetweenPoints(const gx::GXPoint& a, const gx::GXPoint& b)
{
    // 57.29578 converts radians to degrees. With b directly to the right of a, atan2 gives 90
    // degrees and the result is 0.
    return -(std::atan2(b.x - a.x, a.y - b.y) * 57.29578f - 90.0f);
}
