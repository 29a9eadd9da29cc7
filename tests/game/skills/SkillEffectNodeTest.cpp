/*
 * Checks the timing of two skill effect nodes by driving a match frame by frame and reading the
 * audio recorder and sprite visibility. Each test starts a match, reaches the node through slot
 * 0's special force, triggers it directly or through the fighter's specialState, then ticks and
 * compares recorded sound times and shown sprites against expected moments. timesOf turns recorder
 * entries for one file into offsets from a reference time, and near accepts an offset within two
 * and a half frames of its target, the tolerance used throughout.
 */
#include <cmath>
#include <vector>

#include "engine/sprite_nodes/GXSprite.h"
#include "game/skills/Frozener.h"
#include "game/skills/LightBall.h"
#include "tests/game/skills/SkillFixture.h"

namespace {

// The light round character 7's ball and character 3's ice spike, played
// on their controllers in a match.
using SkillEffectNodeTest = SkillTest;

// Offsets keep the recorder's entry order; entries earlier than the reference come out negative.
std::vector<double> timesOf(const gx::test::GXAudioRecorder& recorder, const std::string& file, double from)
{
    std::vector<double> times;
    for (const auto& entry : recorder.entries()) {
        if (entry.file == file) {
            times.push_back(entry.seconds - from);
        }
    }
    return times;
}

bool near(const std::vector<double>& times, double at)
{
    // 2.5 / 60 is two and a half frames at 60 per second, about 0.042 s, so a target of 1.4
    // accepts anything from about 1.358 to 1.442.
    return std::any_of(times.begin(), times.end(), [at](double t) { return std::fabs(t - at) < 2.5 / 60.0; });
}

TEST_F(SkillEffectNodeTest, TheLightFlapsWithItsLoopSoundAndFoldsAfterItsReadyPose)
{
    KZPlayLayer* match = playAgainstComputer(7, 2);
    ASSERT_NE(match, nullptr);
    // The cast relies on character 7 having been chosen for slot 0 just above.
    auto* light = static_cast<LightBall*>(match->specialForces[0]->auxNode2);
    for (gx::GXSprite* sprite :
         {light->bodySprite, light->glowSprite, light->wingSprites[0], light->backWingSprites[1]}) {
        EXPECT_FALSE(sprite->isVisible());
    }
    m_recorder.clear();
    tick();
    const double start = m_recorder.entries().empty() ? 0.0 : m_recorder.entries().front().seconds;
    // Clearing again makes the first entry recorded after MakeWings the reference for the loop
    // offsets below.
    m_recorder.clear();
    light->MakeWings();
    // 150 frames is 2.5 s, long enough to hear the loop at 0, 1 and 2 s.
    tick(150);
    const auto loops = timesOf(m_recorder, "CF_7WingLoop.mp3", m_recorder.entries().front().seconds);
    ASSERT_GE(loops.size(), 3u);
    EXPECT_NEAR(loops[1], 1.0, 2.5 / 60.0);
    EXPECT_NEAR(loops[2], 2.0, 2.5 / 60.0);
    EXPECT_TRUE(light->wingSprites[0]->isVisible());
    EXPECT_FALSE(light->backWingSprites[0]->isVisible()) << "the second wings wait for the ready pose";
    (void)start;
    // MakeReady comes before the clear, so played() below sees only the next 60 frames and can
    // show the loop has stopped.
    light->MakeReady();
    m_recorder.clear();
    tick(60);
    EXPECT_FALSE(played("CF_7WingLoop.mp3")) << "the loop stops with the ready pose";
    EXPECT_TRUE(light->backWingSprites[0]->isVisible());
    // 60 + 20 frames is about 1.33 s after MakeReady, just past the 1.3 s the message names.
    tick(20);
    for (gx::GXSprite* sprite : {light->bodySprite, light->glowSprite, light->wingSprites[0], light->wingSprites[1],
                                 light->backWingSprites[0], light->backWingSprites[1]}) {
        EXPECT_FALSE(sprite->isVisible()) << "all folded 1.3 s after the ready pose";
    }
}

TEST_F(SkillEffectNodeTest, TheIceSpikeGlintsAndBreaksOnTheFreezesBeatAndRisesAgainFromNothing)
{
    KZPlayLayer* match = playAgainstComputer(3, 2);
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    auto* spike = static_cast<Frozener*>(match->specialForces[0]->auxNode1);
    standStill(own);
    standStill(match->monsters[1]);
    own->specialState = 2;
    // The recorder is not cleared, so its entries reach back before the special began.
    tickUntil([&] { return spike->spikes[0]->isVisible(); }, 1.0f);
    const auto& first = m_recorder.entries();
    double ready = -1.0;
    for (const auto& entry : first) {
        if (entry.file == "CF_3PowerSpikeAppear.mp3") {
            ready = entry.seconds;
            break;
        }
    }
    // ready stays at -1 when the appear sound is missing, and the assertion stops the test before
    // offsets are taken from it.
    ASSERT_GE(ready, 0.0);
    // A condition that never holds simply ticks the full 3.5 s.
    tickUntil([&] { return false; }, 3.5f);
    const auto glints = timesOf(m_recorder, "CF_3PowerSpikeBling.mp3", ready);
    for (double at : {1.4, 1.8, 2.2}) {
        EXPECT_TRUE(near(glints, at)) << "a glint at " << at;
    }
    const auto breaks = timesOf(m_recorder, "CF_3PowerSpikeBreak.mp3", ready);
    // Exactly three breaks, 0.3 s apart from 2.3 s after the spike appeared.
    ASSERT_EQ(breaks.size(), 3u);
    EXPECT_NEAR(breaks[0], 2.3, 2.5 / 60.0);
    EXPECT_NEAR(breaks[1], 2.6, 2.5 / 60.0);
    EXPECT_NEAR(breaks[2], 2.9, 2.5 / 60.0);
    for (gx::GXSprite* piece :
         {spike->spikes[0], spike->spikes[1], spike->spikes[2], spike->glowSprite, spike->mistSprite}) {
        EXPECT_FALSE(piece->isVisible());
        EXPECT_EQ(piece->numberOfRunningActions(), 0u) << "the mist's pulse ends too";
    }
    // MakeReady is called on a fully stopped node, so the rise starts from zero scale and opacity.
    spike->MakeReady();
    EXPECT_TRUE(spike->spikes[1]->isVisible());
    EXPECT_FLOAT_EQ(spike->spikes[1]->getScaleX(), 0.0f) << "from nothing";
    EXPECT_EQ(spike->spikes[1]->getOpacity(), 0);
    // Ten frames, about 0.17 s, must be enough for the spike to reach a scale of 0.72 by 0.58.
    tick(10);
    EXPECT_FLOAT_EQ(spike->spikes[1]->getScaleX(), 0.72f);
    EXPECT_FLOAT_EQ(spike->spikes[1]->getScaleY(), 0.58f);
}

}  // namespace
