/*
 * Writes the stage and practice-course effect sets from one fixed table. Each StageSet pairs a
 * kind character with its list of effect runs. writeStageEffects hands every set to
 * writeEffectSet, together with the plist name and sheet name built from that character.
 */
#include "bundle/StageEffects.h"

#include <string>
#include <vector>

#include "bundle/EffectPalettes.h"
#include "bundle/EffectSetWriter.h"

namespace resources {

namespace {

using M = Motif;

// Two more three-colour RGBA palettes, used beside the shared ones such as kSky and kWater that
// come from EffectPalettes.h.
const Palette kFlagBlue = {{255, 255, 255, 255}, {80, 150, 240, 255}, {110, 80, 60, 255}};
const Palette kTorch = {{255, 250, 210, 255}, {255, 190, 70, 255}, {240, 90, 40, 255}};

// The kind character names both the plist and the sheet of its set.
struct StageSet {
    char kind;
    std::vector<EffectRun> runs;
};

const std::vector<StageSet>& stageSets()
{
    // Built on the first call and kept, then returned by reference so each use reads the same runs
    // without copying them.
    static const std::vector<StageSet> sets = {
        {'1', {{"BGE1", "bg_1_b", 0, 6, M::Bird, kSky, 96, 80, "Fly", 0.08}}},
        {'2',
         {{"BGE2", "bg_2_a0", 0, 6, M::Flame, kTorch, 64, 80, "Fire1", 0.08},
          {"BGE2", "bg_2_a0", 0, 0, M::Flame, kTorch, 0, 0, "Fire2", 0.07, "0-5"},
          {"BGE2", "bg_2_a1", 0, 6, M::Flag, kBanner, 96, 96, "Flag1", 0.1},
          {"BGE2", "bg_2_a2", 0, 6, M::Flag, kFlagBlue, 96, 96, "Flag2", 0.1}}},
        {'3',
         {{"BGE3", "bg_3_a0", 0, 6, M::Ring, kWater, 128, 128, "Ponds", 0.1},
          {"BGE3", "bg_3_a1", 0, 4, M::Sparkle, kWater, 48, 48, "Bling", 0.08},
          {"BGE3", "bg_3_a2", 0, 1, M::Sparkle, kWater, 48, 48, nullptr, 0},
          {"BGE3", "bg_3_a2", 1, 9, M::Drop, kWater, 48, 64, "DropReady0", 0.1, "1-3"},
          {"BGE3", "bg_3_a2", 0, 0, M::Drop, kWater, 0, 0, "DropReady1", 0.1, "4-6"},
          {"BGE3", "bg_3_a2", 0, 0, M::Drop, kWater, 0, 0, "DropReady2", 0.1, "7-9"},
          {"BGE3", "bg_3_a3", 0, 4, M::Fall, kWater, 48, 96, "DropProgress", 0.05},
          {"BGE3", "bg_3_a4", 0, 6, M::Splash, kWater, 96, 64, "DropEnd", 0.05}}},
        {'4', {{"BGE4", "bg_4_a_4", 0, 6, M::Pulse, kLight, 160, 160, "Flare", 0.08}}},
        {'a',
         {{"BGEa", "p_b", 0, 6, M::Burst, kFire, 128, 128, "Boom", 0.05},
          {"BGEa", "p_c", 0, 1, M::Sparkle, kTorch, 64, 64, nullptr, 0}}},
        {'b',
         {{"BGEb", "prac_1_0", 0, 8, M::Wing, kSky, 80, 80, "Wing", 0.06},
          {"BGEb", "prac_1_0", 8, 7, M::BeamUp, kGold, 40, 128, "Connect", 0.05},
          {"BGEb", "prac_1_0", 15, 5, M::Face, kGold, 72, 64, "Idle", 0.1},
          {"BGEb", "prac_1_0", 20, 4, M::DummyTurn, kGold, 66, 146, "Rot0", 0.08},
          {"BGEb", "prac_1_0", 24, 4, M::DummyTurn, kGold, 66, 146, "Rot1", 0.06},
          {"BGEb", "prac_1_0", 28, 4, M::DummyTurn, kGold, 66, 146, "Rot2", 0.04},
          {"BGEb", "prac_1_0", 32, 6, M::FaceCheer, kGold, 72, 64, "Win", 0.08},
          {"BGEb", "prac_1_0", 38, 5, M::FaceSad, kGold, 72, 64, "Lose", 0.1}}},
    };
    return sets;
}

}  // namespace

void writeStageEffects(const Output& out)
{
    // Sets are written in table order; kind '3', for example, gives StageAni3.plist with the sheet
    // Stage3.
    for (const StageSet& set : stageSets()) {
        writeEffectSet(out, std::string("StageAni") + set.kind + ".plist", std::string("Stage") + set.kind, set.runs);
    }
}

}  // namespace resources
