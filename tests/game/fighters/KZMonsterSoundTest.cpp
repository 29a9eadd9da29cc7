/*
 * Checks which sound files a fighter asks the audio facade for, and how long after the request
 * each one is asked for. GXAudioRecorder records every request with its time. The kSounds table
 * drives a parameterised test: it plays an action sound or a voice, runs 150 frames, and compares
 * each file and its delay from the starting time. Two further tests show that stopAllActions drops
 * a pending delayed sound, and that walk sounds wait on walkSoundTimer.
 */
#include <cmath>
#include <string>
#include <vector>

#include "tests/game/fighters/FighterFixture.h"
#include "tests/harness/GXAudioRecorder.h"

namespace {

// One sound asked for, by name and seconds after the request.
struct Heard {
    std::string file;
    // Seconds from the request to the moment the file was asked for.
    double after;
};

struct SoundCase {
    const char* what;
    short character;
    // Passed to PlayVoice when voice is set, otherwise to PlayActionSound together with flag.
    int action;
    bool flag;
    bool voice;
    std::vector<Heard> heard;
};

// An empty list means nothing may be heard. Several entries must come in the order listed.
const SoundCase kSounds[] = {
    {"walk of 6, twice", 6, 0, true, false, {{"CS_WalkNormal.mp3", 0}, {"CS_WalkNormal.mp3", 0.127}}},
    {"floating walk needs the flag", 7, 0, false, false, {}},
    {"robot walk", 9, 0, true, false, {{"C9_Walk.mp3", 0}}},
    {"jump of a floater", 8, 4, false, false, {{"CS_JumpFloating.mp3", 0}}},
    {"spike by number", 5, 8, false, false, {{"CF_5Spike.mp3", 0}}},
    {"spike of 14", 14, 8, false, false, {{"CF_2Spike.mp3", 0}, {"CF_4SpikeSkill.mp3", 0}}},
    {"silent spike", 11, 8, false, false, {}},
    {"idle of 10 with the flag", 10, 10, true, false, {{"C10_Idle.mp3", 0.03}}},
    {"slide of 13", 13, 11, false, false, {{"CS_SlideNormal.mp3", 0}, {"CF_5Spike.mp3", 0.1}}},
    {"down ready of 9", 9, 16, false, false, {{"CS_DownReadyNormal.mp3", 0}}},
    {"skill of 12", 12, 20, false, false, {{"C12_Skill.mp3", 0}}},
    {"no sound for -1", 0, -1, false, false, {}},
    {"lose voice of 0", 0, 15, false, true, {{"CV_0Lose.mp3", 0}}},
    {"win voice of 1", 1, 14, false, true, {{"CV_1Win.mp3", 0.77}}},
    {"lose voices of 14",
     14,
     15,
     false,
     true,
     {{"C14_Win2.mp3", 0.15}, {"C14_Lose2.mp3", 1.0}, {"C14_Lose3.mp3", 1.6}}},
    {"no voice for 2's power spike", 2, 9, false, true, {}},
};

class FighterSoundTest : public FighterTest, public ::testing::WithParamInterface<SoundCase> {};

}  // namespace

// The sound and voice tables, as (action, character) to the files and
// delays handed to the audio facade.
TEST_P(FighterSoundTest, AsksForItsFilesInTime)
{
    const SoundCase& c = GetParam();
    KZMonster* fighter = makeFighter(0, c.character, true);
    ASSERT_NE(fighter, nullptr);
    // Set high so the walk cases are not held back by pacing: 0.1 blocks a walk sound, as the last
    // test shows.
    fighter->walkSoundTimer = 1.0f;
    gx::test::GXAudioRecorder recorder;
    gx::GXTimeVal now{};
    s_clock.getTimeOfDay(&now);
    // The test clock's time in seconds, the zero that each recorded time is measured from.
    const double t0 = now.tv_sec + now.tv_usec / 1e6;
    if (c.voice) {
        fighter->PlayVoice(c.action);
    } else {
        fighter->PlayActionSound(c.action, c.flag);
    }
    // 150 frames outlast the longest delay in the table, 1.6 s, at 1/60 s per frame.
    tick(150);
    std::vector<Heard> heard;
    for (const auto& entry : recorder.entries()) {
        heard.push_back({entry.file, entry.seconds - t0});
    }
    // Sizes must match before the loop indexes both lists.
    ASSERT_EQ(heard.size(), c.heard.size()) << c.what;
    for (size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].file, c.heard[i].file) << c.what;
        // Delays land on the frame after they run out.
        EXPECT_GE(heard[i].after + 1e-6, c.heard[i].after) << c.what << " " << heard[i].file;
        // A sound may come up to two frames late: one expected at 0.127 s passes anywhere before
        // about 0.160 s. The 1e-6 added above only absorbs rounding.
        EXPECT_LT(heard[i].after, c.heard[i].after + 2.0 / 60.0) << c.what << " " << heard[i].file;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, FighterSoundTest, ::testing::ValuesIn(kSounds));

TEST_F(FighterTest, StoppingTheFighterCancelsADelayedSound)
{
    KZMonster* fighter = makeFighter(0, 0, true);
    ASSERT_NE(fighter, nullptr);
    gx::test::GXAudioRecorder recorder;
    // A 0.5 s delay is 30 frames. Stopping after 10 frames and waiting 60 more hears nothing,
    // while asking again and waiting 40 frames hears it once.
    fighter->PlaySound("CS_Stun.mp3", 0.5f);
    tick(10);
    fighter->stopAllActions();
    tick(60);
    EXPECT_TRUE(recorder.effects().empty());
    fighter->PlaySound("CS_Stun.mp3", 0.5f);
    tick(40);
    EXPECT_EQ(recorder.effects(), std::vector<std::string>{"CS_Stun.mp3"});
}

TEST_F(FighterTest, WalkSoundsKeepTheirPace)
{
    KZMonster* fighter = makeFighter(0, 0, true);
    ASSERT_NE(fighter, nullptr);
    gx::test::GXAudioRecorder recorder;
    fighter->walkSoundTimer = 0.1f;
    // At 0.1 s the walk sound is held back. At 0.17 s it plays and the timer restarts from 0.
    fighter->PlayActionSound(0, true);
    EXPECT_TRUE(recorder.effects().empty());
    fighter->walkSoundTimer = 0.17f;
    fighter->PlayActionSound(0, true);
    EXPECT_EQ(recorder.effects().size(), 1u);
    EXPECT_FLOAT_EQ(fighter->walkSoundTimer, 0.0f);
}
