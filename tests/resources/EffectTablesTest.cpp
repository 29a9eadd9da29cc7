/*
 * Checks the bundle's animation tables against the engine by loading them as the game does, with
 * sheets going into the sprite-frame cache and one animation per table entry into the shared
 * animation cache. The list of tables comes from tables(), words() splits space-separated
 * expectation lists, and frameTokens() turns a frame list into the frame suffixes the loader looks
 * up. The fixture's load() must run before a test looks names up. TearDown purges the animation
 * cache so one test's animations cannot answer another's lookups. The last test drives the
 * generator directly and checks that it throws on names and lists past the reader's limits.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bundle/EffectSetWriter.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXString.h"
#include "engine/sprite_nodes/GXAnimation.h"
#include "engine/sprite_nodes/GXAnimationCache.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "formats/Output.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTempDir.h"
#include "tests/harness/GXTestGL.h"
#include "tests/sprite_nodes/SpriteTestSupport.h"

namespace gx::test {
namespace {

// One animation table of the bundle; the character and stage sets read
// "a+b" as a run downwards and load only their first row's sheet.
struct Table {
    // Plist name relative to the resource folder, resolved through resourcePath.
    std::string file;
    // When true, load() requires every row to name the first row's sheet and loads that sheet only
    // once. frameTokens() then also spells out "a+b" runs downwards.
    bool isSet;
};

// Builds 23 tables: Animations.plist, 16 CharSpecific tables (one per character of
// "012345678vABCDEF") and 6 StageAni tables. Only the first is not a set.
std::vector<Table> tables()
{
    std::vector<Table> all = {{"Animations.plist", false}};
    // Each character becomes a file name directly, e.g. 'v' gives "CharSpecificv.plist".
    for (char letter : std::string("012345678vABCDEF")) {
        all.push_back({std::string("CharSpecific") + letter + ".plist", true});
    }
    for (char kind : std::string("1234ab")) {
        all.push_back({std::string("StageAni") + kind + ".plist", true});
    }
    return all;
}

// Splits on any whitespace, dropping empty pieces, so an empty or blank string gives no words.
std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> all;
    for (std::string word; in >> word;) {
        all.push_back(word);
    }
    return all;
}

// The frame tokens of a frame list, its delay after the last ";" left out,
// runs spelled out as the game's reader spells them.
std::vector<std::string> frameTokens(const std::string& list, bool descending)
{
    // Splits on ';' and skips empty pieces. The last piece left is taken as the delay and removed
    // below, e.g. "1-3;7;0.1" keeps "1-3" and "7".
    std::vector<std::string> tokens;
    std::string token;
    std::istringstream in(list);
    while (std::getline(in, token, ';')) {
        if (!token.empty()) {
            tokens.push_back(token);
        }
    }
    // Guards pop_back, which on an empty vector would be undefined.
    if (!tokens.empty()) {
        tokens.pop_back();
    }
    std::vector<std::string> frames;
    for (const std::string& each : tokens) {
        // The dash is tested first, so a token holding both '-' and '+' is read as an ascending
        // range.
        const size_t dash = each.find('-');
        const size_t plus = each.find('+');
        if (dash != std::string::npos) {
            // Inclusive ascending range: atoi stops at the '-', so "1-3" gives 1, 2, 3. If the end
            // is below the start, the token yields nothing.
            for (int n = std::atoi(each.c_str()); n <= std::atoi(each.c_str() + dash + 1); ++n) {
                frames.push_back(std::to_string(n));
            }
        } else if (descending && plus != std::string::npos) {
            // Inclusive descending run: "5+2" gives 5, 4, 3, 2.
            for (int n = std::atoi(each.c_str()); n >= std::atoi(each.c_str() + plus + 1); --n) {
                frames.push_back(std::to_string(n));
            }
        } else {
            // Any other token is kept verbatim, numeric or not.
            frames.push_back(each);
        }
    }
    return frames;
}

// Loads the tables as the game does: sheets into the sprite-frame cache,
// one animation per entry into the shared animation cache.
class EffectTablesTest : public SpriteGLTest {
protected:
    void TearDown() override
    {
        // Cleared before the base teardown so animations cached under "group-name" do not leak
        // into the next test's lookups.
        GXAnimationCache::purgeSharedAnimationCache();
        SpriteGLTest::TearDown();
    }

    // Every row of the table, each frame checked against the reader's limits
    // and found in the frame cache, each animation built and cached.
    static void load(const Table& table)
    {
        // Uses ASSERT inside a void function, so a failed assertion returns from load() only. The
        // calling test keeps running with whatever was cached so far.
        SCOPED_TRACE(table.file);
        GXDictionary* root = GXDictionary::createWithContentsOfFile(resourcePath(table.file).c_str());
        ASSERT_NE(root, nullptr);
        // Expected layout: root "Animation" maps row keys to dictionaries with SheetName,
        // ImageName and AniInfo. AniInfo holds the group Name and a Data dictionary of entry name
        // to frame list.
        auto* rows = dynamic_cast<GXDictionary*>(root->objectForKey("Animation"));
        ASSERT_NE(rows, nullptr);
        ASSERT_GT(rows->count(), 0u);
        // Holds the first row's sheet of a set table; every later row is compared with it.
        std::string setSheet;
        GXArray* keys = rows->allKeys();
        // "First row" below means the first key in allKeys order, the same row whose sheet is
        // recorded in setSheet.
        for (unsigned int r = 0; r < keys->count(); ++r) {
            const std::string key = static_cast<GXString*>(keys->objectAtIndex(r))->m_sString;
            auto* row = dynamic_cast<GXDictionary*>(rows->objectForKey(key));
            ASSERT_NE(row, nullptr) << key;
            const std::string sheet = row->stringForKey("SheetName")->m_sString;
            const std::string image = row->stringForKey("ImageName")->m_sString;
            auto* info = dynamic_cast<GXDictionary*>(row->objectForKey("AniInfo"));
            ASSERT_NE(info, nullptr) << key;
            const std::string group = info->stringForKey("Name")->m_sString;
            auto* data = dynamic_cast<GXDictionary*>(info->objectForKey("Data"));
            ASSERT_NE(data, nullptr) << key;
            if (table.isSet) {
                // A set loads one sheet; a row naming another would find no frames.
                if (setSheet.empty()) {
                    setSheet = sheet;
                }
                EXPECT_EQ(sheet, setSheet) << key;
            }
            // Non-set tables load every row's sheet. A set loads only the first row's, so its
            // other rows rely on the sheet equality checked above.
            if (!table.isSet || r == 0) {
                frames()->addSpriteFramesWithFile((resourcePath(sheet + ".plist")).c_str());
            }
            GXArray* names = data->allKeys();
            for (unsigned int n = 0; n < names->count(); ++n) {
                const std::string name = static_cast<GXString*>(names->objectAtIndex(n))->m_sString;
                const std::string list = data->stringForKey(name)->m_sString;
                SCOPED_TRACE(group + "-" + name + " " + list);
                // Lists longer than the reader's limit would be cut short when the game reads
                // them.
                EXPECT_LE(list.size(), resources::kMaxFrameList);
                // The descending flag follows the table kind, so '+' runs expand only in sets.
                const std::vector<std::string> tokens = frameTokens(list, table.isSet);
                EXPECT_FALSE(tokens.empty());
                // The delay is the text after the last ';' and must be a positive number. With no
                // ';', rfind gives npos and npos + 1 wraps to 0, so the whole list is parsed as
                // the delay.
                EXPECT_GT(std::atof(list.substr(list.rfind(';') + 1).c_str()), 0.0);
                GXArray* animationFrames = GXArray::create();
                for (const std::string& token : tokens) {
                    // Frame key is the row's image, an underscore, the token and ".png"; image
                    // "metal_ef" with token "40" gives "metal_ef_40.png". Its length is checked
                    // against the reader's name limit.
                    const std::string frame = image + "_" + token + ".png";
                    EXPECT_LE(frame.size(), resources::kMaxFrameName) << frame;
                    GXSpriteFrame* spriteFrame = frames()->spriteFrameByName(frame.c_str());
                    EXPECT_NE(spriteFrame, nullptr) << frame;
                    // A missing frame already failed above. It is left out so the animation is
                    // still built from the frames found.
                    if (spriteFrame != nullptr) {
                        animationFrames->addObject(spriteFrame);
                    }
                }
                const float delay = static_cast<float>(std::atof(list.substr(list.rfind(';') + 1).c_str()));
                // Cached as "<group>-<entry>", e.g. group "CE0" and entry "Skill" give
                // "CE0-Skill", the form the later tests look up.
                GXAnimationCache::sharedAnimationCache()->addAnimation(
                    GXAnimation::createWithSpriteFrames(animationFrames, delay), (group + "-" + name).c_str());
            }
        }
    }
};

TEST_F(EffectTablesTest, EveryRowBuildsItsAnimationsFromFramesOfItsSheet)
{
    // Loads all 23 tables in one test; every table adds to the same caches.
    for (const Table& table : tables()) {
        load(table);
    }
}

// The animations and frames the fighters, the match, the skills, the menus
// and the stages ask for by name.
TEST_F(EffectTablesTest, EveryNameTheGameAsksForIsThere)
{
    // For each table, the animation names and the frame names (without ".png") that must resolve
    // after it is loaded.
    const struct {
        const char* file;
        const char* animations;
        const char* frames;
    } cases[] = {
        {"Animations.plist",
         "CE-PowerGather CE-PowerFull CE-PowerBurst CE-SpecialBurst CE-Stun CE-SlideHop CE-Arrow CE-Transport "
         "CE-Slide CE-SlideRun CE-Jump CE-Down CE-Dust CE-Landing CE-Damage CE-BoomAir CE-BoomAirLight CE-BoomGround "
         "CE-BoomGroundBig CE-Skill CE-HitBall CE-Score CEA-TrailTornado CEA-TrailLong2 CEA-TrailLong4 CEMS-Bling "
         "CEMS-Burst2 CEMS-Wrap MagicUI-Wave",
         "ce_ms_0 ef_common_60 ing_skillg_3_0 ing_skillg_6_0 ing_skillg_11_0"},
        {"CharSpecific0.plist", "CE0-Collision CE0-Ready CE0-Skill CE0-Spiking2 CE0-Trail",
         "metal_ef_10 metal_ef_40 metal_ef_41 metal_ef_42 metal_ef_43 metal_ef_44 metal_ef_45 metal_ef_46 "
         "metal_ef_47 metal_ef_48 metal_ef_49 metal_ef_60 metal_ef_200"},
        {"CharSpecific1.plist", "CE1-Ground CE1-Head CE1-Trail CE1-TrailFade", "wind_ef_1 wind_ef_10 wind_ef_30"},
        {"CharSpecific2.plist",
         "CE2-Butterfly CE2-Collision CE2-CollisionBack CE2-Ring CE2-Skill CE2-Spiking CE2-TreeFade CE2-TreeGrow",
         "wood_ef_1 wood_ef_14 wood_ef_25 wood_ef_39 wood_ef_45 wood_ef_200"},
        {"CharSpecific3.plist", "CE3-Bling1 CE3-Bling2 CE3-Broken1 CE3-Broken2 CE3-Ready1 CE3-Ready2 CE3-Skill",
         "water_ef_1 water_ef_35 water_ef_60 water_ef_200"},
        {"CharSpecific4.plist", "CE4-Collision CE4-Spiking", "fire_ef_1 fire_ef_10"},
        {"CharSpecific5.plist", "CE5-Collision CE5-Ground CE5-GroundCollision CE5-Ready CE5-Skill CE5-Spiking",
         "et_ef_1 et_ef_6 et_ef_12 et_ef_60"},
        {"CharSpecific6.plist", "CE6-Collision CE6-Ground CE6-GroundBurst CE6-Spiking",
         "ston_ef_1 ston_ef_8 ston_ef_17 ston_ef_80"},
        {"CharSpecific7.plist",
         "CE7-Aura CE7-BallFire CE7-BallWing1 CE7-BallWing2 CE7-BallWing2Ready CE7-BallWingReady "
         "CE7-BallWingReadyBack CE7-Head CE7-Laser CE7-LaserPulse CE7-ReadyLight CE7-ReadyRing1 CE7-ReadyRing2 "
         "CE7-ReadyWing CE7-ReadyWingBack CE7-ReadyWingInitial CE7-Skill CE7-Trail CE7-WingParticle CE7-Slide",
         "light_ef2_1 light_ef2_20 light_ef2_30 light_ef2_41 light_ef2_50 light_ef2_60 light_ef2_70 light_ef2_90 "
         "light_ef2_100 light_ef2_110 light_ef2_130 light_ef2_140 light_ef2_141 light_ef2_150 light_ef2_160 "
         "light_ef_19 light_ef_23 light_ef_53 light_ef_71 light_ef_200 ef_light_20"},
        {"CharSpecific8.plist", "CE8-EyeBurst CE8-EyeBurst2 CE8-EyeWait CE8-Skill CE8-Slide",
         "dark_ef_0 dark_ef_1 dark_ef_2 dark_ef_3 dark_ef_4 dark_ef_5 dark_ef_10 dark_ef_15 dark_ef_21 dark_ef_30 "
         "dark_ef_34 dark_ef_36 dark_ef_200 ef_dark_10"},
        {"CharSpecificv.plist",
         "CEv-Initial CEv-Ready CEv-ReadyBack CEv-LaserWait CEv-LaserMain CEv-LaserBody CEv-LaserHead "
         "CEv-LLaserReady CEv-LLaserFire CEv-LLaserMain CEv-LLaserBody CEv-LLaserFade",
         "mk12_ef_1 mk12_ef_24 mk12_ef_28 mk12_ef_30 mk12_ef_50 mk12_ef_60 mk12_ef_70 mk12_ef_80 mk12_ef_90 "
         "mk12_ef_110 mk12_ef_111 mk12_ef_120 mk12_ef_121 mk12_ef_130 mk12_ef_131"},
        {"CharSpecificA.plist", "CEA-Skill", "mfire_ef_1 mfire_ef_20 mfire_ef_30 mfire_ef_40 mfire_ef_50 mfire_ef_60"},
        {"CharSpecificB.plist", "CEB-Collision CEB-Seed1 CEB-Seed2 CEB-Seed3 CEB-Skill CEB-Start",
         "ef_winddark_40 ef_winddark_80 ef_winddark_100 ef_winddark_120 ef_winddark_160 ef_winddark_180"},
        {"CharSpecificC.plist", "CEC-Collision CEC-Make CEC-MakePre CEC-Skill CEC-Start",
         "ef_lightston_40 ef_lightston_50 ef_lightston_60 ef_lightston_70 ef_lightston_90"},
        {"CharSpecificD.plist", "CED-Burst CED-Collision CED-Ground CED-Skill CED-SmallThunder CED-Start CED-Thunder",
         "ef_etwater_100 ef_etwater_110 ef_etwater_111 ef_etwater_112 ef_etwater_113 ef_etwater_114 ef_etwater_115 "
         "ef_etwater_116 ef_etwater_117 ef_etwater_118 ef_etwater_119 ef_etwater_130 ef_etwater_140 ef_etwater_150 "
         "ef_etwater_155 ef_etwater_170"},
        {"CharSpecificE.plist", "CEE-Attack CEE-Bling CEE-Die CEE-Dust CEE-Idle CEE-Skill",
         "wdw_ef_0 wdw_ef_40 wdw_ef_41 wdw_ef_100 ston_ef_8"},
        {"CharSpecificF.plist", "CEF-Attack CEF-Release CEF-Skill", "ef_darkboss_0 ef_darkboss_20"},
        {"StageAni1.plist", "BGE1-Fly", "bg_1_b_0"},
        {"StageAni2.plist", "BGE2-Fire1 BGE2-Fire2 BGE2-Flag1 BGE2-Flag2", "bg_2_a0_0 bg_2_a1_0 bg_2_a2_0"},
        {"StageAni3.plist",
         "BGE3-Ponds BGE3-Bling BGE3-DropReady0 BGE3-DropReady1 BGE3-DropReady2 BGE3-DropProgress BGE3-DropEnd",
         "bg_3_a0_0 bg_3_a2_0"},
        {"StageAni4.plist", "BGE4-Flare", "bg_4_a_4_0"},
        {"StageAnia.plist", "BGEa-Boom", "p_c_0"},
        {"StageAnib.plist", "BGEb-Connect BGEb-Wing BGEb-Idle BGEb-Win BGEb-Lose BGEb-Rot0 BGEb-Rot1 BGEb-Rot2",
         "prac_1_0_0 prac_1_0_8 prac_1_0_15 prac_1_0_20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Every listed file except Animations.plist is loaded as a set, matching tables().
        load({c.file, std::string(c.file) != "Animations.plist"});
        for (const std::string& name : words(c.animations)) {
            GXAnimation* animation = GXAnimationCache::sharedAnimationCache()->animationByName(name.c_str());
            ASSERT_NE(animation, nullptr) << name;
            // An animation with no frames would show nothing even though its name resolves.
            EXPECT_GE(animation->getFrames()->count(), 1u) << name;
        }
        for (const std::string& frame : words(c.frames)) {
            // Frame names are listed bare; the cache keys carry ".png".
            EXPECT_NE(frames()->spriteFrameByName((frame + ".png").c_str()), nullptr) << frame;
        }
    }
}

// The frames that the animations of a table play, by name.
std::set<std::string> animatedFrames(const std::string& file)
{
    // Names are "<image>_<token>" without ".png". A file that fails to load, or has no "Animation"
    // dictionary, gives an empty set.
    std::set<std::string> animated;
    GXDictionary* root = GXDictionary::createWithContentsOfFile(resourcePath(file).c_str());
    auto* rows = root ? dynamic_cast<GXDictionary*>(root->objectForKey("Animation")) : nullptr;
    if (!rows) {
        return animated;
    }
    GXArray* keys = rows->allKeys();
    for (unsigned int r = 0; r < keys->count(); ++r) {
        // Casts without checking, so rows are assumed to have the layout load() verifies.
        auto* row =
            static_cast<GXDictionary*>(rows->objectForKey(static_cast<GXString*>(keys->objectAtIndex(r))->m_sString));
        const std::string image = row->stringForKey("ImageName")->m_sString;
        auto* data =
            static_cast<GXDictionary*>(static_cast<GXDictionary*>(row->objectForKey("AniInfo"))->objectForKey("Data"));
        GXArray* names = data->allKeys();
        for (unsigned int n = 0; n < names->count(); ++n) {
            const std::string name = static_cast<GXString*>(names->objectAtIndex(n))->m_sString;
            // Always reads '+' runs downwards, as set tables are read; this helper is used only on
            // set tables.
            for (const std::string& token : frameTokens(data->stringForKey(name)->m_sString, true)) {
                animated.insert(image + "_" + token);
            }
        }
    }
    return animated;
}

// A sprite made from a frame shows it until its animation starts, so the
// animation opens on that very frame and nothing jumps; and the frames that
// sprites show still (the robot's lamps, the night creature's pieces, the
// stage's glint) are no frame of any animation.
TEST_F(EffectTablesTest, SpritesOpenTheirAnimationsOnTheirOwnFrame)
{
    // Each entry names a frame a sprite is made from and the animations that must open on that
    // same frame.
    const struct {
        const char* file;
        const char* frame;
        const char* animations;
    } starts[] = {
        {"StageAni2.plist", "bg_2_a0_0", "BGE2-Fire1 BGE2-Fire2"},
        {"StageAni2.plist", "bg_2_a1_0", "BGE2-Flag1"},
        {"StageAni2.plist", "bg_2_a2_0", "BGE2-Flag2"},
        {"StageAnib.plist", "prac_1_0_0", "BGEb-Wing"},
        {"StageAnib.plist", "prac_1_0_8", "BGEb-Connect"},
        {"StageAnib.plist", "prac_1_0_15", "BGEb-Idle"},
        {"StageAnib.plist", "prac_1_0_20", "BGEb-Rot0"},
        {"CharSpecific7.plist", "light_ef_19", "CE7-Laser"},
        {"CharSpecific7.plist", "light_ef2_70", "CE7-WingParticle"},
        {"CharSpecific8.plist", "dark_ef_10", "CE8-EyeWait"},
        {"CharSpecific8.plist", "dark_ef_15", "CE8-EyeBurst2"},
        {"CharSpecificv.plist", "mk12_ef_1", "CEv-Initial"},
        {"CharSpecificv.plist", "mk12_ef_24", "CEv-LaserWait"},
        {"CharSpecificv.plist", "mk12_ef_28", "CEv-LaserBody"},
        {"CharSpecificv.plist", "mk12_ef_30", "CEv-LaserHead"},
        {"CharSpecificv.plist", "mk12_ef_50", "CEv-LLaserReady"},
        {"CharSpecificv.plist", "mk12_ef_60", "CEv-LLaserFire"},
        {"CharSpecificv.plist", "mk12_ef_70", "CEv-LLaserMain"},
        {"CharSpecificv.plist", "mk12_ef_80", "CEv-LLaserBody"},
        {"CharSpecificv.plist", "mk12_ef_90", "CEv-LLaserFade"},
    };
    for (const auto& c : starts) {
        SCOPED_TRACE(std::string(c.file) + " " + c.frame);
        // The table is loaded again for each entry, even when consecutive entries share a file.
        load({c.file, true});
        GXSpriteFrame* own = frames()->spriteFrameByName((std::string(c.frame) + ".png").c_str());
        ASSERT_NE(own, nullptr);
        for (const std::string& name : words(c.animations)) {
            GXAnimation* animation = GXAnimationCache::sharedAnimationCache()->animationByName(name.c_str());
            ASSERT_NE(animation, nullptr) << name;
            ASSERT_GE(animation->getFrames()->count(), 1u) << name;
            // Compares object identity: both pointers must be the very frame object held by the
            // sprite-frame cache.
            EXPECT_EQ(static_cast<GXAnimationFrame*>(animation->getFrames()->objectAtIndex(0))->getSpriteFrame(), own)
                << name;
        }
    }
    // Frames shown still that must belong to no animation of their table.
    const struct {
        const char* file;
        const char* frames;
    } stills[] = {
        {"CharSpecificv.plist", "mk12_ef_110 mk12_ef_111 mk12_ef_120 mk12_ef_121 mk12_ef_130 mk12_ef_131"},
        {"CharSpecific8.plist", "dark_ef_0 dark_ef_1 dark_ef_2 dark_ef_3 dark_ef_4 dark_ef_5 dark_ef_21"},
        {"StageAni3.plist", "bg_3_a2_0"},
    };
    for (const auto& c : stills) {
        // Names in the set lack ".png", matching the bare names listed here.
        const std::set<std::string> animated = animatedFrames(c.file);
        for (const std::string& frame : words(c.frames)) {
            EXPECT_EQ(animated.count(frame), 0u) << c.file << " " << frame;
        }
    }
}

// Frames drawn for how they are shown: the practice target's front views
// are as big as its body, about 66 by 146; the beams that are stretched
// upward stand upright; the robot's lamp and its glows are small.
TEST_F(EffectTablesTest, FramesAreShapedForHowTheyAreShown)
{
    // Inclusive pixel bounds on the width and height of each listed frame.
    const struct {
        const char* file;
        const char* frames;
        int minWidth, maxWidth, minHeight, maxHeight;
    } cases[] = {
        {"StageAnib.plist", "prac_1_0_20 prac_1_0_24 prac_1_0_28", 56, 70, 134, 150},
        {"StageAnib.plist", "prac_1_0_8 prac_1_0_11 prac_1_0_14", 4, 40, 100, 130},
        {"CharSpecific7.plist", "light_ef_19 light_ef_20 light_ef_21 light_ef_22 light_ef_71", 4, 40, 100, 130},
        {"CharSpecificv.plist", "mk12_ef_110 mk12_ef_111 mk12_ef_120 mk12_ef_121 mk12_ef_130 mk12_ef_131", 4, 32, 4,
         32},
    };
    for (const auto& c : cases) {
        load({c.file, true});
        for (const std::string& name : words(c.frames)) {
            SCOPED_TRACE(std::string(c.file) + " " + name);
            GXSpriteFrame* frame = frames()->spriteFrameByName((name + ".png").c_str());
            ASSERT_NE(frame, nullptr);
            // Uses the frame's rectangle in pixels, the box it was trimmed to on its sheet.
            const GXSize size = frame->getRectInPixels().size;
            EXPECT_GE(size.width, c.minWidth);
            EXPECT_LE(size.width, c.maxWidth);
            EXPECT_GE(size.height, c.minHeight);
            EXPECT_LE(size.height, c.maxHeight);
        }
    }
}

// The versus screen unloads "CEF_%c" for the characters not playing, and the
// stage change "Stage%c": the sets must use exactly those sheets.
TEST_F(EffectTablesTest, SetsUseTheSheetsTheScreensUnload)
{
    for (const Table& table : tables()) {
        if (!table.isSet) {
            continue;
        }
        SCOPED_TRACE(table.file);
        // rfind with position 0 only matches at the start, so this is a prefix test.
        const bool character = table.file.rfind("CharSpecific", 0) == 0;
        // The character just before ".plist", which is 6 characters long: "CharSpecificv.plist"
        // gives 'v' and "StageAnia.plist" gives 'a'.
        const char kind = table.file[table.file.size() - 7];
        GXDictionary* root = GXDictionary::createWithContentsOfFile(resourcePath(table.file).c_str());
        ASSERT_NE(root, nullptr);
        auto* rows = dynamic_cast<GXDictionary*>(root->objectForKey("Animation"));
        ASSERT_NE(rows, nullptr);
        GXArray* keys = rows->allKeys();
        for (unsigned int r = 0; r < keys->count(); ++r) {
            auto* row = static_cast<GXDictionary*>(
                rows->objectForKey(static_cast<GXString*>(keys->objectAtIndex(r))->m_sString));
            // E.g. 'v' requires sheet "CEF_v" and group "CEv"; stage 'a' requires sheet "Stagea"
            // and group "BGEa".
            EXPECT_EQ(row->stringForKey("SheetName")->m_sString, (character ? "CEF_" : "Stage") + std::string(1, kind));
            const std::string group =
                static_cast<GXDictionary*>(row->objectForKey("AniInfo"))->stringForKey("Name")->m_sString;
            EXPECT_EQ(group, (character ? "CE" : "BGE") + std::string(1, kind));
        }
    }
}

// Every frame of every effect sheet shows something: drawn alone as a
// sprite, it lights up a good part of the box it was trimmed to.
TEST_F(EffectTablesTest, EveryFrameShowsADrawing)
{
    // A 256 by 256 target with a pixel projection; each sprite is centred at 128,128.
    GXTestFramebuffer framebuffer(256, 256);
    gxTestLoadPixelProjection(256, 256);
    // The 23 sheets behind the tables: CommonEffects, 16 "CEF_" sheets and 6 "Stage" sheets.
    std::vector<std::string> sheets = {"CommonEffects"};
    for (char letter : std::string("012345678vABCDEF")) {
        sheets.push_back(std::string("CEF_") + letter);
    }
    for (char kind : std::string("1234ab")) {
        sheets.push_back(std::string("Stage") + kind);
    }
    std::vector<uint8_t> pixels(256 * 256 * 4);
    for (const std::string& sheet : sheets) {
        SCOPED_TRACE(sheet);
        // The plist is read twice: once as a dictionary to list its frame names, once into the
        // frame cache so sprites can be made by name.
        GXDictionary* list = GXDictionary::createWithContentsOfFile(resourcePath(sheet + ".plist").c_str());
        ASSERT_NE(list, nullptr);
        frames()->addSpriteFramesWithFile(resourcePath(sheet + ".plist").c_str());
        GXArray* names = static_cast<GXDictionary*>(list->objectForKey("frames"))->allKeys();
        ASSERT_GT(names->count(), 0u);
        for (unsigned int n = 0; n < names->count(); ++n) {
            const std::string name = static_cast<GXString*>(names->objectAtIndex(n))->m_sString;
            GXSprite* sprite = GXSprite::createWithSpriteFrameName(name.c_str());
            ASSERT_NE(sprite, nullptr) << name;
            sprite->setPosition(GXPoint(128, 128));
            framebuffer.drawFrames(1, [&] { sprite->drawSubtree(); });
            glReadPixels(0, 0, 256, 256, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            int lit = 0;
            // Starts at index 3 and steps by 4, so only alpha bytes are counted. Alpha of 64 or
            // more counts as lit.
            for (size_t i = 3; i < pixels.size(); i += 4) {
                lit += pixels[i] >= 64 ? 1 : 0;
            }
            const GXRect rect = frames()->spriteFrameByName(name.c_str())->getRectInPixels();
            // Two floors. At least 40 lit pixels, and at least a tenth of the trimmed box: a 66 by
            // 146 frame has 9636 pixels, so it needs 963.
            EXPECT_GE(lit, 40) << name;
            EXPECT_GE(lit, static_cast<int>(rect.size.width * rect.size.height * 0.1f)) << name;
        }
    }
}

// The generator stops on a frame the game could not name or a frame list it
// would cut short, rather than write a table that loses frames.
TEST(EffectSetWriterTest, RefusesNamesAndListsPastTheReadersLimits)
{
    // The generator writes into a temporary directory so nothing lands in the real bundle.
    GXTempDir dir;
    const resources::Output out(dir.path());
    const resources::Palette palette = {{255, 255, 255, 255}, {200, 200, 200, 255}, {100, 100, 100, 255}};
    // A frame list of 1100 characters, past the reader's list limit.
    const std::string longList(1100, '1');
    const struct {
        const char* what;
        resources::EffectRun run;
    } cases[] = {
        {"a name of 20 characters",
         {"CE", "abcdefghijkl", 100, 1, resources::Motif::Glow, palette, 16, 16, "Long", 0.1}},
        {"a list of 1100 characters",
         {"CE", "ab", 0, 1, resources::Motif::Glow, palette, 16, 16, "Long", 0.1, longList.c_str()}},
    };
    for (const auto& c : cases) {
        // Each case must throw std::runtime_error. Both cases write the same table name, so a
        // throw is the only way to fail before output.
        EXPECT_THROW(resources::writeEffectSet(out, "Table.plist", "Sheet", {c.run}), std::runtime_error) << c.what;
    }
    // This run's second field is one letter shorter than the refused name's, and it must pass,
    // which places the name limit between the two.
    EXPECT_NO_THROW(resources::writeEffectSet(
        out, "Table.plist", "Sheet",
        {{"CE", "abcdefghijk", 100, 2, resources::Motif::Glow, palette, 16, 16, "Short", 0.1}}));
}

}  // namespace
}  // namespace gx::test
