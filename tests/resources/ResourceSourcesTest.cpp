/*
 * Exercises the generators that turn text and art sources into bundle resources: source tables,
 * synth voice lines and rendered sounds, tune text, character armatures with equipment, the sheet
 * packer and layout checks. Most tests write small sources into a fresh GXTempDir, run one reader
 * or writer, and then read back its output files. Failing inputs are run through errorOf, which
 * turns the thrown std::runtime_error into its message. The test then checks that the message
 * names both the fault and the file, often with the line, where it lies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bundle/CharacterArmatures.h"
#include "bundle/LayoutSources.h"
#include "bundle/MusicRenderer.h"
#include "bundle/SoundSynth.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXGeometryStrings.h"
#include "engine/foundation/GXString.h"
#include "formats/Bitmap.h"
#include "formats/Output.h"
#include "formats/SheetPacker.h"
#include "formats/SourceTable.h"
#include "tests/harness/GXTempDir.h"

namespace gx::test {
namespace {

// The error a source gives, or an empty text when it reads fine.
template <typename Read>
std::string errorOf(Read read)
{
    // Only std::runtime_error and its subclasses are caught; any other exception leaves the test.
    // A throw with an empty what() looks the same as success.
    try {
        read();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

TEST(ResourceSourcesTest, TablesSkipCommentsButKeepAHashInsideAWord)
{
    GXTempDir dir;
    const std::string path = dir.write("table.txt", "# a comment\n\nname ui.svg#button 10 20  # note\n  \n");
    const std::vector<resources::SourceLine> lines = resources::readSourceTable(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].fields, (std::vector<std::string>{"name", "ui.svg#button", "10", "20"}));
    // Index 3 is the fourth field, "20", read back as an unsigned number.
    EXPECT_EQ(lines[0].positive(3), 20u);
    // A hand-built line with "-4" at index 1. The resulting error must contain the path followed
    // by ":3", the line number given here.
    EXPECT_NE(errorOf([&] {
                  resources::SourceLine{path, 3, {"x", "-4"}}.positive(1);
              }).find("table.txt:3"),
              std::string::npos);
}

TEST(ResourceSourcesTest, ASynthLineReadsEveryParameter)
{
    // Gives every key once, with "here" as the location that any error would start with.
    const resources::SynthVoice voice = resources::parseSynthVoice(
        {"Boing", "wave=square", "len=0.5", "adsr=0.01/0.1/0.5/0.2", "f=200>400", "jump=1.5/0.1", "vib=6/0.5",
         "notes=0.1/0/-12/7", "add=2/0.3", "trem=5/0.5", "noise=0.25", "vowel=a>u", "lp=3000>500", "vol=0.6"},
        "here");
    EXPECT_EQ(voice.wave, resources::SynthVoice::Square);
    EXPECT_DOUBLE_EQ(voice.seconds, 0.5);
    // Of the four adsr numbers, sustain comes from the third (0.5) and release from the fourth
    // (0.2).
    EXPECT_DOUBLE_EQ(voice.sustain, 0.5);
    EXPECT_DOUBLE_EQ(voice.release, 0.2);
    // "f=200>400" slides from 200 to 400.
    EXPECT_DOUBLE_EQ(voice.slideTo, 400);
    EXPECT_DOUBLE_EQ(voice.jumpRatio, 1.5);
    EXPECT_DOUBLE_EQ(voice.vibratoDepth, 0.5);
    // In "notes=0.1/0/-12/7", the first number is each note's length in seconds and the rest are
    // the notes, three in all.
    EXPECT_DOUBLE_EQ(voice.noteSeconds, 0.1);
    EXPECT_EQ(voice.notes, (std::vector<double>{0, -12, 7}));
    EXPECT_DOUBLE_EQ(voice.addRatio, 2);
    EXPECT_DOUBLE_EQ(voice.tremoloDepth, 0.5);
    // "vowel=a>u" sets a start vowel and an end vowel; "lp=3000>500" does the same for the
    // low-pass cutoff.
    EXPECT_EQ(voice.vowel, 'a');
    EXPECT_EQ(voice.vowelTo, 'u');
    EXPECT_DOUBLE_EQ(voice.lowPass, 3000);
    EXPECT_DOUBLE_EQ(voice.lowPassTo, 500);
}

TEST(ResourceSourcesTest, ABadSynthLineSaysWhatIsWrongAndWhere)
{
    // Each bad line is paired with a phrase its error must contain.
    const struct {
        std::vector<std::string> fields;
        const char* says;
    } cases[] = {
        {{"S", "wave=flute"}, "no wave called flute"},
        {{"S", "pitch=3"}, "unknown key pitch"},
        {{"S", "len"}, "not key=value"},
        {{"S", "len=0.1", "adsr=0.05/0.05/0.5/0.05"}, "must fit in len"},
        {{"S", "adsr=0.01/0.1/0.5"}, "takes 4 numbers"},
        {{"S", "f=-20"}, "not a number"},
        {{"S", "vol=1.5"}, "vol"},
        {{"S", "notes=0.1"}, "at least one note"},
        {{"S", "notes=0/4"}, "a length above zero"},
        {{"S", "notes=0.1/4/--2"}, "not a number"},
        {{"S", "vowel=y"}, "not one of a, e, i, o, u"},
        {{"S", "vowel=a>"}, "not one of a, e, i, o, u"},
        {{"S", "trem=5"}, "takes 2 numbers"},
    };
    for (const auto& c : cases) {
        const std::string error = errorOf([&] { resources::parseSynthVoice(c.fields, "effects.txt:7"); });
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // rfind with position 0 checks that the error begins with the given location. If nothing
        // is thrown, the error is empty and both checks fail.
        EXPECT_EQ(error.rfind("effects.txt:7", 0), 0u) << error;
    }
}

// The loudest sample is the volume asked for, whatever the wave and however
// it is coloured: the table sets loudness, and no sound can clip.
TEST(ResourceSourcesTest, SynthesizedSoundsPeakAtTheirVolume)
{
    const std::vector<std::vector<std::string>> cases = {
        {"wave=sine"},
        {"wave=square"},
        {"wave=noise"},
        {"wave=saw", "vowel=a>u", "add=1.5/0.5"},
        {"wave=noise", "vowel=o", "trem=9/1", "lp=3000>200"},
        {"wave=triangle", "notes=0.03/0/7/-12/19"},
    };
    for (const std::vector<std::string>& extra : cases) {
        // Shared base for every case: 0.2 seconds at volume 0.5. Each case's extra keys are
        // appended after it.
        std::vector<std::string> fields = {"S", "len=0.2", "f=300>600", "lp=2000", "vol=0.5"};
        fields.insert(fields.end(), extra.begin(), extra.end());
        const resources::SynthVoice voice = resources::parseSynthVoice(fields, "here");
        // At 8000 samples a second, len=0.2 gives 1600 samples.
        const std::vector<float> sound = resources::synthesize(voice, 8000);
        ASSERT_EQ(sound.size(), 1600u) << extra[0];
        float peak = 0;
        for (float sample : sound) {
            peak = std::max(peak, std::fabs(sample));
        }
        // The peak must match vol=0.5 to within 1e-6 for every wave, vowel, added tone, tremolo
        // and filter in the cases.
        EXPECT_NEAR(peak, 0.5f, 1e-6) << extra[0];
        // The final sample must lie within 0.01 of zero, so no sound stops on a click.
        EXPECT_NEAR(sound.back(), 0.0f, 0.01f) << extra[0] << " ends in silence";
    }
}

// Rising crossings of zero in a stretch of a sound: its pitch times the stretch's length.
int cyclesIn(const std::vector<float>& sound, size_t from, size_t to)
{
    // Counts samples in (from, to) where the previous sample is below zero and this one is at or
    // above it; sample `to` itself is not read. At 8000 Hz, 800 samples last 0.1 s, so a 400 Hz
    // tone gives about 40 crossings.
    int cycles = 0;
    for (size_t i = from + 1; i < to; ++i) {
        cycles += sound[i - 1] < 0 && sound[i] >= 0;
    }
    return cycles;
}

// Each note of a run sounds at its own pitch for its own time, the last one
// held, and a new note starts again from silence.
TEST(ResourceSourcesTest, ARunOfNotesPlaysEachPitchInTurn)
{
    const resources::SynthVoice voice = resources::parseSynthVoice(
        {"Run", "wave=sine", "len=0.4", "adsr=0.001/0.01/1/0.01", "f=400", "notes=0.1/0/12/-12", "vol=0.5"}, "here");
    const std::vector<float> sound = resources::synthesize(voice, 8000);
    EXPECT_NEAR(cyclesIn(sound, 0, 800), 40, 1) << "400 Hz";
    EXPECT_NEAR(cyclesIn(sound, 800, 1600), 80, 1) << "an octave up";
    EXPECT_NEAR(cyclesIn(sound, 1600, 3200), 40, 1) << "an octave down, held to the end";
    // Sample 801 is the second sample of the second note. With attack 0.001 s, or 8 samples, the
    // restarted envelope is still near zero there.
    EXPECT_LT(std::fabs(sound[801]), 0.1f) << "the second note starts from silence";
}

// A name given in two tables would make one sound silently replace the other.
TEST(ResourceSourcesTest, ASoundNamedInTwoTablesIsRefused)
{
    GXTempDir dir;
    dir.write("sounds/a.txt", "Beep wave=sine len=0.2 f=440\n");
    dir.write("sounds/b.txt", "# first\nOther wave=sine len=0.2 f=440\nBeep wave=sine len=0.2 f=880\n");
    dir.write("sounds/notes.md", "not a table");
    const std::string error =
        errorOf([&] { resources::writeSynthSounds(resources::Output(dir.file("bundle")), dir.file("sounds")); });
    // The error is raised at the second occurrence and names the place of the first.
    EXPECT_NE(error.find("b.txt:3: Beep is given already at "), std::string::npos) << error;
    EXPECT_NE(error.find("a.txt:1"), std::string::npos) << error;
}

TEST(ResourceSourcesTest, ATuneReadsNotesChordsRestsAndDrums)
{
    // At tempo 120 a beat lasts 0.5 s, so "loop 4" is 2.0 s. The tune voice gives c4 (key 60) and
    // the chord c#4+e4:2 (keys 61 and 64, starting at beat 1 and lasting 2), while r adds no note.
    // The kit voice then gives n36:2 and n38:2 on channel 9, so five notes in all, with n38
    // starting at beat 2.
    const resources::Tune tune = resources::parseTune(
        "tempo 120\nloop 4\n"
        "voice tune program 12\nvoice kit channel 9\n"
        "tune: c4 c#4+e4:2 r | \n"
        "kit: n36:2 n38:2 |\n",
        "t.tune");
    EXPECT_DOUBLE_EQ(tune.seconds(), 2.0);
    ASSERT_EQ(tune.notes.size(), 5u);
    EXPECT_EQ(tune.notes[0].key, 60);
    EXPECT_EQ(tune.notes[1].key, 61);
    EXPECT_EQ(tune.notes[2].key, 64);
    EXPECT_DOUBLE_EQ(tune.notes[2].startBeat, 1);
    EXPECT_DOUBLE_EQ(tune.notes[2].beats, 2);
    EXPECT_EQ(tune.notes[3].channel, 9);
    EXPECT_EQ(tune.notes[4].key, 38);
    EXPECT_DOUBLE_EQ(tune.notes[4].startBeat, 2);
}

TEST(ResourceSourcesTest, ABadTuneSaysWhatIsWrongAndWhere)
{
    // For example, "c4 c4 c4 | c4" places a bar line after three beats in a four-beat loop, and
    // "c4:4" fills only 4 of the 8 beats asked for.
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"loop 4\nvoice a\na: c4 c4 c4 | c4\n", "bar line at beat 3"},
        {"loop 8\nvoice a\na: c4:4\n", "lasts 4"},
        {"loop 4\nvoice a\na: h4:4\n", "'h4' is not a note"},
        {"loop 4\nvoice a\nb: c4:4\n", "no voice called b"},
        {"loop 4\nvoice a program 200\n", "program 200"},
        {"voice a\na: c4\n", "needs a loop length"},
        {"loop 4\nvoice a\na: c4:0\n", "not a length"},
    };
    for (const auto& c : cases) {
        // Every error must begin with the tune's name, "bad.tune".
        const std::string error = errorOf([&] { resources::parseTune(c.text, "bad.tune"); });
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(error.rfind("bad.tune", 0), 0u) << error;
    }
}

// A character source the game could not use stops the generator with the
// file's name and the fault; one colour set alone is a character that keeps
// its own displays, drawn at level 0 only.
TEST(ResourceSourcesTest, ACharacterSourceIsCheckedForItsSetsAndContour)
{
    const std::string set = R"({"outfit": "#ff0000"})";
    const std::string square = "[[0, 0], [10, 0], [10, 10], [0, 10]]";
    // Nine points, one more than the eight a contour may have.
    const std::string nine = "[[0, 0], [4, 0], [8, 0], [10, 2], [10, 8], [8, 10], [4, 10], [0, 10], [0, 4]]";
    const struct {
        const char* what;
        std::string sets, contour, error;
    } cases[] = {
        {"five sets", "[" + set + "," + set + "," + set + "," + set + "," + set + "]", square, ""},
        {"one set", "[" + set + "]", square, ""},
        {"two sets", "[" + set + "," + set + "]", square, "charX.json: \"sets\" holds one colour set"},
        {"two points", "[" + set + "]", "[[0, 0], [10, 0]]", "charX.json: the body's contour has 3 to 8 points"},
        {"nine points", "[" + set + "]", nine, "charX.json: the body's contour has 3 to 8 points"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh directory for each case, so no generated file carries over to the next one.
        GXTempDir dir;
        // A minimal rig: root 0rt, one body bone bd0_0 under it, and one movement.
        dir.write("art/characters/rig.json", R"({"bones": [{"name": "0rt"}, {"name": "bd0_0", "parent": "0rt"}],
            "movements": {"Idle": {"duration": 10, "bones": {}}}})");
        dir.write("art/characters/charX.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
            <g id="body"><rect class="outfit" x="2" y="2" width="10" height="10" fill="#00f"/></g>
            <g id="portrait"><rect class="outfit" x="2" y="2" width="10" height="14" fill="#00f"/></g></svg>)");
        dir.write("art/characters/charX.json", R"({"letter": "X", "art": "charX.svg", "ground": [7, 12],
            "bones": {"bd0_0": {"part": "body", "joint": [7, 12]}}, "contourBone": "bd0_0", "contour": )" +
                                                   c.contour + R"(, "sets": )" + c.sets + "}");
        const std::string error = errorOf(
            [&] { resources::writeCharacterArmatures(resources::Output(dir.file("bundle")), dir.file("art")); });
        if (c.error.empty()) {
            EXPECT_EQ(error, "");
            const std::string sheet = readFile(dir.file("bundle/CharX_00.plist"));
            // Frame names carry the character's letter, so the body's level-0 frame is Xbd0_0.png.
            EXPECT_NE(sheet.find("Xbd0_0.png"), std::string::npos);
            // The set list's length tells the two accepted cases apart. One set is 21 characters,
            // so one set in brackets is 23 and five sets are 111, and only the five-set case is
            // over 40.
            EXPECT_EQ(sheet.find("Xbd1_0.png") != std::string::npos, c.sets.size() > 40) << "levels 1-4 with five sets";
            EXPECT_EQ(std::filesystem::exists(dir.file("bundle/UI/brimvale_versus/ch_X_4.png")), c.sets.size() > 40)
                << "a dressed character's portrait for each set level";
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

// The rig's equipment on small sources: a character with five sets gets a
// part bone listing a frame per item level, each in the sheet; one that keeps
// its own displays gets none; a part hung on a bone that shows nothing, or a
// character the icons have no colours for, stops the generator saying so.
TEST(ResourceSourcesTest, EquipmentIsDrawnForEveryItemLevelOfADressedCharacter)
{
    // Letter "4" has element colours while "X" does not, as the last case expects.
    const std::string set = R"({"outfit": "#ff0000"})";
    const std::string five = "[" + set + "," + set + "," + set + "," + set + "," + set + "]";
    const struct {
        const char* what;
        std::string letter, sets, parent, error;
        bool dressed;
    } cases[] = {
        {"five sets", "4", five, "bd0_0", "", true},
        {"one set", "4", "[" + set + "]", "bd0_0", "", false},
        {"a part on the root", "4", five, "0rt", "rig.json: the part bone 4acbd0_1 hangs on 40rt, which shows no part",
         false},
        {"a letter without element colours", "X", five, "bd0_0", "no element colours for the character 'X'", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GXTempDir dir;
        dir.write("art/badges.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
            width="200" height="200"><defs><symbol id="part-1" overflow="visible"><rect x="-20" y="-20" width="40"
            height="40"/></symbol></defs></svg>)");
        // The case's parent is spliced into the single equipment bone, so "0rt" hangs the part on
        // the root.
        dir.write("art/characters/rig.json", R"({"bones": [{"name": "0rt"}, {"name": "bd0_0", "parent": "0rt"}],
            "equipment": {"bones": [{"name": "acbd0_1", "parent": ")" +
                                                 c.parent +
                                                 R"(", "z": 2, "symbol": "part-1", "at": [0, -5], "width": 8}]},
            "movements": {"Idle": {"duration": 10, "bones": {}}}})");
        dir.write("art/characters/charX.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
            <g id="body"><rect class="outfit" x="2" y="2" width="10" height="10" fill="#00f"/></g>
            <g id="portrait"><rect class="outfit" x="2" y="2" width="10" height="14" fill="#00f"/></g></svg>)");
        dir.write("art/characters/charX.json", R"({"letter": ")" + c.letter +
                                                   R"(", "art": "charX.svg", "ground": [7, 12],
            "bones": {"bd0_0": {"part": "body", "joint": [7, 12]}}, "contourBone": "bd0_0",
            "contour": [[2, 2], [12, 2], [12, 12], [2, 12]], "sets": )" +
                                                   c.sets + "}");
        const std::string error = errorOf(
            [&] { resources::writeCharacterArmatures(resources::Output(dir.file("bundle")), dir.file("art")); });
        if (!c.error.empty()) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // Error cases check only the message; no output is read.
            continue;
        }
        ASSERT_EQ(error, "");
        const std::string sheet = readFile(dir.file("bundle/Char" + c.letter + "_00.plist"));
        const std::string armature = readFile(dir.file("bundle/Char" + c.letter + "_0.ExportJson"));
        // The armature lists the part bone under its letter-prefixed name, such as "4acbd0_1", and
        // only for a dressed character.
        EXPECT_EQ(armature.find("\"" + c.letter + "acbd0_1\"") != std::string::npos, c.dressed);
        // Six item levels, so frames acbd0_1 through acbd5_1 must all be in both the sheet and the
        // armature, or none of them.
        for (int level = 0; level < 6; ++level) {
            const std::string frame = c.letter + "acbd" + std::to_string(level) + "_1.png";
            EXPECT_EQ(sheet.find(frame) != std::string::npos, c.dressed) << frame;
            EXPECT_EQ(armature.find("\"" + frame + "\"") != std::string::npos, c.dressed) << frame;
        }
    }
}

TEST(ResourceSourcesTest, ASetLevelReplacesTheDigitBeforeEachUnderscore)
{
    EXPECT_EQ(resources::setLevelFrameName("0bd0_0.png", 3), "0bd3_0.png");
    // Each digit directly before an underscore is replaced, so both zeros in "Ahd0_0_1" become 4.
    // The final 1 before ".png" stays, and a name with no underscore is unchanged.
    EXPECT_EQ(resources::setLevelFrameName("Ahd0_0_1.png", 4), "Ahd4_4_1.png");
    EXPECT_EQ(resources::setLevelFrameName("plain.png", 2), "plain.png");
}

resources::Bitmap blob(unsigned int width, unsigned int height, unsigned int x, unsigned int y, unsigned int w,
                       unsigned int h)
{
    // Only the given rectangle is set to opaque red. The rest is left as Bitmap's constructor
    // makes it, which the empty.png case treats as showing nothing.
    resources::Bitmap bitmap(width, height);
    const uint8_t red[4] = {255, 0, 0, 255};
    bitmap.fillRect(x, y, w, h, red);
    return bitmap;
}

// A frame keeps only its visible pixels; its offset and original size bring
// it back to where it was drawn, y counted upwards from the centre.
TEST(ResourceSourcesTest, ThePackerTrimsFramesAndSaysWhereTheyCameFrom)
{
    GXTempDir dir;
    resources::SheetPacker packer;
    // A 10x6 blob in a 40x20 canvas at x 30, y 0. The blob's centre (35, 3) minus the canvas
    // centre (20, 10) gives dx 15, and dy 10 - 3 = 7 counted upwards, so the offset is {15,7}.
    packer.add("corner.png", blob(40, 20, 30, 0, 10, 6));
    // A 4x4 blob at the corner of a 9x9 canvas. Its centre is 2 and the canvas centre is 4.5, so
    // dx is -2.5 and dy is 4.5 - 2 = 2.5 upwards.
    packer.add("odd.png", blob(9, 9, 0, 0, 4, 4));
    // A frame with nothing visible still comes out as 1x1.
    packer.add("empty.png", resources::Bitmap(5, 5));
    // "sub/sheet" produces sub/sheet.plist and sub/sheet.png, and the plist names its texture
    // without the directory.
    packer.write(resources::Output(dir.path()), "sub/sheet");

    GXDictionary* sheet = GXDictionary::createWithContentsOfFile(dir.file("sub/sheet.plist").c_str());
    ASSERT_NE(sheet, nullptr);
    auto* frames = static_cast<GXDictionary*>(sheet->objectForKey("frames"));
    // Reads frames[frame][key] from the plist as a string.
    auto field = [&](const char* frame, const char* key) {
        return std::string(static_cast<GXDictionary*>(frames->objectForKey(frame))->stringForKey(key)->m_sString);
    };
    EXPECT_TRUE(GXRectFromString(field("corner.png", "frame").c_str()).size.equals(GXSize(10, 6)));
    EXPECT_EQ(field("corner.png", "offset"), "{15,7}");
    EXPECT_EQ(field("corner.png", "sourceSize"), "{40,20}");
    EXPECT_EQ(field("odd.png", "offset"), "{-2.5,2.5}");
    EXPECT_TRUE(GXRectFromString(field("empty.png", "frame").c_str()).size.equals(GXSize(1, 1)));
    auto* metadata = static_cast<GXDictionary*>(sheet->objectForKey("metadata"));
    EXPECT_EQ(std::string(metadata->stringForKey("textureFileName")->m_sString), "sheet.png");
    EXPECT_FALSE(readFile(dir.file("sub/sheet.png")).empty());

    resources::SheetPacker twice;
    twice.add("a.png", resources::Bitmap(2, 2));
    // A second add under a name already used throws at once, and the message says "twice".
    EXPECT_NE(errorOf([&] { twice.add("a.png", resources::Bitmap(2, 2)); }).find("twice"), std::string::npos);
}

// A screen finds widgets by name among direct children only, so the check
// follows the nesting; it also wants every picture the layout names.
TEST(ResourceSourcesTest, ALayoutIsCheckedForTheWidgetsAndPicturesItsScreenNeeds)
{
    // Root, then Button_exit, then Label_count as the button's child. The button's normal picture
    // is exit.png.
    const std::string layout =
        R"({"version": "1.2.0.0", "widgetTree": {"classname": "Layout", "options": {"name": "root"},
        "children": [{"classname": "Button", "options": {"name": "Button_exit",
            "normalData": {"resourceType": 0, "path": "exit.png"}},
            "children": [{"classname": "Label", "options": {"name": "Label_count"}}]}]}})";
    const struct {
        const char* names;
        bool withPicture;
        const char* says;
    } cases[] = {
        {"ui/screen.json Button_exit/Label_count\n", true, ""},
        {"ui/screen.json Label_count\n", true, "looks up Label_count, which is not there"},
        {"ui/screen.json Button_exit/Label_other\n", true, "Button_exit/Label_other"},
        {"ui/other.json Button_exit\n", true, "names the layout ui/other.json"},
        {"ui/screen.json Button_exit\n", false, "the picture exit.png is not in the bundle"},
    };
    for (const auto& c : cases) {
        GXTempDir dir;
        dir.write("sources/ui/screen.json", layout);
        dir.write("sources/names.txt", c.names);
        if (c.withPicture) {
            // The picture sits beside the layout's path in the bundle. Its bytes are not a real
            // PNG and the case still passes, so the check looks for the file, not its pixels.
            dir.write("bundle/ui/exit.png", "png");
        }
        const std::string error =
            errorOf([&] { resources::writeLayouts(resources::Output(dir.file("bundle")), dir.file("sources")); });
        if (*c.says) {
            EXPECT_NE(error.find(c.says), std::string::npos) << c.names << " -> " << error;
        } else {
            EXPECT_EQ(error, "");
            // A layout that passes its checks is written to the bundle unchanged, byte for byte.
            EXPECT_EQ(readFile(dir.file("bundle/ui/screen.json")), layout);
        }
    }
}

}  // namespace
}  // namespace gx::test
