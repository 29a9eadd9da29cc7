/*
 * Holds one fixed table of effect runs per character and passes each character's runs to
 * writeEffectSet, which writes a plist named "CharSpecific" plus the character and a sheet named
 * "CEF_" plus the character. The table is a function-local static vector. It is built on the first
 * call to characterSets and kept for the rest of the run, so every caller reads the same rows.
 * Each row is brace-initialised in EffectRun's member order: the Motif picks the drawing and the
 * palette constant picks its colours. The sets are written in table order, one writeEffectSet call
 * per set.
 */
#include "bundle/CharacterEffects.h"

#include <string>
#include <vector>

#include "bundle/EffectPalettes.h"
#include "bundle/EffectSetWriter.h"

namespace resources {

namespace {

using M = Motif;

// One entry of the table: a character, and every run drawn for that character.
struct CharacterSet {
    // A single char, appended on its own to both the plist name and the sheet name, so each code
    // is exactly one character: a digit or a letter.
    char letter;
    // Kept in listed order. In every row of every set, the first field is "CE" followed by this
    // set's letter, including rows whose frame prefix another set also uses.
    std::vector<EffectRun> runs;
};

// Frames the skill code takes by name sit inside a run or are drawn alone
// (a run without an animation). The versus screen unloads "CEF_%c" for the
// characters not in the match, hence the sheet names.
const std::vector<CharacterSet>& characterSets()
{
    // The sixteen sets are '0' to '8', 'v', and 'A' to 'F'. Rows with a null name and a zero delay
    // are the frames drawn alone; named rows use delays from 0.04 to 0.1. Start numbers need not
    // rise within a set: in '8', "EyeBurst" at 40 comes before "Skill" at 30. Sets may span
    // prefixes, as '7' does with three. 'E' repeats set '6''s "ston_ef" 8 row exactly. Only
    // TrailFade, TreeFade and LaserBody carry a trailing string, and the first two set their count
    // and both sizes to zero.
    static const std::vector<CharacterSet> sets = {
        {'0',
         {{"CE0", "metal_ef", 10, 6, M::Burst, kMetal, 128, 128, "Collision", 0.05},
          {"CE0", "metal_ef", 20, 6, M::Burst, kMetal, 192, 192, "Spiking2", 0.05},
          {"CE0", "metal_ef", 30, 4, M::Trail, kMetal, 160, 48, "Trail", 0.05},
          {"CE0", "metal_ef", 40, 10, M::Shard, kMetal, 64, 64, nullptr, 0},
          {"CE0", "metal_ef", 60, 6, M::Gather, kMetal, 128, 128, "Ready", 0.06},
          {"CE0", "metal_ef", 200, 4, M::Spin, kMetal, 96, 96, "Skill", 0.04}}},
        {'1',
         {{"CE1", "wind_ef", 1, 5, M::Dust, kWind, 128, 80, "Ground", 0.06},
          {"CE1", "wind_ef", 10, 6, M::Tornado, kWind, 96, 128, "Head", 0.05},
          {"CE1", "wind_ef", 30, 5, M::Trail, kWind, 160, 56, "Trail", 0.05},
          {"CE1", "wind_ef", 0, 0, M::Trail, kWind, 0, 0, "TrailFade", 0.05, "34+30"}}},
        {'2',
         {{"CE2", "wood_ef", 1, 6, M::Butterfly, kWood, 64, 64, "Butterfly", 0.06},
          {"CE2", "wood_ef", 10, 6, M::Burst, kWood, 128, 128, "Collision", 0.05},
          {"CE2", "wood_ef", 16, 4, M::Ring, kWood, 128, 128, "CollisionBack", 0.05},
          {"CE2", "wood_ef", 20, 6, M::Ring, kWood, 160, 160, "Ring", 0.05},
          {"CE2", "wood_ef", 30, 10, M::Tree, kWood, 96, 128, "TreeGrow", 0.06},
          {"CE2", "wood_ef", 0, 0, M::Tree, kWood, 0, 0, "TreeFade", 0.05, "39+34"},
          {"CE2", "wood_ef", 40, 6, M::Orb, kWood, 80, 80, "Spiking", 0.05},
          {"CE2", "wood_ef", 200, 4, M::Butterfly, kWood, 96, 96, "Skill", 0.06}}},
        {'3',
         {{"CE3", "water_ef", 1, 4, M::Sparkle, kWater, 64, 64, "Bling1", 0.06},
          {"CE3", "water_ef", 5, 4, M::Sparkle, kWater, 96, 96, "Bling2", 0.06},
          {"CE3", "water_ef", 30, 6, M::Broken, kWater, 128, 128, "Broken1", 0.05},
          {"CE3", "water_ef", 36, 6, M::Splash, kWater, 128, 96, "Broken2", 0.05},
          {"CE3", "water_ef", 60, 6, M::Gather, kWater, 128, 128, "Ready1", 0.06},
          {"CE3", "water_ef", 66, 4, M::Pulse, kWater, 128, 128, "Ready2", 0.08},
          {"CE3", "water_ef", 200, 6, M::Orb, kWater, 96, 96, "Skill", 0.05}}},
        {'4',
         {{"CE4", "fire_ef", 1, 6, M::Flame, kFire, 96, 112, "Spiking", 0.05},
          {"CE4", "fire_ef", 10, 6, M::Burst, kFire, 160, 160, "Collision", 0.05}}},
        {'5',
         {{"CE5", "et_ef", 1, 6, M::Burst, kEarth, 128, 128, "Collision", 0.05},
          {"CE5", "et_ef", 7, 6, M::Dust, kEarth, 128, 80, "Ground", 0.06},
          {"CE5", "et_ef", 13, 6, M::Dust, kEarth, 176, 112, "GroundCollision", 0.05},
          {"CE5", "et_ef", 20, 6, M::Orb, kEarth, 96, 96, "Skill", 0.05},
          {"CE5", "et_ef", 30, 6, M::Spin, kEarth, 80, 80, "Spiking", 0.04},
          {"CE5", "et_ef", 60, 6, M::Gather, kEarth, 128, 128, "Ready", 0.06}}},
        {'6',
         {{"CE6", "ston_ef", 1, 1, M::Spike, kStone, 64, 160, nullptr, 0},
          {"CE6", "ston_ef", 8, 1, M::Dust, kStone, 96, 64, nullptr, 0},
          {"CE6", "ston_ef", 10, 7, M::Burst, kStone, 128, 128, "Collision", 0.05},
          {"CE6", "ston_ef", 17, 6, M::Spike, kStone, 64, 112, "GroundBurst", 0.04},
          {"CE6", "ston_ef", 30, 6, M::Dust, kStone, 128, 80, "Ground", 0.06},
          {"CE6", "ston_ef", 40, 6, M::Orb, kStone, 80, 80, "Spiking", 0.05},
          {"CE6", "ston_ef", 80, 1, M::Spike, kStone, 48, 96, nullptr, 0}}},
        {'7',
         {{"CE7", "light_ef2", 1, 6, M::Pulse, kLight, 160, 160, "Aura", 0.06},
          {"CE7", "light_ef2", 10, 6, M::Flame, kLight, 96, 112, "BallFire", 0.05},
          {"CE7", "light_ef2", 20, 5, M::Wing, kLight, 112, 112, "BallWing1", 0.05},
          {"CE7", "light_ef2", 30, 5, M::Wing, kLight, 128, 128, "BallWing2", 0.05},
          {"CE7", "light_ef2", 40, 5, M::Wing, kLight, 96, 96, "BallWingReady", 0.05},
          {"CE7", "light_ef2", 46, 4, M::Wing, kGold, 96, 96, "BallWingReadyBack", 0.05},
          {"CE7", "light_ef2", 50, 5, M::Wing, kLight, 112, 112, "BallWing2Ready", 0.05},
          {"CE7", "light_ef2", 60, 4, M::Sparkle, kLight, 96, 96, "Head", 0.06},
          {"CE7", "light_ef2", 70, 4, M::Sparkle, kGold, 48, 48, "WingParticle", 0.06},
          {"CE7", "light_ef2", 80, 4, M::Ring, kLight, 96, 96, "LaserPulse", 0.05},
          {"CE7", "light_ef2", 90, 6, M::Gather, kLight, 128, 128, "ReadyLight", 0.06},
          {"CE7", "light_ef2", 100, 5, M::Ring, kLight, 160, 160, "ReadyRing1", 0.05},
          {"CE7", "light_ef2", 110, 5, M::Ring, kGold, 128, 128, "ReadyRing2", 0.05},
          {"CE7", "light_ef2", 120, 5, M::Wing, kLight, 160, 160, "ReadyWing", 0.06},
          {"CE7", "light_ef2", 130, 5, M::Wing, kGold, 160, 160, "ReadyWingBack", 0.06},
          {"CE7", "light_ef2", 140, 5, M::Wing, kLight, 128, 128, "ReadyWingInitial", 0.06},
          {"CE7", "light_ef2", 150, 6, M::Orb, kLight, 96, 96, "Skill", 0.05},
          {"CE7", "light_ef2", 160, 4, M::Trail, kLight, 160, 48, "Trail", 0.05},
          {"CE7", "light_ef", 19, 4, M::BeamUp, kLight, 40, 128, "Laser", 0.05},
          {"CE7", "light_ef", 23, 1, M::Wing, kLight, 192, 192, nullptr, 0},
          {"CE7", "light_ef", 53, 1, M::Ring, kLight, 128, 128, nullptr, 0},
          {"CE7", "light_ef", 71, 1, M::BeamUp, kLight, 40, 128, nullptr, 0},
          {"CE7", "light_ef", 200, 1, M::Orb, kLight, 96, 96, nullptr, 0},
          {"CE7", "ef_light", 20, 4, M::Trail, kLight, 128, 48, "Slide", 0.05}}},
        {'8',
         {{"CE8", "dark_ef", 0, 1, M::Creature, kDark, 128, 144, nullptr, 0},
          {"CE8", "dark_ef", 1, 1, M::Creature, kDark, 208, 168, nullptr, 0},
          {"CE8", "dark_ef", 2, 1, M::Creature, kDark, 48, 96, nullptr, 0},
          {"CE8", "dark_ef", 3, 1, M::Creature, kDark, 112, 64, nullptr, 0},
          {"CE8", "dark_ef", 4, 1, M::Creature, kDark, 56, 56, nullptr, 0},
          {"CE8", "dark_ef", 5, 1, M::Creature, kDark, 176, 144, nullptr, 0},
          {"CE8", "dark_ef", 10, 5, M::Eye, kDark, 96, 96, "EyeWait", 0.1},
          {"CE8", "dark_ef", 15, 4, M::Pulse, kDark, 256, 256, "EyeBurst2", 0.06},
          {"CE8", "dark_ef", 21, 1, M::Glow, kDark, 96, 96, nullptr, 0},
          {"CE8", "dark_ef", 40, 6, M::Burst, kDark, 192, 192, "EyeBurst", 0.05},
          {"CE8", "dark_ef", 30, 7, M::Orb, kDark, 96, 96, "Skill", 0.05},
          {"CE8", "dark_ef", 200, 1, M::Ring, kDark, 128, 128, nullptr, 0},
          {"CE8", "ef_dark", 10, 4, M::Trail, kDark, 128, 48, "Slide", 0.05}}},
        {'v',
         {{"CEv", "mk12_ef", 1, 6, M::Gather, kMachine, 128, 128, "Initial", 0.06},
          {"CEv", "mk12_ef", 10, 5, M::Pulse, kMachine, 128, 128, "Ready", 0.06},
          {"CEv", "mk12_ef", 15, 4, M::Ring, kMachine, 128, 128, "ReadyBack", 0.06},
          {"CEv", "mk12_ef", 24, 4, M::Pulse, kMachine, 96, 96, "LaserWait", 0.06},
          {"CEv", "mk12_ef", 28, 1, M::Beam, kMachine, 128, 32, nullptr, 0},
          {"CEv", "mk12_ef", 34, 4, M::Beam, kMachine, 128, 32, "LaserBody", 0.04, "28;35-37"},
          {"CEv", "mk12_ef", 30, 4, M::Burst, kMachine, 80, 80, "LaserHead", 0.04},
          {"CEv", "mk12_ef", 40, 4, M::Beam, kMachine, 192, 40, "LaserMain", 0.04},
          {"CEv", "mk12_ef", 50, 6, M::Gather, kMachine, 160, 160, "LLaserReady", 0.05},
          {"CEv", "mk12_ef", 60, 6, M::Burst, kMachine, 160, 160, "LLaserFire", 0.05},
          {"CEv", "mk12_ef", 70, 4, M::Beam, kMachine, 256, 72, "LLaserMain", 0.04},
          {"CEv", "mk12_ef", 80, 4, M::Beam, kMachine, 160, 56, "LLaserBody", 0.04},
          {"CEv", "mk12_ef", 90, 5, M::BeamFade, kMachine, 256, 72, "LLaserFade", 0.05},
          {"CEv", "mk12_ef", 110, 1, M::Lamp, kTintable, 24, 24, nullptr, 0},
          {"CEv", "mk12_ef", 111, 1, M::Glow, kTintable, 32, 32, nullptr, 0},
          {"CEv", "mk12_ef", 120, 1, M::BeamUp, kTintable, 12, 24, nullptr, 0},
          {"CEv", "mk12_ef", 121, 1, M::BeamUp, kTintable, 20, 24, nullptr, 0},
          {"CEv", "mk12_ef", 130, 1, M::Glow, kTintable, 20, 20, nullptr, 0},
          {"CEv", "mk12_ef", 131, 1, M::Glow, kTintable, 32, 32, nullptr, 0}}},
        {'A',
         {{"CEA", "mfire_ef", 1, 6, M::Flame, kMagicFire, 96, 112, "Skill", 0.05},
          {"CEA", "mfire_ef", 20, 1, M::Trail, kMagicFire, 128, 40, nullptr, 0},
          {"CEA", "mfire_ef", 30, 1, M::Trail, kMagicFire, 160, 48, nullptr, 0},
          {"CEA", "mfire_ef", 40, 1, M::Trail, kMagicFire, 192, 56, nullptr, 0},
          {"CEA", "mfire_ef", 50, 1, M::Trail, kMagicFire, 224, 64, nullptr, 0},
          {"CEA", "mfire_ef", 60, 1, M::Burst, kMagicFire, 128, 128, nullptr, 0}}},
        {'B',
         {{"CEB", "ef_winddark", 40, 6, M::Burst, kDarkWind, 128, 128, "Collision", 0.05},
          {"CEB", "ef_winddark", 80, 4, M::Orb, kDarkWind, 48, 48, "Seed1", 0.06},
          {"CEB", "ef_winddark", 100, 4, M::Orb, kDarkWind, 64, 64, "Seed2", 0.06},
          {"CEB", "ef_winddark", 120, 4, M::Orb, kDarkWind, 80, 80, "Seed3", 0.06},
          {"CEB", "ef_winddark", 160, 6, M::Tornado, kDarkWind, 112, 160, "Skill", 0.05},
          {"CEB", "ef_winddark", 180, 6, M::Gather, kDarkWind, 128, 128, "Start", 0.06}}},
        {'C',
         {{"CEC", "ef_lightston", 40, 6, M::Burst, kLightStone, 128, 128, "Collision", 0.05},
          {"CEC", "ef_lightston", 50, 6, M::Spike, kLightStone, 64, 128, "Make", 0.05},
          {"CEC", "ef_lightston", 60, 6, M::Gather, kLightStone, 112, 112, "MakePre", 0.06},
          {"CEC", "ef_lightston", 70, 6, M::Orb, kLightStone, 96, 96, "Skill", 0.05},
          {"CEC", "ef_lightston", 90, 5, M::Ring, kLightStone, 128, 128, "Start", 0.06}}},
        {'D',
         {{"CED", "ef_etwater", 100, 6, M::Burst, kIce, 160, 160, "Burst", 0.05},
          {"CED", "ef_etwater", 110, 10, M::Shard, kIce, 64, 64, nullptr, 0},
          {"CED", "ef_etwater", 130, 6, M::Burst, kIce, 128, 128, "Collision", 0.05},
          {"CED", "ef_etwater", 140, 6, M::Spike, kIce, 64, 128, "Ground", 0.05},
          {"CED", "ef_etwater", 150, 6, M::Orb, kIce, 96, 96, "Skill", 0.05},
          {"CED", "ef_etwater", 160, 4, M::Bolt, kIce, 64, 128, "SmallThunder", 0.05},
          {"CED", "ef_etwater", 170, 6, M::Gather, kIce, 128, 128, "Start", 0.06},
          {"CED", "ef_etwater", 180, 4, M::Bolt, kIce, 96, 224, "Thunder", 0.05}}},
        {'E',
         {{"CEE", "wdw_ef", 0, 6, M::Eye, kShadow, 96, 96, "Idle", 0.1},
          {"CEE", "wdw_ef", 10, 4, M::Sparkle, kShadow, 64, 64, "Bling", 0.06},
          {"CEE", "wdw_ef", 20, 6, M::Broken, kShadow, 128, 128, "Die", 0.06},
          {"CEE", "wdw_ef", 30, 4, M::Dust, kShadow, 96, 64, "Dust", 0.06},
          {"CEE", "wdw_ef", 40, 6, M::Burst, kShadow, 128, 128, "Attack", 0.05},
          {"CEE", "wdw_ef", 100, 6, M::Orb, kShadow, 96, 96, "Skill", 0.05},
          {"CEE", "ston_ef", 8, 1, M::Dust, kStone, 96, 64, nullptr, 0}}},
        {'F',
         {{"CEF", "ef_darkboss", 0, 6, M::Burst, kDarkBoss, 160, 160, "Attack", 0.05},
          {"CEF", "ef_darkboss", 10, 6, M::Ring, kDarkBoss, 160, 160, "Release", 0.05},
          {"CEF", "ef_darkboss", 20, 6, M::Orb, kDarkBoss, 128, 128, "Skill", 0.05}}},
    };
    // Returns a reference to the static, so repeated calls share one vector rather than each
    // building its own.
    return sets;
}

}  // namespace

// Example: the set for 'v' gives "CharSpecificv.plist" with sheet "CEF_v", and set '0' gives
// "CharSpecific0.plist" with "CEF_0". Case is kept, so 'v' and the capital letters A to F stay
// distinct names.
void writeCharacterEffects(const Output& out)
{
    // Binding each set by const reference hands the table's own runs vector to writeEffectSet
    // without copying it.
    for (const CharacterSet& set : characterSets()) {
        // The std::string on the left is needed because a string literal plus a char would be
        // pointer arithmetic, not concatenation.
        writeEffectSet(out, std::string("CharSpecific") + set.letter + ".plist", std::string("CEF_") + set.letter,
                       set.runs);
    }
}

}  // namespace resources
