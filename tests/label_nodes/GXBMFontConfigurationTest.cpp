/*
 * Checks that BMFont files parse into glyph boxes, kerning, padding and an atlas path, that
 * GXLabelBMFont caches one configuration per file name until purged, and that broken or malformed
 * files fail or skip lines with a logged message. Each test takes the generated blocks font or
 * writes a temporary .fnt from kHeader plus its own lines. It then loads it through
 * GXBMFontConfiguration::create or the label's cache and inspects the result and the captured log.
 * The fixture gathers GPU info before each test, and tear-down empties the label cache, the
 * autorelease pool and the file-utility caches so nothing carries into the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GXConfiguration.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/label_nodes/GXBMFontConfiguration.h"
#include "engine/label_nodes/GXLabelBMFont.h"
#include "engine/platform/GXFileUtils.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTempDir.h"
#include "tests/harness/GXTestGL.h"

using namespace gx;
using namespace gx::test;

namespace {

// The page-size check needs the GPU's limit, so a context is current.
class BMFontConfigurationTest : public GXGLTest {
protected:
    void SetUp() override
    {
        GXGLTest::SetUp();
        // Called after the base SetUp, so that a context is already current when the GPU is
        // queried.
        GXConfiguration::sharedConfiguration()->gatherGPUInfo();
    }
    void TearDown() override
    {
        // The configuration cache is purged first, then the pool is popped to release the objects
        // created during the test.
        GXLabelBMFont::purgeCachedData();
        GXAutoreleasePoolManager::sharedManager()->popPool();
        GXFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
};

// A one-page 64 x 64 header whose padding is written in the file as 1,2,3,4; the char lines the
// tests append need not match chars count=2, since one char line loads.
const char kHeader[] =
    "info face=\"T\" size=16 padding=1,2,3,4 spacing=1,1\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"t.png\"\n"
    "chars count=2\n";

// Expected values for one glyph, keyed by its character code.
struct GlyphCase {
    unsigned int code;
    float x, y, width, height;
    short xOffset, yOffset, xAdvance;
};

TEST_F(BMFontConfigurationTest, GeneratedFontParsesIntoItsGlyphsAndKerning)
{
    const std::string fnt = resourcePath("fonts/blocks.fnt");
    GXBMFontConfiguration* config = GXBMFontConfiguration::create(fnt.c_str());
    ASSERT_NE(config, nullptr);
    // The atlas name comes back as a full path beside the .fnt file, and 63 glyphs is 26 capitals,
    // 26 small letters, 10 digits and the space.
    EXPECT_EQ(config->m_nCommonHeight, 18);
    EXPECT_EQ(std::string(config->getAtlasName()), resourcePath("fonts/blocks.png"));
    EXPECT_EQ(config->getCharacterSet()->size(), 63u);

    // The space has a zero-sized box at 0,0 but still advances the pen by 8.
    const GlyphCase cases[] = {
        {' ', 0, 0, 0, 0, 0, 0, 8},      {'A', 0, 0, 12, 14, 1, 1, 14},   {'Z', 16, 48, 12, 14, 1, 1, 14},
        {'a', 32, 48, 10, 10, 1, 5, 12}, {'9', 80, 112, 9, 14, 1, 1, 11},
    };
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(config->getCharacterSet()->count(c.code), 1u);
        const gxBMFontDef* def = config->fontDefForCharacter(c.code);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->charID, c.code);
        EXPECT_FLOAT_EQ(def->x, c.x);
        EXPECT_FLOAT_EQ(def->y, c.y);
        EXPECT_FLOAT_EQ(def->width, c.width);
        EXPECT_FLOAT_EQ(def->height, c.height);
        EXPECT_EQ(def->xOffset, c.xOffset);
        EXPECT_EQ(def->yOffset, c.yOffset);
        EXPECT_EQ(def->xAdvance, c.xAdvance);
    }
    // A character with no char line yields nullptr rather than a default glyph.
    EXPECT_EQ(config->fontDefForCharacter('!'), nullptr);
    // Kerning is directional: "AV" and "VA" are stored separately, and a pair with no kerning line
    // answers 0.
    EXPECT_EQ(config->kerningAmountForPair('A', 'V'), -2);
    EXPECT_EQ(config->kerningAmountForPair('V', 'A'), -3);
    EXPECT_EQ(config->kerningAmountForPair('A', 'A'), 0);
}

TEST_F(BMFontConfigurationTest, PaddingIsStoredAndLoggedLeftTopRightBottom)
{
    GXTempDir dir;
    // The char line ends in CR LF, and the negative xoffset must survive parsing as a signed
    // value.
    const std::string fnt = dir.write("p.fnt", std::string(kHeader) +
                                                   "char id=65 x=1 y=2 width=3 height=4 "
                                                   "xoffset=-5 yoffset=6 xadvance=7\r\n");
    GXLogCapture log;
    GXBMFontConfiguration* config = GXBMFontConfiguration::create(fnt.c_str());
    ASSERT_NE(config, nullptr);
    // The file's 1,2,3,4 is read as top, right, bottom, left and is stored and logged starting
    // from the left: 4,1,2,3.
    EXPECT_TRUE(log.contains("gx: padding: 4,1,2,3"));
    EXPECT_EQ(config->m_tPadding.left, 4);
    EXPECT_EQ(config->m_tPadding.top, 1);
    EXPECT_EQ(config->m_tPadding.right, 2);
    EXPECT_EQ(config->m_tPadding.bottom, 3);
    // The page file name is resolved against the directory of the .fnt file, not the working
    // directory.
    EXPECT_EQ(std::string(config->getAtlasName()), dir.file("t.png"));
    ASSERT_NE(config->fontDefForCharacter(65), nullptr);
    EXPECT_EQ(config->fontDefForCharacter(65)->xOffset, -5);
}

TEST_F(BMFontConfigurationTest, CacheKeepsOneConfigurationPerNameUntilPurged)
{
    GXTempDir dir;
    const std::string fnt = dir.write("c.fnt", std::string(kHeader) +
                                                   "char id=65 x=0 y=0 width=3 height=4 "
                                                   "xoffset=0 yoffset=0 xadvance=5\n");
    GXBMFontConfiguration* first = GXLabelBMFont::loadConfiguration(fnt.c_str());
    ASSERT_NE(first, nullptr);
    // The file is rewritten with xadvance 9, but the cached configuration keeps the 5 it parsed
    // first.
    GXTempDir::writeAt(fnt, std::string(kHeader) +
                                "char id=65 x=0 y=0 width=3 height=4 "
                                "xoffset=0 yoffset=0 xadvance=9\n");
    EXPECT_EQ(GXLabelBMFont::loadConfiguration(fnt.c_str()), first);
    EXPECT_EQ(first->fontDefForCharacter(65)->xAdvance, 5);

    // Textually different paths to the same file are separate cache keys, so a second
    // configuration is parsed.
    const std::string sameFileOtherName = dir.path() + "/./c.fnt";
    GXBMFontConfiguration* other = GXLabelBMFont::loadConfiguration(sameFileOtherName.c_str());
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);

    // After a purge, the next load reads the rewritten file and sees xadvance 9.
    GXLabelBMFont::purgeCachedData();
    GXBMFontConfiguration* reloaded = GXLabelBMFont::loadConfiguration(fnt.c_str());
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->fontDefForCharacter(65)->xAdvance, 9);

    EXPECT_EQ(GXLabelBMFont::loadConfiguration(dir.file("missing.fnt").c_str()), nullptr);
}

struct FailureCase {
    const char* name;
    std::string contents;
    const char* message;
};

TEST_F(BMFontConfigurationTest, BrokenFontFilesFailWithAMessage)
{
    const std::string chars = "char id=65 x=0 y=0 width=3 height=4 xoffset=0 yoffset=0 xadvance=5\n";
    const std::string page = "page id=0 file=\"t.png\"\n";
    // Each case breaks one rule. The page count must be exactly 1, including when it is absent.
    // Width and height must fit the GPU limit, so a value too large for an integer is refused the
    // same way. Only page id 0 is accepted. The page file must be a quoted relative name that does
    // not climb out of the font's directory.
    const FailureCase cases[] = {
        {"two pages", "common lineHeight=20 scaleW=64 scaleH=64 pages=2\n" + page + chars,
         "GXBitfontAtlas: only supports 1 page"},
        {"no pages field", "common lineHeight=20 scaleW=64 scaleH=64\n" + page + chars,
         "GXBitfontAtlas: only supports 1 page"},
        {"page too wide", "common lineHeight=20 scaleW=1000000 scaleH=64 pages=1\n" + page + chars,
         "GXLabelBMFont: page can't be larger than supported"},
        {"page height overflows",
         "common lineHeight=20 scaleW=64 scaleH=99999999999999999999999 pages=1\n" + page + chars,
         "GXLabelBMFont: page can't be larger than supported"},
        {"second page id", "common lineHeight=20 scaleW=64 scaleH=64 pages=1\npage id=1 file=\"t.png\"\n" + chars,
         "LabelBMFont file could not be found"},
        {"page id missing", "common lineHeight=20 scaleW=64 scaleH=64 pages=1\npage id file=\"t.png\"\n" + chars,
         "LabelBMFont file could not be found"},
        {"page climbs out", "common lineHeight=20 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"../t.png\"\n" + chars,
         "refused"},
        {"page absolute", "common lineHeight=20 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"/etc/t.png\"\n" + chars,
         "refused"},
        {"page unquoted", "common lineHeight=20 scaleW=64 scaleH=64 pages=1\npage id=0 file=t.png\n" + chars,
         "refused"},
    };
    GXTempDir dir;
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses the name bad.fnt, yet each load must parse the new contents again,
        // because its log message is checked.
        const std::string fnt = dir.write("bad.fnt", c.contents);
        GXLogCapture log;
        EXPECT_EQ(GXLabelBMFont::loadConfiguration(fnt.c_str()), nullptr);
        EXPECT_TRUE(log.contains(c.message));
    }
    GXLogCapture log;
    // Calling create directly, outside the cache, on a missing file reports the open error.
    EXPECT_EQ(GXBMFontConfiguration::create(dir.file("absent.fnt").c_str()), nullptr);
    EXPECT_TRUE(log.contains("GXBMFontConfiguration::parseConfigFile | Open file error."));
}

TEST_F(BMFontConfigurationTest, MalformedGlyphAndKerningLinesAreSkipped)
{
    // Each line breaks one rule. One lacks a field, and one has an id that is negative or too
    // large for 32 bits. Others carry a negative width, an xoffset of 40000 that a short cannot
    // hold, a nan coordinate, an empty or missing id, or a kerning line with no amount or a
    // non-numeric one.
    const std::vector<std::string> badLines = {
        "char id=66 x=0 y=0 height=4 xoffset=0 yoffset=0 xadvance=5",
        "char id=-5 x=0 y=0 width=3 height=4 xoffset=0 yoffset=0 xadvance=5",
        "char id=4294967296 x=0 y=0 width=3 height=4 xoffset=0 yoffset=0 xadvance=5",
        "char id=67 x=0 y=0 width=-3 height=4 xoffset=0 yoffset=0 xadvance=5",
        "char id=68 x=0 y=0 width=3 height=4 xoffset=40000 yoffset=0 xadvance=5",
        "char id=69 x=nan y=0 width=3 height=4 xoffset=0 yoffset=0 xadvance=5",
        "char id=",
        "char",
        "kerning first=65 second=66",
        "kerning first=65 second=67 amount=x",
    };
    std::string contents = kHeader;
    for (const std::string& line : badLines) {
        contents += line + "\n";
    }
    // For duplicate glyph and kerning lines the later one wins, and the last line has no trailing
    // newline yet is still read.
    contents +=
        "char id=65 x=0 y=0 width=3 height=4 xoffset=0 yoffset=0 xadvance=5\n"
        "char id=65 x=8 y=0 width=3 height=4 xoffset=0 yoffset=0 xadvance=6\n"
        "kerning first=65 second=65 amount=-1\n"
        "kerning first=65 second=65 amount=-4";
    GXTempDir dir;
    const std::string fnt = dir.write("skip.fnt", contents);
    GXLogCapture log;
    GXBMFontConfiguration* config = GXBMFontConfiguration::create(fnt.c_str());
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(*config->getCharacterSet(), (std::set<unsigned int>{65}));
    ASSERT_NE(config->fontDefForCharacter(65), nullptr);
    EXPECT_FLOAT_EQ(config->fontDefForCharacter(65)->x, 8.0f);
    EXPECT_EQ(config->fontDefForCharacter(65)->xAdvance, 6);
    EXPECT_EQ(config->kerningAmountForPair(65, 65), -4);
    EXPECT_EQ(config->kerningAmountForPair(65, 66), 0);
    EXPECT_EQ(config->kerningAmountForPair(65, 67), 0);
    // Every bad line logs exactly one "skipped" message, so the count must equal the number of bad
    // lines, here 10.
    size_t skipped = 0;
    for (const std::string& line : log.lines()) {
        skipped += line.find("skipped") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(skipped, badLines.size());
}

TEST_F(BMFontConfigurationTest, KerningPairsAboveTheBasicPlaneKeepTheirOwnKeys)
{
    GXTempDir dir;
    // Kerning lines alone, with no glyphs defined for those codes, are enough to store pairs.
    const std::string fnt = dir.write("wide.fnt", std::string(kHeader) +
                                                      "kerning first=65536 second=1 amount=-7\n"
                                                      "kerning first=1 second=65537 amount=-3\n");
    GXBMFontConfiguration* config = GXBMFontConfiguration::create(fnt.c_str());
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->kerningAmountForPair(65536, 1), -7);
    EXPECT_EQ(config->kerningAmountForPair(1, 65537), -3);
    EXPECT_EQ(config->kerningAmountForPair(0, 1), 0) << "65536 shifted into 16 bits would alias 0";
    EXPECT_EQ(config->kerningAmountForPair(1, 1), 0) << "65537 cut to 16 bits would alias 1";
}

}  // namespace
