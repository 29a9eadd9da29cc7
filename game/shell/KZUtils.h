#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXGeometry.h"
#include "engine/foundation/GXString.h"

// The device language as the application reports it (8 is Korean); set by the
// session information when it starts.
extern int g_language;

// The text of a key in the current language's table file (table_ko.plist or
// table_en.plist); the key itself when the file or the key is missing. The
// table is read again on every call: screens ask while they are built, never
// per frame.
gx::GXString* GetLocalizedString(const char* table, const char* key);
// A text of a table with "_VALUE_" filled in and "_RET_" as a line break.
std::string LocalizedText(const char* table, const char* key, const std::string& value = {});
// "ko" on a Korean device, "en" on every other.
const char* GetLanguageCode();
// The pieces of the text between runs of delimiters, never an empty piece.
// The caller owns one reference to the array.
gx::GXArray* SplitString(gx::GXString* text, const char* delimiters);
// Every entry followed by ";".
gx::GXString* JoinStrings(gx::GXArray* strings);
int64_t GetCurrentSeconds();
// The font of the game's texts: the game's own font has no Hangul.
gx::GXString* GetFontName();
// Replaces every occurrence of search, searching again from where the last
// replacement began.
void ReplaceAll(std::string& text, const char* search, const char* replacement);
// 1234567 as "1,234,567".
gx::GXString* FormatThousands(int value);
// The rotation in degrees that turns a node standing at a towards b.
float GetAngleBetweenPoints(const gx::GXPoint& a, const gx::GXPoint& b);
