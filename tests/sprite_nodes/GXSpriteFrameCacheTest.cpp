/*
 * Tests GXSpriteFrameCache through the SpriteGLTest fixture's frames() and sheet() helpers, with
 * GXLogCapture recording log output so each warning or error can be matched word for word. The
 * tests cover reading sheets in formats 0 to 3 into point-based frames, and which entry wins when
 * a frame name or an alias repeats. They also check that a sheet is loaded once and read again
 * only after its frames are removed. Further tests cover how the texture is chosen from the
 * metadata, the sheet's own name or an explicit argument, and the rejection of broken sheets and
 * of frames with non-finite or huge numbers. The rest cover removal by name, by alias and by
 * dictionary, and the retain counts of a frame built from a texture file name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXString.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTempDir.h"
#include "tests/sprite_nodes/SpriteTestSupport.h"

namespace gx {
namespace {

using test::rectEquals;

using SpriteFrameCacheTest = test::SpriteGLTest;

TEST_F(SpriteFrameCacheTest, SheetsOfEveryFormatGiveFramesInPoints)
{
    // One row per frame: the sheet that holds it, and the rect, rotation, offset and original size
    // expected after parsing.
    struct Case {
        const char* sheet;
        const char* frame;
        GXRect rect;
        bool rotated;
        GXPoint offset;
        GXSize originalSize;
    };
    // f0_noorig has no original size in its sheet, so it reads as 0 x 0 and triggers the warning
    // checked after the loop. Several rows share a sheet. Repeat loads of the same file are not
    // read again, so each sheet is parsed only once here.
    const Case cases[] = {
        {"format0.plist", "f0_plain", {0, 0, 16, 16}, false, {0, 0}, {16, 16}},
        {"format0.plist", "f0_trim", {32, 0, 16, 8}, false, {4, -4}, {24, 16}},  // original size -24, -16
        {"format0.plist", "f0_noorig", {0, 20, 8, 8}, false, {0, 0}, {0, 0}},
        {"format1.plist", "f1_trim", {32, 0, 16, 8}, false, {4, -4}, {24, 16}},
        {"format2.plist", "f2_turned", {20, 0, 16, 8}, true, {4, -4}, {24, 16}},
        {"format2.plist", "f2_plain", {0, 0, 16, 16}, false, {0, 0}, {16, 16}},  // "rotated" absent
        // textureRect {{20,0},{30,40}}: its size is not the frame's.
        {"format3.plist", "f3_turned", {20, 0, 16, 8}, true, {4, -4}, {24, 16}},
        {"format3.plist", "turned", {20, 0, 16, 8}, true, {4, -4}, {24, 16}},
        {"format3.plist", "plain", {0, 0, 16, 16}, false, {0, 0}, {16, 16}},
    };
    // One capture spans every load, so the f0_noorig warning is still there after the loop.
    test::GXLogCapture log;
    for (const Case& c : cases) {
        frames()->addSpriteFramesWithFile(sheet(c.sheet).c_str());
        GXSpriteFrame* frame = frames()->spriteFrameByName(c.frame);
        // On failure this prints everything logged so far, which shows why the frame was not
        // added.
        ASSERT_NE(frame, nullptr) << c.frame << ::testing::PrintToString(log.lines());
        EXPECT_TRUE(rectEquals(frame->getRect(), c.rect)) << c.frame;
        EXPECT_TRUE(rectEquals(frame->getRectInPixels(), c.rect)) << c.frame << ": content scale 1";
        EXPECT_EQ(frame->isRotated(), c.rotated) << c.frame;
        EXPECT_TRUE(frame->getOffset().equals(c.offset)) << c.frame;
        EXPECT_TRUE(frame->getOriginalSize().equals(c.originalSize)) << c.frame;
        // Every sheet's metadata names frames.png, and the frame's texture must be the one the
        // cache holds under that path beside the sheet.
        EXPECT_EQ(frame->getTexture(), GXTextureCache::sharedTextureCache()->textureForKey(sheet("frames.png").c_str()))
            << c.frame << ": the texture the metadata names, next to the sheet";
    }
    // "turned" is an alias in format3, and looking it up gives the very same frame object as its
    // target.
    EXPECT_EQ(frames()->spriteFrameByName("turned"), frames()->spriteFrameByName("f3_turned"));
    EXPECT_TRUE(
        log.contains("addSpriteFramesWithDictionary : gx: WARNING: originalWidth/Height not found on the "
                     "GXSpriteFrame. AnchorPoint won't work as expected. Regenrate the .plist"));
}

TEST_F(SpriteFrameCacheTest, ADuplicateFrameKeepsTheFirstAndAnAliasTheLast)
{
    test::GXLogCapture log;
    frames()->addSpriteFramesWithFile(sheet("format1.plist").c_str());
    // Both sheets define "common". The second definition is dropped, so the format1 rect remains.
    frames()->addSpriteFramesWithFile(sheet("format2.plist").c_str());
    EXPECT_TRUE(rectEquals(frames()->spriteFrameByName("common")->getRect(), {0, 0, 16, 16}))
        << "format2.plist's \"common\" is skipped";

    frames()->addSpriteFramesWithFile(sheet("format3.plist").c_str());
    GXSpriteFrame* firstPlain = frames()->spriteFrameByName("f3_plain");
    // format3_more defines f3_plain again with the alias "ignored", and also maps the existing
    // alias "shared" to f3_other.
    frames()->addSpriteFramesWithFile(sheet("format3_more.plist").c_str());
    EXPECT_EQ(frames()->spriteFrameByName("f3_plain"), firstPlain);
    EXPECT_EQ(frames()->spriteFrameByName("ignored"), nullptr) << "a skipped frame's aliases are not read";
    // For aliases the later sheet wins: "shared" now leads to f3_other, and a warning is logged.
    EXPECT_EQ(frames()->spriteFrameByName("shared"), frames()->spriteFrameByName("f3_other"));
    EXPECT_TRUE(log.contains("addSpriteFramesWithDictionary : gx: WARNING: an alias with name shared already exists"));
}

TEST_F(SpriteFrameCacheTest, ASheetIsReadOnceUntilItIsRemoved)
{
    test::GXTempDir dir;
    const std::string plist = dir.file("sheet.plist");
    // Working on a copy lets the test rename the sheet away without touching the shared test
    // resources.
    std::filesystem::copy_file(sheet("format1.plist"), plist);
    std::filesystem::copy_file(sheet("frames.png"), dir.file("frames.png"));

    frames()->addSpriteFramesWithFile(plist.c_str());
    ASSERT_NE(frames()->spriteFrameByName("f1_plain"), nullptr);
    // With the file gone, any attempt to read it would log the "missing" message.
    std::filesystem::rename(plist, dir.file("away.plist"));
    {
        test::GXLogCapture log;
        frames()->addSpriteFramesWithFile(plist.c_str());
        // front() is only evaluated when the expectation fails, and then the lines are not empty.
        EXPECT_TRUE(log.lines().empty()) << "a second load does not look for the file: " << log.lines().front();
    }

    // The sheet is put back because removal reads the file to learn which frames to drop. A
    // missing file only logs an error, as the last checks of BrokenSheetsAreLoggedAndAddNothing
    // show.
    std::filesystem::rename(dir.file("away.plist"), plist);
    frames()->removeSpriteFramesFromFile(plist.c_str());
    EXPECT_EQ(frames()->spriteFrameByName("f1_plain"), nullptr);
    // Removal also clears the "already loaded" record, so this load tries the file and logs that
    // it is missing.
    std::filesystem::rename(plist, dir.file("away.plist"));
    test::GXLogCapture log;
    frames()->addSpriteFramesWithFile(plist.c_str());
    EXPECT_TRUE(log.contains("gx: GXSpriteFrameCache: sheet " + plist + " is missing or not a dictionary"))
        << "after removal the sheet is read again";
}

TEST_F(SpriteFrameCacheTest, WithoutATextureNameTheSheetsOwnNameGivesIt)
{
    struct Case {
        const char* sheet;
        const char* frame;
        const char* texture;
    };
    // With no texture name in the metadata, the sheet's extension is replaced by .png
    // ("derived.plist" to "derived.png"), and a name with no dot gets ".png" appended.
    const Case cases[] = {
        {"derived.plist", "derived_plain", "derived.png"},
        {"nodot", "nodot_plain", "nodot.png"},
    };
    for (const Case& c : cases) {
        test::GXLogCapture log;
        frames()->addSpriteFramesWithFile(sheet(c.sheet).c_str());
        const std::string texture = sheet(c.texture);
        EXPECT_TRUE(log.contains("gx: GXSpriteFrameCache: Trying to use file " + texture + " as texture")) << c.sheet;
        GXSpriteFrame* frame = frames()->spriteFrameByName(c.frame);
        ASSERT_NE(frame, nullptr) << c.sheet;
        EXPECT_EQ(frame->getTexture(), GXTextureCache::sharedTextureCache()->textureForKey(texture.c_str()));
    }
}

TEST_F(SpriteFrameCacheTest, AGivenTextureOverridesTheSheets)
{
    test::GXLogCapture log;
    // An explicit texture path is used instead of the one the metadata names. If it fails to load,
    // an error is logged and no frames are added.
    frames()->addSpriteFramesWithFile(sheet("format1.plist").c_str(), sheet("none.png").c_str());
    EXPECT_TRUE(
        log.contains("gx: GXSpriteFrameCache: couldn't load texture file. File not found " + sheet("none.png")));
    // The failed load is not recorded, which is why the next call with the same sheet still reads
    // it.
    EXPECT_EQ(frames()->spriteFrameByName("f1_plain"), nullptr);

    // derived.png exists, so this load succeeds and every frame of format1 uses it.
    frames()->addSpriteFramesWithFile(sheet("format1.plist").c_str(), sheet("derived.png").c_str());
    GXTexture2D* derived = GXTextureCache::sharedTextureCache()->textureForKey(sheet("derived.png").c_str());
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(frames()->spriteFrameByName("f1_plain")->getTexture(), derived);
    // Recorded as loaded: the sheet's own texture is not tried afterwards.
    frames()->addSpriteFramesWithFile(sheet("format1.plist").c_str());
    // frames.png never entered the texture cache, which proves the sheet was not parsed again.
    EXPECT_EQ(GXTextureCache::sharedTextureCache()->textureForKey(sheet("frames.png").c_str()), nullptr);
}

TEST_F(SpriteFrameCacheTest, BrokenSheetsAreLoggedAndAddNothing)
{
    struct Case {
        const char* sheet;
        const char* frame;
        const char* message;
    };
    // Missing and non-dictionary sheets log the same message and have no frame to check. Formats
    // outside 0..3, negative ones included, are refused after the file is read.
    const Case cases[] = {
        {"missing.plist", nullptr, "is missing or not a dictionary"},
        {"not_a_dict.plist", nullptr, "is missing or not a dictionary"},
        {"format7.plist", "bad7", "format 7 is not supported"},
        {"format_negative.plist", "bad_negative", "format -1 is not supported"},
    };
    for (const Case& c : cases) {
        test::GXLogCapture log;
        frames()->addSpriteFramesWithFile(sheet(c.sheet).c_str());
        bool logged = false;
        for (const std::string& line : log.lines()) {
            logged = logged || line.find(c.message) != std::string::npos;
        }
        EXPECT_TRUE(logged) << c.sheet;
        if (c.frame) {
            EXPECT_EQ(frames()->spriteFrameByName(c.frame), nullptr) << c.sheet;
        }
        // A second load must log again. If failures were recorded as loaded, the second call would
        // stay silent.
        test::GXLogCapture again;
        frames()->addSpriteFramesWithFile(sheet(c.sheet).c_str());
        EXPECT_FALSE(again.lines().empty()) << c.sheet << ": a failed load is not recorded, so it is tried again";
    }
    test::GXLogCapture log;
    // Removing from a missing sheet logs the same error as loading it does.
    frames()->removeSpriteFramesFromFile(sheet("missing.plist").c_str());
    EXPECT_TRUE(
        log.contains("gx: GXSpriteFrameCache: sheet " + sheet("missing.plist") + " is missing or not a dictionary"));
}

TEST_F(SpriteFrameCacheTest, FramesWithNonFiniteOrHugeNumbersAreRefusedAndLogged)
{
    struct Case {
        int format;
        const char* frame;
        std::vector<std::pair<const char*, const char*>> fields;
    };
    // Every value is a string, as a plist gives it: "nan", "inf" and exponents must be parsed and
    // then refused. Format 0 reads separate x, y, width, height and offset keys. Formats 1 and 2
    // read "frame" and "sourceSize", and format 3 reads "spriteSize" and "textureRect".
    const Case cases[] = {
        {0, "nan_x", {{"x", "nan"}, {"y", "0"}, {"width", "8"}, {"height", "8"}}},
        {0, "infinite_width", {{"x", "0"}, {"y", "0"}, {"width", "inf"}, {"height", "8"}}},
        {0, "huge_offset", {{"x", "0"}, {"y", "0"}, {"width", "8"}, {"height", "8"}, {"offsetX", "1e30"}}},
        {1, "huge_frame", {{"frame", "{{0,0},{100000,8}}"}}},
        {2, "huge_source", {{"frame", "{{0,0},{8,8}}"}, {"sourceSize", "{8,1e20}"}}},
        {3, "nan_sprite", {{"spriteSize", "{nan,8}"}, {"textureRect", "{{0,0},{8,8}}"}}},
    };
    for (const Case& c : cases) {
        GXDictionary* frame = GXDictionary::create();
        for (const auto& [key, value] : c.fields) {
            frame->setObject(GXString::create(value), key);
        }
        GXArray* aliases = GXArray::create();
        // The alias lets the test check that a refused frame registers none of its aliases.
        aliases->addObject(GXString::create(std::string(c.frame) + "_alias"));
        frame->setObject(aliases, "aliases");
        // This well-formed frame holds only "frame", "textureRect" and "spriteSize". It must be
        // added in every format, which shows that one refused frame does not abort the rest of the
        // sheet.
        GXDictionary* good = GXDictionary::create();
        good->setObject(GXString::create("{{0,0},{8,8}}"), "frame");
        good->setObject(GXString::create("{{0,0},{8,8}}"), "textureRect");
        good->setObject(GXString::create("{8,8}"), "spriteSize");
        GXDictionary* framesDict = GXDictionary::create();
        framesDict->setObject(frame, c.frame);
        framesDict->setObject(good, std::string("good_") + c.frame);
        GXDictionary* metadata = GXDictionary::create();
        // The format is stored as a string, like the other values.
        metadata->setObject(GXString::create(std::to_string(c.format)), "format");
        GXDictionary* sheetDict = GXDictionary::create();
        sheetDict->setObject(framesDict, "frames");
        sheetDict->setObject(metadata, "metadata");

        test::GXLogCapture log;
        // The dictionary is passed in directly with no texture, so no file is read.
        frames()->addSpriteFramesWithDictionary(sheetDict, nullptr);
        EXPECT_EQ(frames()->spriteFrameByName(c.frame), nullptr) << c.frame;
        EXPECT_EQ(frames()->spriteFrameByName((std::string(c.frame) + "_alias").c_str()), nullptr) << c.frame;
        EXPECT_NE(frames()->spriteFrameByName((std::string("good_") + c.frame).c_str()), nullptr) << c.frame;
        bool logged = false;
        for (const std::string& line : log.lines()) {
            // The log line must name the refused frame and give the reason, so a line for some
            // other frame does not count.
            logged = logged ||
                     (line.find(c.frame) != std::string::npos && line.find("not a finite number") != std::string::npos);
        }
        EXPECT_TRUE(logged) << c.frame;
    }
}

TEST_F(SpriteFrameCacheTest, RemovingAFrameByAnAliasRemovesTheAlias)
{
    frames()->addSpriteFramesWithFile(sheet("format3.plist").c_str());
    // Removing through an alias removes the target frame and that alias, both silently.
    frames()->removeSpriteFrameByName("turned");
    EXPECT_EQ(frames()->spriteFrameByName("f3_turned"), nullptr);
    test::GXLogCapture log;
    EXPECT_EQ(frames()->spriteFrameByName("turned"), nullptr);
    EXPECT_TRUE(log.lines().empty()) << "the alias went with its frame";
    // Another alias of the same frame is left dangling, and says so.
    EXPECT_EQ(frames()->spriteFrameByName("shared"), nullptr);
    EXPECT_TRUE(log.contains("gx: GXSpriteFrameCache: Frame 'shared' not found"));
    EXPECT_EQ(frames()->spriteFrameByName("nothing"), nullptr);
    // Only the dangling alias logged. A name that is neither frame nor alias returns null quietly.
    EXPECT_EQ(log.lines().size(), 1u) << "a name that is neither frame nor alias is not logged";

    // The loaded sheets are forgotten: the next load reads the sheet again
    // and brings back only what is missing.
    GXSpriteFrame* plain = frames()->spriteFrameByName("f3_plain");
    // Because duplicates keep the first entry, the surviving f3_plain stays the same object, while
    // the removed f3_turned is created again.
    frames()->addSpriteFramesWithFile(sheet("format3.plist").c_str());
    EXPECT_NE(frames()->spriteFrameByName("f3_turned"), nullptr);
    EXPECT_EQ(frames()->spriteFrameByName("f3_plain"), plain);
}

TEST_F(SpriteFrameCacheTest, RemovingASheetsFramesLeavesItsAliases)
{
    frames()->addSpriteFramesWithFile(sheet("format1.plist").c_str());
    frames()->addSpriteFramesWithFile(sheet("format3.plist").c_str());
    GXDictionary* dict = GXDictionary::createWithContentsOfFile(sheet("format3.plist").c_str());
    // Removal by dictionary drops only the frames listed in the dictionary's "frames" and leaves
    // their aliases registered.
    frames()->removeSpriteFramesFromDictionary(dict);
    EXPECT_EQ(frames()->spriteFrameByName("f3_plain"), nullptr);
    EXPECT_NE(frames()->spriteFrameByName("f1_plain"), nullptr) << "another sheet's frames stay";
    test::GXLogCapture log;
    EXPECT_EQ(frames()->spriteFrameByName("plain"), nullptr);
    // The dangling alias "plain" is what logs the "not found" message.
    EXPECT_TRUE(log.contains("gx: GXSpriteFrameCache: Frame 'plain' not found"));
}

TEST_F(SpriteFrameCacheTest, AFrameByFileNameLoadsItsTextureOnDemandAndCopiesShareIt)
{
    // Made with new rather than a create function, so the test owns one reference and releases it
    // at the end.
    auto* frame = new GXSpriteFrame();
    frame->initWithTextureFilename(sheet("frames.png").c_str(), GXRect(20, 0, 16, 8), true, GXPoint(4, -4),
                                   GXSize(24, 16));
    // The texture is loaded through the texture cache on this first access.
    GXTexture2D* texture = frame->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture, GXTextureCache::sharedTextureCache()->textureForKey(sheet("frames.png").c_str()));
    // A count of 1 means only the cache holds it.
    EXPECT_EQ(texture->retainCount(), 1u) << "the frame does not keep a texture it loads by name";

    // Setting the texture explicitly makes the frame keep it, which raises the count to 2.
    frame->setTexture(texture);
    auto* copy = static_cast<GXSpriteFrame*>(frame->copy());
    EXPECT_EQ(copy->getTexture(), texture);
    EXPECT_TRUE(rectEquals(copy->getRect(), {20, 0, 16, 8}));
    EXPECT_TRUE(copy->isRotated());
    EXPECT_TRUE(copy->getOffset().equals(GXPoint(4, -4)));
    EXPECT_TRUE(copy->getOriginalSize().equals(GXSize(24, 16)));
    // The copy shares the same texture object and keeps it as well: 1 held by the cache, 1 by the
    // frame and 1 by the copy.
    EXPECT_EQ(texture->retainCount(), 3u);
    copy->release();
    frame->release();
    // Releasing both frames gives their references back, leaving only the cache's.
    EXPECT_EQ(texture->retainCount(), 1u);
}

}  // namespace
}  // namespace gx
