/*
 * Exercises the animation tables that fighters and stages read. WrittenTableTest writes a table
 * file into a temporary resource root that holds copies of three bundle sheets. It then builds a
 * KZAnimation or KZSpecificAnimation from that file and inspects the shared animation and
 * sprite-frame caches and the log. An animation name is a row's group and entry name joined by a
 * dash. A frame name is its image name, an underscore and the frame number. FrameListTest calls
 * the static splitters with no files at all.
 */
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/sprite_nodes/GXAnimation.h"
#include "engine/sprite_nodes/GXAnimationCache.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "game/fighters/KZAnimation.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "tests/game/fighters/FighterFixture.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTempDir.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// One row of the written Animation dictionary: its key, the sheet its frames come from, the prefix
// of its frame names, the group that prefixes its animation names, and each animation's name with
// its frame list.
struct WrittenRow {
    std::string key;
    std::string sheet;
    std::string image;
    std::string group;
    Entries entries;
};

// The root dictionary holds one Animation dictionary keyed by row key. Each row holds SheetName,
// ImageName and an AniInfo dictionary, which has a Name and a Data dictionary of frame lists.
std::string plistOf(const std::vector<WrittenRow>& rows)
{
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Animation</key><dict>";
    for (const WrittenRow& row : rows) {
        text += "<key>" + row.key + "</key><dict><key>SheetName</key><string>" + row.sheet +
                "</string><key>ImageName</key><string>" + row.image +
                "</string><key>AniInfo</key><dict><key>Name</key><string>" + row.group +
                "</string><key>Data</key><dict>";
        for (const auto& [name, list] : row.entries) {
            text += "<key>" + name + "</key><string>" + list + "</string>";
        }
        text += "</dict></dict></dict>";
    }
    return text + "</dict></dict></plist>\n";
}

std::vector<std::string> tokensOf(gx::GXArray* tokens)
{
    std::vector<std::string> texts;
    for (unsigned i = 0; i < tokens->count(); ++i) {
        texts.push_back(static_cast<gx::GXString*>(tokens->objectAtIndex(i))->m_sString);
    }
    return texts;
}

unsigned frameCount(const char* name)
{
    gx::GXAnimation* animation = gx::GXAnimationCache::sharedAnimationCache()->animationByName(name);
    // 9999 marks an animation absent from the shared cache, so it never matches an expected count,
    // including the zero of an animation that exists without frames.
    return animation ? animation->getFrames()->count() : 9999;
}

// Animation files written for the test, read from a folder of their own
// beside copies of the bundle's sheets they name.
class WrittenTableTest : public FighterTest {
protected:
    void SetUp() override
    {
        FighterTest::SetUp();
        // Copies each sheet's plist and png, then makes the temporary folder the resource root, so
        // the only table files the code can find are the ones a test writes there.
        for (const char* sheet : {"CommonEffects", "CEF_F", "CEF_E"}) {
            for (const char* suffix : {".plist", ".png"}) {
                const std::string name = std::string(sheet) + suffix;
                std::filesystem::copy_file(std::string(GX_RESOURCES_DIR) + "/" + name, m_dir.file(name));
            }
        }
        files()->setResourceRootPath(m_dir.path());
    }
    void TearDown() override
    {
        files()->setResourceRootPath(GX_RESOURCES_DIR);
        FighterTest::TearDown();
    }

    gx::test::GXTempDir m_dir;
};

// A unique_ptr deleter that gives the reference back with release() instead of deleting the
// reference-counted object.
struct Owned {
    void operator()(gx::GXObject* object) const { object->release(); }
};

}  // namespace

// The frame lists of the shared table: ranges, gaps, delays alone, and a
// later row of the same name winning; the sheet named twice loads once.
TEST_F(WrittenTableTest, BuildsTheAnimationsOfItsRows)
{
    // Traced through the splitter: Up is frames 3, 4, 5 with delay 0.1. Down is a reversed range
    // without the descending flag, which leaves only the delay. Gaps drops its empty token. Holes
    // names frame 99, which the sheet lacks. Late appears in both rows, and r2's frames 2 to 5
    // replace r1's list.
    m_dir.write("Animations.plist", plistOf({{"r1",
                                              "CommonEffects",
                                              "ce",
                                              "TT",
                                              {{"Up", "3-5;0.1"},
                                               {"Down", "5-3;0.1"},
                                               {"Wait", "0.1"},
                                               {"Gaps", "1;;2;0.05"},
                                               {"One", "3;0.1"},
                                               {"Holes", "0;99;0.1"},
                                               {"Late", "0-1;0.2"}}},
                                             {"r2", "CommonEffects", "ce", "TT", {{"Late", "2-5;0.25"}}}}));
    // Captured before init, since the missing frame is reported while the table is built.
    gx::test::GXLogCapture log;
    std::unique_ptr<KZAnimation, Owned> table(new KZAnimation());
    ASSERT_TRUE(table->init());

    EXPECT_EQ(frameCount("TT-Up"), 3u);
    EXPECT_EQ(table->GetFirstFrameName("TT-Up")->m_sString, "ce_3.png");
    EXPECT_FLOAT_EQ(table->GetDelay("TT-Up"), 0.1f);
    EXPECT_EQ(frameCount("TT-Down"), 0u);
    EXPECT_EQ(frameCount("TT-Wait"), 0u);
    EXPECT_EQ(frameCount("TT-Gaps"), 2u);
    EXPECT_FLOAT_EQ(gx::GXAnimationCache::sharedAnimationCache()->animationByName("TT-One")->getDuration(), 0.1f);
    EXPECT_EQ(frameCount("TT-Holes"), 1u);
    EXPECT_TRUE(log.contains("Frame is nil [ce_99.png]"));
    EXPECT_EQ(frameCount("TT-Late"), 4u) << "the later row wins";
    EXPECT_FLOAT_EQ(table->GetDelay("TT-Late"), 0.25f);
    EXPECT_EQ(table->GetFirstFrameName("TT-Late")->m_sString, "ce_2.png");
    EXPECT_EQ(table->m_pSheetDict->count(), 1u) << "one sheet named by two rows";
    EXPECT_NE(table->m_pBatchNode, nullptr);

    ASSERT_NE(table->CreateFirstFrameSprite("TT-Up"), nullptr);
    ASSERT_NE(table->GetAnimate("TT-Up", 1.0f), nullptr);
}

// Names that the table lacks give null and a line, never the engine's assertion.
TEST_F(WrittenTableTest, UnknownNamesGiveNull)
{
    m_dir.write("Animations.plist", plistOf({{"r1", "CommonEffects", "ce", "TU", {{"Wait", "0.1"}}}}));
    std::unique_ptr<KZAnimation, Owned> table(new KZAnimation());
    ASSERT_TRUE(table->init());
    // Started after init, so only the lookups below can put these lines in the log.
    gx::test::GXLogCapture log;
    EXPECT_EQ(table->GetAnimate("TU-None", 1.0f), nullptr);
    EXPECT_TRUE(log.contains("animation is nil"));
    EXPECT_EQ(table->GetEffectAction("TU-None", 255, 1, 1, 1, 0, 0.3f), nullptr);
    EXPECT_EQ(table->CreateSprite("nothing.png"), nullptr);
    EXPECT_TRUE(log.contains("Frame is nil [nothing.png]"));
    EXPECT_EQ(table->CreateFirstFrameSprite("TU-None"), nullptr);
    // The last token of a list is the delay. A list with nothing else keeps the delay as its first
    // token, so the first frame name becomes ce_0.1.png.
    EXPECT_EQ(table->CreateFirstFrameSprite("TU-Wait"), nullptr) << "a delay alone names no cached frame";
    EXPECT_TRUE(log.contains("Frame is nil [ce_0.1.png]"));
}

TEST_F(WrittenTableTest, AMissingTableGivesAnEmptyOne)
{
    gx::test::GXLogCapture log;
    // No Animations.plist is written in the temporary root, yet init succeeds with no sheet loaded
    // and no batch node.
    std::unique_ptr<KZAnimation, Owned> table(new KZAnimation());
    EXPECT_TRUE(table->init());
    EXPECT_EQ(table->m_pSheetDict->count(), 0u);
    EXPECT_EQ(table->m_pBatchNode, nullptr);
}

// Without the table every move of every fighter asks again for what is
// missing: the log says each missing name once, not at every request.
TEST_F(WrittenTableTest, WithoutTheTableEachMissingNameIsSaidOnce)
{
    std::unique_ptr<KZAnimation, Owned> table(new KZAnimation());
    ASSERT_TRUE(table->init());
    // Started after init, so the exact line list below holds only what the 1800 lookups said, in
    // first-asked order. GetEffectAction reports a missing name the same way GetAnimate does.
    gx::test::GXLogCapture log;
    for (int frame = 0; frame < 600; ++frame) {
        EXPECT_EQ(table->GetAnimate("TM-Run", 1.0f), nullptr);
        EXPECT_EQ(table->CreateFirstFrameSprite("TM-Jump"), nullptr);
        EXPECT_EQ(table->GetEffectAction("TM-Hit", 255, 1, 1, 1, 0, 0.3f), nullptr);
    }
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"animation is nil [TM-Run]", "Frame is nil [TM-Jump]",
                                                     "animation is nil [TM-Hit]"}));
}

TEST(FrameListTest, SplitsRangesBothWays)
{
    // A dash range only counts up. A plus range counts down only when the flag is set, and
    // otherwise stays one literal token. Text after a range's end is dropped, and empty tokens
    // vanish, including the one after a trailing semicolon.
    const struct {
        const char* list;
        bool descending;
        std::vector<std::string> tokens;
    } cases[] = {
        {"3-5;0.1", false, {"3", "4", "5", "0.1"}},
        {"5-3;0.1", false, {"0.1"}},
        {"5+1;0.1", false, {"5+1", "0.1"}},
        {"5+1;0.1", true, {"5", "4", "3", "2", "1", "0.1"}},
        {"1+5;0.1", true, {"0.1"}},
        {"1-3+4;0.1", true, {"1", "2", "3", "0.1"}},
        {"a;;b;", false, {"a", "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tokensOf(KZAnimation::SplitFrameList(c.list, c.descending)), c.tokens) << c.list;
    }
    EXPECT_EQ(tokensOf(KZSpecificAnimation::SplitFrameList("3+2;0.2")), (std::vector<std::string>{"3", "2", "0.2"}));
}

// A range is expanded to at most a thousand frames, however large its end.
TEST(FrameListTest, ARangeStopsAtAThousandFrames)
{
    gx::test::GXLogCapture log;
    // The 1001 tokens are the 1000 frames 0 to 999 plus the delay; the second case, with an end
    // past the 32-bit range, gives the same count.
    EXPECT_EQ(KZAnimation::SplitFrameList("0-999999999;0.1")->count(), 1001u);
    EXPECT_TRUE(log.contains("Frame range too long [0-999999999]"));
    EXPECT_EQ(KZAnimation::SplitFrameList("9-99999999999999;0.1")->count(), 1001u);
}

// The effect's fade starts half an out time before the animation ends, or
// after a whole out time when the animation is shorter than that.
TEST_F(WrittenTableTest, TheEffectFadesNearTheEnd)
{
    m_dir.write("Animations.plist",
                plistOf({{"r1", "CommonEffects", "ce", "TV", {{"Short", "0;0.1"}, {"Long", "0-5;10-13;0.1"}}}}));
    std::unique_ptr<KZAnimation, Owned> table(new KZAnimation());
    ASSERT_TRUE(table->init());
    // Short is one 0.1 s frame, shorter than the 0.3 s out time, so its fade waits the whole 0.3
    // s. Long has frames 0 to 5 and 10 to 13, which is ten frames of 0.1 s, so its fade starts
    // 0.15 s before the 1.0 s end, at 0.85 s.
    for (const auto& [name, fadeStart] : {std::pair<const char*, double>{"TV-Short", 0.3}, {"TV-Long", 0.85}}) {
        gx::GXSprite* sprite = table->CreateFirstFrameSprite(name);
        ASSERT_NE(sprite, nullptr);
        scene()->addChild(sprite);
        gx::GXFiniteTimeAction* effect = table->GetEffectAction(name, 255, 2.0f, 2.0f, 1.0f, 0.0f, 0.3f);
        ASSERT_NE(effect, nullptr);
        sprite->runAction(effect);
        int frames = 0;
        tickUntil(
            [&] {
                ++frames;
                return sprite->getOpacity() < 255;
            },
            120);
        // The counter counts checks of the opacity. (frames - 1) / 60 is taken as the virtual time
        // the fade was first seen, and up to three ticks past the expected start are allowed.
        const double seen = (frames - 1) / 60.0;
        EXPECT_GE(seen, fadeStart) << name;
        EXPECT_LE(seen, fadeStart + 3.0 / 60.0) << name;
        // Thirty more ticks, half a second, finish the 0.3 s fade, and the x scale is still 2 once
        // the effect is over.
        tick(30);
        EXPECT_EQ(sprite->getOpacity(), 0) << name;
        EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f) << name;
    }
}

// One sheet a set: the first row's. Releasing the set drops that sheet's
// frames, while an animation already taken plays on.
TEST_F(WrittenTableTest, ASpecificSetLoadsItsFirstSheetOnly)
{
    // StageAniz.plist is the file read for set 'z'. Attack counts down from 5 to 0, six frames of
    // 0.05 s. Idle belongs to the second row, whose CEF_E sheet is not loaded.
    m_dir.write("StageAniz.plist", plistOf({{"r1", "CEF_F", "ef_darkboss", "TZ", {{"Attack", "5+0;0.05"}}},
                                            {"r2", "CEF_E", "wdw_ef", "TZ", {{"Idle", "0-5;0.1"}}}}));
    gx::test::GXLogCapture log;
    // Only the owner's reference keeps the set, as in the game.
    gx::GXAutoreleasePoolManager::sharedManager()->pushPool();
    KZSpecificAnimation* set = KZSpecificAnimation::create('z', true);
    if (set) {
        set->retain();
    }
    // Once the pool is popped, the retain above is the reference that keeps the set, so
    // set->release() below frees it.
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    ASSERT_NE(set, nullptr);
    gx::GXSpriteFrameCache* cache = gx::GXSpriteFrameCache::sharedSpriteFrameCache();
    EXPECT_NE(cache->spriteFrameByName("ef_darkboss_0.png"), nullptr);
    EXPECT_EQ(cache->spriteFrameByName("wdw_ef_0.png"), nullptr);
    EXPECT_EQ(frameCount("TZ-Attack"), 6u);
    EXPECT_EQ(frameCount("TZ-Idle"), 0u);
    EXPECT_FALSE(log.contains("Frame is nil")) << "a set leaves missing frames out silently";
    EXPECT_FALSE(log.contains("ANIMATION FILE IS WEIRED"));
    EXPECT_FLOAT_EQ(set->GetDelay("TZ-Attack"), 0.05f);
    EXPECT_EQ(set->m_pSheetPlist->m_sString, "CEF_F.plist");

    gx::GXSprite* sprite = set->CreateSprite("ef_darkboss_5.png");
    ASSERT_NE(sprite, nullptr);
    scene()->addChild(sprite);
    gx::GXAnimate* animate = set->GetAnimate("TZ-Attack", 1.0f);
    ASSERT_NE(animate, nullptr);
    gx::GXSpriteFrame* last =
        static_cast<gx::GXAnimationFrame*>(animate->getAnimation()->getFrames()->lastObject())->getSpriteFrame();
    // Held here: once the animation ends, nothing else keeps its frames.
    last->retain();
    sprite->runAction(animate);
    set->release();
    EXPECT_EQ(cache->spriteFrameByName("ef_darkboss_0.png"), nullptr);
    EXPECT_EQ(gx::GXAnimationCache::sharedAnimationCache()->animationByName("TZ-Attack"), nullptr)
        << "the set's animations leave the shared cache with it";
    // Six frames of 0.05 s last 0.3 s, which is 18 ticks, so 40 ticks run past the end.
    tick(40);
    EXPECT_TRUE(sprite->isFrameDisplayed(last)) << "the taken animation played to its end";
    last->release();
}

TEST_F(WrittenTableTest, ASetWhoseFirstSheetFailsTriesTheNext)
{
    // The first row names a sheet absent from the temporary root. The set logs its complaint and
    // takes CEF_F from the second row instead, where B gives frames 0 to 2.
    m_dir.write("StageAniy.plist", plistOf({{"r1", "Missing", "none", "TY", {{"A", "0;0.1"}}},
                                            {"r2", "CEF_F", "ef_darkboss", "TY", {{"B", "0-2;0.1"}}}}));
    gx::test::GXLogCapture log;
    std::unique_ptr<KZSpecificAnimation, Owned> set(KZSpecificAnimation::create('y', true));
    ASSERT_NE(set, nullptr);
    // This retain matches the release the Owned deleter makes, leaving the reference that create
    // returned as it was.
    set->retain();
    EXPECT_TRUE(log.contains("ANIMATION FILE IS WEIRED"));
    EXPECT_EQ(frameCount("TY-B"), 3u);
    EXPECT_EQ(set->m_pSheetPlist->m_sString, "CEF_F.plist");
    EXPECT_EQ(set->GetAnimate("TY-None", 1.0f), nullptr);
    EXPECT_EQ(set->CreateSprite("none_0.png"), nullptr);
}

TEST_F(FighterTest, TheBundleSetsLoad)
{
    // Set 'E' is read from the bundle itself, since this test uses the base fixture's resource
    // root.
    std::unique_ptr<KZSpecificAnimation, Owned> set(KZSpecificAnimation::create('E', false));
    ASSERT_NE(set, nullptr);
    set->retain();
    EXPECT_NE(set->m_pBatchNode, nullptr);
    EXPECT_NE(set->GetAnimate("CEE-Idle", 1.0f), nullptr);
    EXPECT_NE(set->GetEffectAction("CEE-Idle", 1.0f, 1.0f, 1.0f, 0.1f, 0.2f), nullptr);
}
