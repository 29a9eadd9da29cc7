/*
 * Parses the brace-delimited text forms of points, sizes and rectangles. splitBracedPair lexes one
 * "{a,b}" group, and parsePair turns its two pieces into floats. The point and size parsers apply
 * parsePair to the whole text. The rectangle parser first finds the outer brace span, then splits
 * it at the comma after the inner point's closing brace, and parses each half as a pair.
 */
#include "engine/foundation/GXGeometryStrings.h"

#include <algorithm>
#include <cstdlib>

namespace gx {

namespace {

float toFloat(const std::string& piece)
{
    // atof gives 0 for text that is not a number, so "{a,b}" parses as (0,0) instead of failing;
    // only the braces and the comma are checked.
    return static_cast<float>(std::atof(piece.c_str()));
}

// Both numbers of a brace pair, or nothing when the pair is malformed.
bool parsePair(const std::string& text, float& first, float& second)
{
    std::vector<std::string> pieces;
    if (!splitBracedPair(text.c_str(), pieces)) {
        return false;
    }
    // Indexing is in range because splitBracedPair succeeds only after appending exactly two
    // pieces to this empty vector.
    first = toFloat(pieces[0]);
    second = toFloat(pieces[1]);
    return true;
}

}  // namespace

bool splitBracedPair(const char* pszContent, std::vector<std::string>& strs)
{
    if (pszContent == nullptr || *pszContent == '\0') {
        return false;
    }
    const std::string content(pszContent);
    size_t open = content.find('{');
    size_t close = content.find('}');
    // Only the first '{' and the first '}' count, so in "{{1,2},{3,4}}" the inner text is "{1,2".
    // That text is then rejected below for containing a brace.
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return false;
    }
    const std::string inner = content.substr(open + 1, close - open - 1);
    if (inner.empty() || inner.find_first_of("{}") != std::string::npos) {
        return false;
    }

    std::vector<std::string> pieces;
    size_t start = 0;
    // The text is split at every comma. "{1,2,3}" therefore gives three pieces and "{1,}" gives an
    // empty second piece, and both are rejected below.
    for (size_t comma = inner.find(','); comma != std::string::npos; comma = inner.find(',', start)) {
        pieces.push_back(inner.substr(start, comma - start));
        start = comma + 1;
    }
    pieces.push_back(inner.substr(start));

    bool valid = pieces.size() == 2 &&
                 std::none_of(pieces.begin(), pieces.end(), [](const std::string& piece) { return piece.empty(); });
    if (!valid) {
        strs.clear();
        return false;
    }
    // The pieces are appended rather than assigned, so anything already in strs stays in front of
    // the two new pieces.
    strs.insert(strs.end(), pieces.begin(), pieces.end());
    return true;
}

GXPoint GXPointFromString(const char* pszContent)
{
    GXPoint point;
    if (pszContent != nullptr) {
        // The result is ignored; a failed parse leaves the default (0,0).
        parsePair(pszContent, point.x, point.y);
    }
    return point;
}

GXSize GXSizeFromString(const char* pszContent)
{
    GXSize size;
    if (pszContent != nullptr) {
        parsePair(pszContent, size.width, size.height);
    }
    return size;
}

GXRect GXRectFromString(const char* pszContent)
{
    if (pszContent == nullptr) {
        return GXRectZero;
    }
    const std::string content(pszContent);
    size_t open = content.find('{');
    size_t close = content.find('}');
    // This moves on to the third '}' in the text. For "{{1,2},{3,4}}" that is the final outer
    // brace, so the inner text becomes "{1,2},{3,4}".
    for (int more = 0; more < 2 && close != std::string::npos; ++more) {
        close = content.find('}', close + 1);
    }
    if (open == std::string::npos || close == std::string::npos) {
        return GXRectZero;
    }
    // A third closing brace can only come before the first opening one in text
    // that is malformed anyway.
    if (close < open) {
        return GXRectZero;
    }

    const std::string inner = content.substr(open + 1, close - open - 1);
    // In that inner text the point ends at its first '}', and the comma found after it separates
    // "{1,2}" from "{3,4}".
    size_t pointEnd = inner.find('}');
    size_t comma = pointEnd == std::string::npos ? std::string::npos : inner.find(',', pointEnd);
    if (comma == std::string::npos) {
        return GXRectZero;
    }

    GXRect rect;
    if (!parsePair(inner.substr(0, comma), rect.origin.x, rect.origin.y) ||
        !parsePair(inner.substr(comma + 1), rect.size.width, rect.size.height)) {
        return GXRectZero;
    }
    return rect;
}

}  // namespace gx
