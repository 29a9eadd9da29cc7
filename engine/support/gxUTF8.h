#pragma once

#include <string>
#include <vector>

namespace gx {

// Converts well-formed UTF-8 into wide characters of WideCharWidth bytes:
// 1 copies the bytes, 2 gives UTF-16 (surrogate pairs above U+FFFF), 4 gives
// UTF-32. ResultPtr must point to room for as many wide characters as Source
// has bytes; on success it is advanced past the last one written. Ill-formed
// or truncated input (overlong forms, encoded surrogates, values above
// U+10FFFF) gives false with ErrorPtr at the start of the bad sequence; the
// characters before it stay written. Any other width stops the program.
bool ConvertUTF8toWide(unsigned WideCharWidth, const std::string& Source, char*& ResultPtr,
                       const unsigned char*& ErrorPtr);

// A new zero-terminated UTF-16 copy of the text (array new, freed by the
// caller with array delete), or null for null or ill-formed text. The unit
// count goes to outUTF16CharacterCount when it is asked for.
unsigned short* gxUtf8ToUtf16(const char* str_old, int* outUTF16CharacterCount = nullptr);

// Number of units before the terminating zero.
int gxUtf16Length(const unsigned short* str);

// The units before the terminating zero.
std::vector<unsigned short> gxUtf16VectorFromString(const unsigned short* str);

bool gxIsUnicodeSpace(unsigned short ch);

// Index of the last unit that differs from c, or -1 when there is none.
int gxUtf16FindLastNotChar(const std::vector<unsigned short>& str, unsigned short c);

// Removes the run of white space at the end of the text.
void gxUtf16TrimTrailingSpace(std::vector<unsigned short>& str);

}  // namespace gx
