/*
 * Draws text into RGBA bitmaps through GXImage::initWithString and checks their size, layout and
 * pixels. TextArgs holds one request with defaults, and Drawn makes the image in its constructor
 * and releases it in its destructor. Drawn's helpers read pixels as four bytes each, row after
 * row, to find the bounding box of chosen pixels and to check that no colour channel exceeds
 * alpha. Most tests compare drawings of related requests, for example one line against two, with a
 * fixed number pinned only for the 20-row line and the shadow's alpha. The font tests point the
 * shared file utilities at a temporary resource root, and TearDown purges them afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/GXImage.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTempDir.h"

namespace gx {
namespace {

// What one drawing of a text asks for; colours are white text, shadow and
// stroke off, unless a case says otherwise.
struct TextArgs {
    const char* text = "Hello";
    // A zero width or height lets the bitmap take the text's own size, while a nonzero value fixes
    // that side: a width of 90 gives a 90-column bitmap and a height of 100 gives a 100-row one.
    int width = 0;
    int height = 0;
    GXImage::ETextAlign align = GXImage::kAlignTopLeft;
    const char* font = "Helvetica";
    int size = 17;
    bool shadow = false;
    // A positive shadowY moves the shadow up, not down: the margin test expects a shadow at Y 5 to
    // start five rows above the text.
    float shadowX = 0, shadowY = 0, shadowBlur = 0;
    bool stroke = false;
    float strokeSize = 0;
};

// A drawn text, released when it goes.
class Drawn {
public:
    // The image is created even if init fails, so width() and height() can still be called; the
    // bad-request test counts on a failed init reporting width 0.
    explicit Drawn(const TextArgs& a) : m_pImage(new GXImage())
    {
        m_bOK = m_pImage->initWithString(a.text, a.width, a.height, a.align, a.font, a.size, 1, 1, 1, a.shadow,
                                         a.shadowX, a.shadowY, 1.0f, a.shadowBlur, a.stroke, 0, 0, 1, a.strokeSize);
    }
    // Drops the reference taken by new. Copying is deleted so that two Drawn objects never release
    // the same image.
    ~Drawn() { m_pImage->release(); }
    Drawn(const Drawn&) = delete;
    Drawn& operator=(const Drawn&) = delete;

    bool ok() const { return m_bOK; }
    int width() const { return m_pImage->getWidth(); }
    int height() const { return m_pImage->getHeight(); }
    // Pixels are 4 bytes each in row-major order with no row padding, so (x, y) starts at byte (y
    // * width + x) * 4; for example x 3, y 2 in a 10-wide image is byte 92. Nothing checks bounds,
    // so callers keep x and y inside the bitmap.
    const unsigned char* pixel(int x, int y) const { return m_pImage->getData() + (y * width() + x) * 4; }
    bool samePixels(const Drawn& other) const
    {
        // The sizes are compared first, so std::equal never reads past the end of the shorter
        // buffer.
        return width() == other.width() && height() == other.height() &&
               std::equal(pixel(0, 0), pixel(0, 0) + width() * height() * 4, other.pixel(0, 0));
    }

    // The bounds of the pixels a test is after, inclusive; left > right when none.
    struct Box {
        int left, top, right, bottom;
    };
    template <typename Wanted>
    Box inkBox(Wanted wanted) const
    {
        // The box starts inverted (left = width, right = -1), so the first match sets all four
        // sides, and a bitmap with no match keeps left > right.
        Box box{width(), height(), -1, -1};
        for (int y = 0; y < height(); ++y) {
            for (int x = 0; x < width(); ++x) {
                if (wanted(pixel(x, y))) {
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                           std::max(box.bottom, y)};
                }
            }
        }
        return box;
    }
    // Any ink at all, and the white fill alone (the shadow is black).
    Box ink() const
    {
        return inkBox([](const unsigned char* p) { return p[3] > 0; });
    }
    Box fill() const
    {
        // A red value above 96 keeps the white text and drops the black shadow, whose red is 0
        // however opaque it is; faint antialiased text edges drop out as well.
        return inkBox([](const unsigned char* p) { return p[0] > 96; });
    }
    // In premultiplied RGBA no colour channel can exceed alpha, so a single pixel such as (200, 0,
    // 0, 100) fails the check.
    bool premultiplied() const
    {
        for (int i = 0; i < width() * height(); ++i) {
            const unsigned char* p = pixel(0, 0) + i * 4;
            if (p[0] > p[3] || p[1] > p[3] || p[2] > p[3]) {
                return false;
            }
        }
        return true;
    }

private:
    GXImage* m_pImage;
    bool m_bOK = false;
};

TEST(ImageStringTest, LinesStackAndTheBlockIsAsWideAsTheWidestLine)
{
    TextArgs first, second, both;
    first.text = "Hello";
    second.text = "a wider line";
    both.text = "Hello\na wider line";
    // Each line drawn alone gives the width and height that the two-line block must combine into.
    Drawn one(first), two(second), together(both);
    ASSERT_TRUE(one.ok() && two.ok() && together.ok());
    EXPECT_EQ(together.width(), std::max(one.width(), two.width()));
    EXPECT_EQ(together.height(), one.height() + two.height());
    // One line is FreeType's line spacing at the pixel size, rounded up:
    // DejaVu Sans at 17 pixels spaces its lines 20 apart.
    EXPECT_EQ(one.height(), 20);
    EXPECT_TRUE(together.premultiplied());
}

TEST(ImageStringTest, VerticalAlignmentPlacesTheBlockInATallBox)
{
    // Each case gives the rows that the 40-row block must stay within in a 100-row box: centring
    // leaves (100 - 40) / 2 = 30 rows above it, and bottom alignment leaves 60.
    const struct {
        const char* what;
        GXImage::ETextAlign align;
        int firstRow, lastRow;
    } cases[] = {
        {"top", GXImage::kAlignTopLeft, 0, 39},
        {"centre", GXImage::kAlignLeft, 30, 69},
        {"bottom", GXImage::kAlignBottomLeft, 60, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextArgs args;
        // Letters that rise and letters that descend on both lines push the ink close to the
        // block's top and bottom edges.
        args.text = "Hg\nqy";
        args.height = 100;
        args.align = c.align;
        Drawn drawn(args);
        ASSERT_TRUE(drawn.ok());
        EXPECT_EQ(drawn.height(), 100);
        const Drawn::Box ink = drawn.ink();
        EXPECT_GE(ink.top, c.firstRow);
        EXPECT_LE(ink.bottom, c.lastRow);
        // The block is the two 20-pixel lines, so the ink nearly fills it.
        EXPECT_LE(ink.top, c.firstRow + 6);
        EXPECT_GE(ink.bottom, c.lastRow - 6);
    }
}

TEST(ImageStringTest, StrokeAndShadowWidenTheBitmapByTheirMargins)
{
    // The plain drawing is the reference: margins are measured as growth over its size, and the
    // text's move as a shift from its fill box.
    const TextArgs plainArgs;
    Drawn plain(plainArgs);
    ASSERT_TRUE(plain.ok());
    const Drawn::Box plainFill = plain.fill();

    const struct {
        const char* what;
        bool stroke;
        float strokeSize;
        bool shadow;
        float shadowX, shadowY;
        // Taken from the table: a shadow at X -3, Y 5 adds 3 columns and 5 rows, and a stroke of
        // 1.5 adds 2 of each.
        int wider, taller;
        // Where the white text moves to; the shadow takes its old place.
        int textRight, textDown;
    } cases[] = {
        {"stroke 1.5", true, 1.5f, false, 0, 0, 2, 2, 0, 0},
        {"shadow left and up", false, 0, true, -3, 5, 3, 5, 3, 5},
        {"shadow right and down", false, 0, true, 4, -2, 4, 2, 0, 0},
        {"stroke under a smaller shadow", true, 3.2f, true, -2, 1, 4, 4, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextArgs args;
        args.stroke = c.stroke;
        args.strokeSize = c.strokeSize;
        args.shadow = c.shadow;
        args.shadowX = c.shadowX;
        args.shadowY = c.shadowY;
        Drawn drawn(args);
        ASSERT_TRUE(drawn.ok());
        EXPECT_EQ(drawn.width(), plain.width() + c.wider);
        EXPECT_EQ(drawn.height(), plain.height() + c.taller);
        EXPECT_TRUE(drawn.premultiplied());
        // Positions are checked only for a shadow without a stroke; the stroke cases check only
        // the size and premultiplication.
        if (!c.shadow || c.stroke) {
            continue;
        }
        const Drawn::Box fill = drawn.fill();
        EXPECT_EQ(fill.left, plainFill.left + c.textRight);
        EXPECT_EQ(fill.top, plainFill.top + c.textDown);
        // The shadow falls into the margin: its leading edges lie the offset
        // away from the text's, none clipped. Black at a third of the
        // coverage that counts as fill above.
        const Drawn::Box shadow = drawn.inkBox([](const unsigned char* p) { return p[0] == 0 && p[3] > 32; });
        // The leading edge is the one facing the offset: the left edge for a negative X, and the
        // right edge otherwise.
        if (c.shadowX < 0) {
            EXPECT_NEAR(shadow.left, fill.left + c.shadowX, 1);
        } else {
            EXPECT_NEAR(shadow.right, fill.right + c.shadowX, 1);
        }
        if (c.shadowY > 0) {
            // The test expects a shadow at Y 5 five rows above the text, so with the text moved
            // down 5 the shadow starts where the plain text's top was.
            EXPECT_NEAR(shadow.top, fill.top - c.shadowY, 1);
        } else {
            EXPECT_NEAR(shadow.bottom, fill.bottom - c.shadowY, 1);
        }
    }
}

TEST(ImageStringTest, ABlurredShadowIsSoftAndAThirdBlack)
{
    // A single tall stem at size 40 gives many rows where the shadow, moved 8 right and 4 down,
    // lies beside the stem.
    TextArgs sharp;
    sharp.text = "I";
    sharp.size = 40;
    sharp.shadow = true;
    sharp.shadowX = 8;
    sharp.shadowY = -4;
    Drawn hard(sharp);
    TextArgs soft = sharp;
    soft.shadowBlur = 4;
    Drawn blurred(soft);
    ASSERT_TRUE(hard.ok() && blurred.ok());

    // Inside the stem's shadow, clear of the stem itself.
    const Drawn::Box stem = hard.fill();
    // Five columns past the stem's right edge is clear of the stem but inside its shadow, which
    // covers the stem's columns moved 8 right; the middle row stays away from the 4-row shift at
    // the stem's ends.
    const int x = stem.right + 5;
    const int y = (stem.top + stem.bottom) / 2;
    const unsigned char* shadow = hard.pixel(x, y);
    EXPECT_EQ(shadow[0], 0);
    // 85 is a third of 255; the shadow is black, so its red stays 0 at any alpha.
    EXPECT_NEAR(shadow[3], 85, 2);
    // Blurring spreads the shadow past its hard edge.
    EXPECT_EQ(hard.pixel(stem.right + 9 + 2, y)[3], 0);
    EXPECT_GT(blurred.pixel(stem.right + 9 + 2, y)[3], 0);
    EXPECT_TRUE(blurred.premultiplied());
}

TEST(ImageStringTest, LinesWrapAtWordsWithinTheWidthAndAlignInIt)
{
    TextArgs wide;
    wide.text = "one two three four";
    Drawn unwrapped(wide);
    TextArgs narrow = wide;
    narrow.width = 90;
    Drawn wrapped(narrow);
    ASSERT_TRUE(unwrapped.ok() && wrapped.ok());
    // Drawn unwrapped, the text is wider than 90, so a 90-wide box forces one break at a space;
    // each of the two lines is one line high, which doubles the height.
    EXPECT_GT(unwrapped.width(), 90);
    EXPECT_EQ(wrapped.width(), 90);
    EXPECT_EQ(wrapped.height(), 2 * unwrapped.height());

    // Right alignment ends each line at the box's right edge.
    TextArgs right = narrow;
    right.align = GXImage::kAlignTopRight;
    right.text = "ab\nabcdef";
    Drawn aligned(right);
    ASSERT_TRUE(aligned.ok());
    for (int line = 0; line < 2; ++line) {
        int last = -1;
        // Each line takes 20 rows, the line height that the first test pins, so line n spans rows
        // 20n to 20n + 19.
        for (int y = line * 20; y < line * 20 + 20; ++y) {
            for (int x = 0; x < aligned.width(); ++x) {
                if (aligned.pixel(x, y)[3] > 0) {
                    last = std::max(last, x);
                }
            }
        }
        // The last inked column of each line must come within four columns of the box's right
        // edge, whether the line is short or long.
        EXPECT_GE(last, 90 - 4) << "line " << line;
    }
}

class ImageStringFontTest : public ::testing::Test {
protected:
    // Pops the autorelease pool and purges the shared file utilities, so the resource root a test
    // sets does not carry into later tests.
    void TearDown() override
    {
        GXAutoreleasePoolManager::sharedManager()->popPool();
        GXFileUtils::purgeFileUtils();
    }
    // The cast is unchecked; setResourceRootPath is reached only through it.
    static GXFileUtilsLinux* files() { return static_cast<GXFileUtilsLinux*>(GXFileUtils::sharedFileUtils()); }
};

TEST_F(ImageStringFontTest, SystemNamesMapToDejaVuAndABundledFontIsUsedForItsName)
{
    test::GXTempDir bundle;
    // The font is copied into the bundle root under a new name, so the name "Rounded" can resolve
    // only through the bundle.
    std::filesystem::copy_file("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", bundle.file("Rounded.ttf"));
    files()->setResourceRootPath(bundle.path());

    const auto draw = [](const char* font) {
        TextArgs args;
        args.text = "Rag 123";
        args.font = font;
        return std::make_unique<Drawn>(args);
    };
    // Every name is drawn with the same text and size, so equal pixels mean that the same font was
    // chosen.
    const auto helvetica = draw("Helvetica");
    const auto fromFolder = draw("fonts/Helvetica.ttf");
    const auto unknown = draw("NoSuchFont");
    const auto bold = draw("Helvetica-Bold");
    const auto bundled = draw("Rounded");
    const auto bundledByPath = draw("fonts/Rounded.ttf");
    for (const auto* drawn : {helvetica.get(), fromFolder.get(), unknown.get(), bold.get(), bundled.get()}) {
        ASSERT_TRUE(drawn->ok());
    }
    EXPECT_TRUE(fromFolder->samePixels(*helvetica)) << "a folder and an extension name the same font";
    EXPECT_TRUE(unknown->samePixels(*helvetica)) << "an unknown name gets the system font";
    EXPECT_GT(bold->width(), helvetica->width()) << "the bold face is wider";
    EXPECT_FALSE(bundled->samePixels(*helvetica)) << "the bundle's font draws its own glyphs";
    EXPECT_TRUE(bundledByPath->samePixels(*bundled));
}

TEST_F(ImageStringFontTest, HangulComesFromTheKoreanFontWhereTheChosenOneLacksIt)
{
    TextArgs args;
    args.text = "\xED\x95\x9C";  // U+D55C
    Drawn drawn(args);
    ASSERT_TRUE(drawn.ok());
    // More than eight columns of ink rule out a glyph drawn as nothing or as a thin mark.
    EXPECT_GT(drawn.ink().right, drawn.ink().left + 8) << "a whole syllable, not an empty box";
}

TEST(ImageStringTest, BadRequestsGiveFalse)
{
    // Empty text with width 0 fails without a log check; each other case names text that the log
    // must contain.
    const struct {
        const char* what;
        const char* text;
        int width, size;
        const char* log;
    } cases[] = {
        {"empty text in no box", "", 0, 17, nullptr},
        {"not UTF-8", "a\xC3", 0, 17, "not UTF-8"},
        {"font size 0", "a", 0, 0, "font size 0"},
        {"wider than an image can be", "a", 70000, 17, "larger than 65535"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::GXLogCapture log;
        TextArgs args;
        args.text = c.text;
        args.width = c.width;
        args.size = c.size;
        Drawn drawn(args);
        EXPECT_FALSE(drawn.ok());
        // A refused request leaves the image at width 0.
        EXPECT_EQ(drawn.width(), 0);
        if (c.log) {
            EXPECT_TRUE(log.contains(c.log)) << (log.lines().empty() ? "" : log.lines().front());
        }
    }
    // A null text is also refused; the single argument compiles, so the call uses the defaults for
    // the rest.
    GXImage* image = new GXImage();
    EXPECT_FALSE(image->initWithString(nullptr));
    image->release();
}

}  // namespace
}  // namespace gx
