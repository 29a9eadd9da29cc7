/*
 * Checks that GXPointFromString, GXSizeFromString and GXRectFromString read brace-wrapped numbers,
 * and return the zero value when braces or commas are out of shape or the text is empty or null.
 * Each row of the point table is run through both the point and the size parser, so the two must
 * agree. splitBracedPair is checked for what it leaves in the vector on success and on failure.
 */
#include <gtest/gtest.h>

#include "engine/foundation/GXGeometryStrings.h"

using namespace gx;

namespace {

struct PairCase {
    const char* text;
    GXPoint expected;
};

TEST(GXGeometryStrings, PointAndSizeParseOrFallBackToZero)
{
    // Number parts read like a leading-number conversion: "1x" gives 1, "1e2" gives 100 and "abc"
    // gives 0. Only the brace and comma structure causes the zero fallback, and text around one
    // well-formed pair is accepted.
    const PairCase cases[] = {
        {"{3,4}", GXPoint(3, 4)},
        {"{12.5,-3}", GXPoint(12.5f, -3)},
        {"{ 4 , 5 }", GXPoint(4, 5)},
        {"{1x,2}", GXPoint(1, 2)},
        {"{1e2,abc}", GXPoint(100, 0)},
        {"before {7,8} after", GXPoint(7, 8)},
        {"3,4", GXPointZero},
        {"{3;4}", GXPointZero},
        {"{3,4,5}", GXPointZero},
        {"{,4}", GXPointZero},
        {"{1,}", GXPointZero},
        {"{}", GXPointZero},
        {"}3,4{", GXPointZero},
        {"{{3,4}}", GXPointZero},
        {"", GXPointZero},
        {nullptr, GXPointZero},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE needs a non-null string, so the null case gets its own label.
        SCOPED_TRACE(c.text ? c.text : "(null)");
        GXPoint point = GXPointFromString(c.text);
        EXPECT_TRUE(point.equals(c.expected)) << point.x << ", " << point.y;
        GXSize size = GXSizeFromString(c.text);
        // The size reuses the point table, with width and height compared against the expected x
        // and y.
        EXPECT_TRUE(size.equals(GXSize(c.expected.x, c.expected.y))) << size.width << ", " << size.height;
    }
}

// A rect needs outer braces around exactly two braced pairs joined by a comma; a missing brace, a
// missing comma or a wrong count in either pair gives GXRectZero.
TEST(GXGeometryStrings, RectParsesOrFallsBackToZero)
{
    const struct {
        const char* text;
        GXRect expected;
    } cases[] = {
        {"{{1,2},{3,4}}", GXRect(1, 2, 3, 4)},
        {"{{0,0},{64,32}}", GXRect(0, 0, 64, 32)},
        {"{ {-1.5, 2}, {3e1, 4} }", GXRect(-1.5f, 2, 30, 4)},
        {"{{1,2},{3,4}", GXRectZero},
        {"{{1,2}{3,4}}", GXRectZero},
        {"{{1,2,3},{3,4}}", GXRectZero},
        {"{{1,2},{3}}", GXRectZero},
        {"}}}{{1,2},{3,4}}", GXRectZero},
        {"1,2,3,4", GXRectZero},
        {"", GXRectZero},
        {nullptr, GXRectZero},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        GXRect rect = GXRectFromString(c.text);
        EXPECT_TRUE(rect.equals(c.expected))
            << rect.origin.x << ", " << rect.origin.y << ", " << rect.size.width << ", " << rect.size.height;
    }
}

TEST(GXGeometryStrings, SplitBracedPairAppendsOnlyOnSuccess)
{
    std::vector<std::string> pieces{"kept"};
    EXPECT_TRUE(splitBracedPair("{a,b}", pieces));
    EXPECT_EQ(pieces, (std::vector<std::string>{"kept", "a", "b"}));

    // A failed split is expected to leave the vector empty, dropping "kept" as well.
    EXPECT_FALSE(splitBracedPair("{a,b,c}", pieces));
    EXPECT_TRUE(pieces.empty());
}

}  // namespace
