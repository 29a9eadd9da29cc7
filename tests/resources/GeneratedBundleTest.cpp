/*
 * Tests the generated resource bundle against the rules the game relies on. Image checks read PNG
 * headers and compare them with size ranges and with the image table. Sound and music checks
 * decode each file with libsndfile and compare its length and peak level with the synth tables and
 * the tune files. The remaining tests check message-box placeholders in the plist string tables,
 * rerun the generator into a temporary folder and compare every file byte for byte, and check that
 * test fixtures stay out of the game's bundle. The helpers `pngSize`, `decode` and `filesUnder`
 * are shared across the tests; each test stands alone.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "bundle/MusicRenderer.h"
#include "bundle/SoundSynth.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXString.h"
#include "formats/SourceTable.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTempDir.h"

namespace gx::test {
namespace {

// Both fields stay zero when the header cannot be read, so any nonzero minimum in a check fails
// for that file.
struct Size {
    unsigned int width = 0, height = 0;
};

// A PNG's size from its header; zero when the file is missing or no PNG.
Size pngSize(const std::string& name)
{
    const std::vector<unsigned char> bytes = readResource(name);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Fewer than 24 bytes cannot hold the width and height, which end at byte 24, so short files
    // are rejected before the signature is compared.
    if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin())) {
        return {};
    }
    // Reads four bytes as a big-endian unsigned value; for example, bytes 00 00 03 C0 give 960.
    auto word = [&](size_t at) {
        return unsigned(bytes[at]) << 24 | unsigned(bytes[at + 1]) << 16 | unsigned(bytes[at + 2]) << 8 |
               unsigned(bytes[at + 3]);
    };
    // Width sits at offset 16 and height at 20, right after the 8-byte signature and the first
    // chunk's length and type.
    return {word(16), word(20)};
}

std::string sourcePath(const std::string& name)
{
    // Source tables are read from the source tree through this build-supplied folder, not from the
    // bundle that `readResource` serves.
    return std::string(MAKE_RESOURCES_SOURCE_DIR) + "/" + name;
}

// Sizes that layouts and placements are built on: an overlay is scaled by the
// dim sheet, the ball's picture matches its 42-point body, the net's its
// 21 by 225 body, and portraits and message boxes are never empty.
TEST(GeneratedBundleTest, ImagesThatPlacementsDependOnHaveTheirSizes)
{
    // Equal minimum and maximum demand an exact size, as for the full-screen sheets at 960 by 640;
    // the other rows allow a range. Every minimum is at least 1, so an unreadable file fails.
    const struct {
        const char* name;
        unsigned int minWidth, maxWidth, minHeight, maxHeight;
    } cases[] = {
        {"fadeout.png", 960, 960, 640, 640},
        {"UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/fadeout.png", 960, 960, 640, 640},
        {"bg_1_0.png", 960, 960, 640, 640},
        {"UI/brimvale_versus/bg_1.png", 960, 960, 640, 640},
        {"Play_Ball_0.png", 80, 90, 80, 90},
        {"bg_1_fence.png", 18, 30, 215, 235},
        {"Dot.png", 1, 8, 1, 8},
        {"NW_Message.png", 100, 960, 60, 640},
        {"pu_bar.png", 100, 960, 60, 640},
        {"CharSd0.png", 40, 300, 40, 300},
        {"UI/brimvale_versus/ch_0.png", 100, 480, 100, 640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Size size = pngSize(c.name);
        EXPECT_GE(size.width, c.minWidth);
        EXPECT_LE(size.width, c.maxWidth);
        EXPECT_GE(size.height, c.minHeight);
        EXPECT_LE(size.height, c.maxHeight);
    }
}

// Each table line names a PNG in field 0 and gives its width and height in fields 2 and 3, and the
// file's header must match both exactly.
TEST(GeneratedBundleTest, EveryLineOfTheImageTableIsAPictureOfItsSize)
{
    const std::vector<resources::SourceLine> lines = resources::readSourceTable(sourcePath("bundle/art/images.txt"));
    // Requiring more than 40 lines stops a table that parses as empty from passing the loop
    // without checking anything.
    ASSERT_GT(lines.size(), 40u);
    for (const resources::SourceLine& line : lines) {
        SCOPED_TRACE(line.fields[0]);
        const Size size = pngSize(line.fields[0]);
        EXPECT_EQ(size.width, line.positive(2));
        EXPECT_EQ(size.height, line.positive(3));
    }
}

// `opened` is false only when libsndfile cannot open the file; `seconds` and `peak` then stay
// zero.
struct Decoded {
    bool opened = false;
    double seconds = 0;
    float peak = 0;
};

Decoded decode(const std::string& name)
{
    Decoded result;
    // The info struct is zeroed before a read-mode open, which is how libsndfile expects it to be
    // passed.
    SF_INFO info{};
    SNDFILE* file = sf_open(resourcePath(name).c_str(), SFM_READ, &info);
    if (!file) {
        return result;
    }
    result.opened = true;
    // Interleaved buffer of frames times channels floats; the peak is taken over every channel.
    std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
    // Counts frames, not samples; the length comes from the frames actually read, so a short read
    // shows up as a shorter sound.
    const sf_count_t read = sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    // For example, 22050 frames at 44100 Hz give 0.5 seconds.
    result.seconds = static_cast<double>(read) / info.samplerate;
    for (float sample : samples) {
        // libsndfile scales float reads to the range -1 to 1, so 0.99 in the checks below means
        // just under full scale.
        result.peak = std::max(result.peak, std::fabs(sample));
    }
    return result;
}

// The encoder pads the start and end with up to a few of its frames.
constexpr double kMp3Slack = 0.08;

// For each line of every synth table, the voice parsed from the line gives the expected length.
// The matching MP3 must decode within the slack of that length, with a peak above 0.2 and below
// 0.99.
TEST(GeneratedBundleTest, EveryEffectOfTheTablesDecodesAtItsLengthAudibleAndUnclipped)
{
    size_t effects = 0;
    for (const std::string& table : resources::synthSoundTables(sourcePath("bundle/sounds"))) {
        for (const resources::SourceLine& line : resources::readSourceTable(table)) {
            ++effects;
            SCOPED_TRACE(line.fields[0]);
            const resources::SynthVoice voice = resources::parseSynthVoice(line.fields, line.fields[0]);
            const Decoded sound = decode(line.fields[0] + ".mp3");
            // An effect that cannot be opened ends the test, because its length and peak would be
            // meaningless.
            ASSERT_TRUE(sound.opened);
            EXPECT_NEAR(sound.seconds, voice.seconds, kMp3Slack);
            EXPECT_GT(sound.peak, 0.2f) << "audible";
            EXPECT_LT(sound.peak, 0.99f) << "not clipped";
        }
    }
    // At least 200 effects in total, so a missing or misnamed tables folder cannot pass with an
    // empty loop.
    EXPECT_GE(effects, 200u);
}

// Every sound the game asks for by name, so that none is silently missing: a
// missing sound plays nothing and stops nothing, and nobody would notice.
TEST(GeneratedBundleTest, EverySoundTheGamePlaysIsInTheBundle)
{
    // clang-format off
    static const char* const kSounds[] = {
        "CM_Intro", "CM_IntroSwitch", "CM_Select", "CM_Versus", "CM_PlayFull", "CM_Finish", "CM_Ending",
        "ButtonClick", "ButtonMinor", "ButtonSub", "Event", "PageMove", "ScrollMove", "TestEquip", "TestUnequip",
        "CS_WalkNormal", "CS_WalkFloating", "CS_StopNormal", "CS_JumpNormal", "CS_JumpFloating",
        "CS_JumpBackFloating", "CS_LandingNormal", "CS_Spike", "CS_SlideNormal", "CS_SlideRun", "CS_SlideFloating",
        "CS_Stun", "CS_DownReadyNormal", "CS_Down", "CS_PowerGather", "CS_PowerFull", "CS_JustGuard",
        "CS_SpecialFire",
        "CS_BallBodyBounce", "CS_BallDropShot", "CS_BallPowerSpike", "CS_BallSpike", "CS_BallWallBounce",
        "CS_BoomAir", "CS_BoomAirLight", "CS_BoomGround", "CS_BoomGroundBig", "CS_GroundHitNormal", "CS_SkillHit",
        "CS_Warp", "CS_Score",
        "CS_GoSound", "CS_Page", "CS_Scroll", "CS_Achieve", "CS_Mission", "CS_Unlock", "CS_InApp",
        "CF_0Crash", "CF_0PowerSpike", "CF_0Skill", "CF_0SpikeReady", "CF_0SwordFire",
        "CF_1BigWind", "CF_1SmallWindLoop", "CF_1SpikeSkill",
        "CF_2PowerSpike", "CF_2PowerSpikeButterfly", "CF_2PowerSpikeGo", "CF_2PowerSpikeLock",
        "CF_2PowerSpikeUnlock", "CF_2Skill", "CF_2Spike",
        "CF_3PowerSpike", "CF_3PowerSpikeAppear", "CF_3PowerSpikeBling", "CF_3PowerSpikeBreak", "CF_3Skill",
        "CF_3SnowManIdle1", "CF_3SnowManIdle2", "CF_3SnowManWalk", "CF_3Spike",
        "CF_4PowerSpike", "CF_4SpikeSkill",
        "CF_5PowerSpike", "CF_5PowerSpikeDown", "CF_5PowerSpikeUp", "CF_5Skill", "CF_5Spike",
        "CF_6PowerSpikeBurst", "CF_6PowerSpikeHit", "CF_6Skill", "CF_6SkillFollow",
        "CF_7ArrowFire", "CF_7Skill", "CF_7Spike", "CF_7WingLoop", "CF_7WingOpen",
        "CF_8BreathIn", "CF_8BreathOut", "CF_8EarthQuakeBig", "CF_8Hit", "CF_8PowerSpike", "CF_8Skill", "CF_8Spike",
        "CF_15BoneMove", "CF_15NewSkill1", "CF_15NewSkill2End", "CF_15NewSkill2Loop", "CF_15NewSkill2Start",
        "CF_15NewSkill2Voice", "CF_15Skill", "CF_15SkillVoice", "CF_15Spike",
        "CF_AFAngle", "CF_AFAppear", "CF_AFFire", "CF_AFMove", "CF_AFReload",
        "CF_JPHit", "CF_JPMove", "CF_JPMoveStart", "CF_JPTargetSet",
        "C9_Attack0", "C9_Attack1", "C9_CentryAppear", "C9_CentryDisappear", "C9_CentryFire", "C9_CentryFireWait",
        "C9_Idle1", "C9_Idle2", "C9_Landing", "C9_PowerSpike", "C9_Skill", "C9_Slide", "C9_Stun", "C9_Transform0",
        "C9_Transform1", "C9_Transform1-1", "C9_Transform2", "C9_Transform3", "C9_Walk",
        "C10_Idle", "C10_Skill", "C10_Special", "C10_SpecialMove", "C10_SpecialStart", "C10_Win",
        "C11_Lose", "C11_PowerSpike", "C11_PowerSpike1", "C11_PowerSpike2", "C11_Skill", "C11_Slide", "C11_Win",
        "C12_Skill", "C12_Slide", "C12_Special", "C12_SpecialEnd", "C12_SpecialFire", "C12_SpecialPre", "C12_Win",
        "C13_Lose", "C13_Skill", "C13_Special", "C13_SpecialPre", "C13_Win",
        "C14_Lose2", "C14_Lose3", "C14_SpecialAttack", "C14_SpecialFoot", "C14_SpecialOut",
        "C14_SpecialSeedThrow", "C14_SpecialWater", "C14_Win1", "C14_Win2",
        "C15_Lose", "C15_Skill", "C15_Win",
        "CV_0Win", "CV_0Lose", "CV_1Win", "CV_1Lose", "CV_2Win", "CV_2Lose", "CV_4Win", "CV_4Lose", "CV_5Win",
        "CV_5Lose", "CV_6Win", "CV_6Lose", "CV_7Win", "CV_7Lose", "CV_8Win", "CV_8Lose", "CV_vWin", "CV_vLose",
        "CV_vWin2", "CV_vLose2",
        "CV_0PowerSpike", "CV_1PowerSpike", "CV_4PowerSpike", "CV_5PowerSpike", "CV_6PowerSpike", "CV_10PowerSpike",
        "CV_Ready", "CV_Go", "CV_YouWin", "CV_YouLose",
        "CB_1Bird0", "CB_1Bird1", "CB_3WaterDrop0", "CB_3WaterDrop1", "CB_3WaterDrop2", "CB_4Weld",
        "MS_FirstTurn", "MS_Base", "MS_Crack", "MS_SecondTurn", "MS_Chime", "MS_Arrive",
        "PUS_SkillAvailable", "PUS_MagicStatLoop", "PUS_MagicStatFull", "PUS_EndSignal",
    };
    // clang-format on
    std::set<std::string> names;
    for (const char* name : kSounds) {
        // `insert` returns false as its second member for a name already in the set, which flags a
        // duplicate in the list.
        EXPECT_TRUE(names.insert(name).second) << name << " listed twice";
        const Decoded sound = decode(std::string(name) + ".mp3");
        // A file that opens but lasts 0.03 seconds or less counts as missing.
        EXPECT_TRUE(sound.opened && sound.seconds > 0.03) << name;
    }
    // This count pins the list, so adding or removing a name also needs this number changed.
    EXPECT_EQ(names.size(), 220u);
}

TEST(GeneratedBundleTest, EveryTuneDecodesOneLoopLongAudibleAndUnclipped)
{
    int tunes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(sourcePath("bundle/music"))) {
        // Only `.tune` files describe tunes; anything else in the folder is skipped.
        if (entry.path().extension() != ".tune") {
            continue;
        }
        ++tunes;
        SCOPED_TRACE(entry.path().filename().string());
        // The tune is parsed from its text, and the MP3 shares the file's stem: a file `X.tune` is
        // checked against `X.mp3`.
        const resources::Tune tune = resources::parseTune(readFile(entry.path().string()), entry.path().string());
        const Decoded music = decode(entry.path().stem().string() + ".mp3");
        ASSERT_TRUE(music.opened);
        EXPECT_NEAR(music.seconds, tune.seconds(), kMp3Slack);
        // Tunes must peak above 0.3, higher than the 0.2 asked of effects.
        EXPECT_GT(music.peak, 0.3f);
        EXPECT_LT(music.peak, 0.99f);
    }
    // An empty or wrongly placed music folder would otherwise pass.
    EXPECT_GE(tunes, 1);
}

// Every file under a folder, by its name relative to the folder.
std::vector<std::string> filesUnder(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            // `generic_string` uses forward slashes, so names from two folders compare equal
            // whatever the platform's separator.
            names.push_back(std::filesystem::relative(entry.path(), folder).generic_string());
        }
    }
    // Directory iteration order is unspecified; sorting lets two listings be compared as vectors.
    std::sort(names.begin(), names.end());
    return names;
}

// A message box puts its number where "_VALUE_" stands and the text it is
// given in place of "_PRICE_": the boxes that sell something show the price
// as their number, and those given no text keep no "_PRICE_" on screen.
TEST(GeneratedBundleTest, BoxesThatSellSomethingShowThePriceAsTheirNumber)
{
    const struct {
        const char* table;
        const char* key;
        // When false, the text must contain no `_PRICE_` at all.
        bool named;  // the box is also given a name for "_PRICE_"
    } cases[] = {
        {"equip", "buysetd", false},
        {"equip", "buypartsd", false},
        {"gameplay", "gameMsg36d", false},
        {"userstat", "userStat0d", true},
    };
    for (const auto& c : cases) {
        // Both language files must follow the rule, since either can be shown.
        for (const char* language : {"en", "ko"}) {
            const std::string path = resourcePath(std::string(c.table) + "_" + language + ".plist");
            GXDictionary* texts = GXDictionary::createWithContentsOfFile(path.c_str());
            ASSERT_NE(texts, nullptr) << path;
            // `dynamic_cast` gives null for a value that is not a string, and the assert below
            // then stops the test with the table and key.
            auto* text = dynamic_cast<GXString*>(texts->objectForKey(c.key));
            ASSERT_NE(text, nullptr) << path << " " << c.key;
            SCOPED_TRACE(text->m_sString);
            EXPECT_NE(text->m_sString.find("_VALUE_"), std::string::npos);
            // `_PRICE_` must appear exactly when the case is named, and `_VALUE_` must appear in
            // every case.
            EXPECT_EQ(text->m_sString.find("_PRICE_") != std::string::npos, c.named);
        }
    }
}

// A fresh run of the generator writes the same files, with the same bytes,
// as the build did.
TEST(GeneratedBundleTest, TheGeneratorWritesTheSameBytesEveryTime)
{
    GXTempDir dir;
    const std::string fresh = dir.path() + "/bundle";
    // The generator is given the output folder as its only argument, and the test requires an exit
    // status of zero.
    const std::string command = std::string(GX_MAKE_RESOURCES) + " " + fresh;
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<std::string> names = filesUnder(fresh);
    // The two folders must hold the same set of relative names before their contents are compared
    // one by one.
    EXPECT_EQ(names, filesUnder(GX_BUNDLE_DIR));
    // More than 60 files, so a generator that writes nothing does not pass by matching an empty
    // bundle.
    EXPECT_GT(names.size(), 60u);
    for (const std::string& name : names) {
        EXPECT_TRUE(readFile(fresh + "/" + name) == readFile(std::string(GX_BUNDLE_DIR) + "/" + name)) << name;
    }
}

// The fixtures are for the tests alone: the game's bundle holds none of them,
// and the tests' copy holds them all beside the bundle.
TEST(GeneratedBundleTest, TheGamesBundleShipsNoTestFixture)
{
    GXTempDir dir;
    const std::string fixtures = dir.path() + "/fixtures";
    // The fixture generator writes into its own temporary folder, separate from the bundle.
    ASSERT_EQ(std::system((std::string(GX_MAKE_TEST_FIXTURES) + " " + fixtures).c_str()), 0);
    const std::vector<std::string> names = filesUnder(fixtures);
    EXPECT_GT(names.size(), 40u);
    for (const std::string& name : names) {
        // Each fixture must be absent from the game's bundle and present where the tests look up
        // resources.
        EXPECT_FALSE(std::filesystem::exists(std::string(GX_BUNDLE_DIR) + "/" + name)) << name;
        EXPECT_TRUE(std::filesystem::exists(resourcePath(name))) << name;
    }
    // Checks that the tests' resource lookup also sees files from the bundle itself, not only the
    // fixtures.
    EXPECT_TRUE(std::filesystem::exists(resourcePath("Char0_0.ExportJson"))) << "the bundle's files too";
}

}  // namespace
}  // namespace gx::test
