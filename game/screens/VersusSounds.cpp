/*
 * Builds the list of sound effects a versus match needs and hands each one to the audio engine for
 * preloading. SoundsToPreload gathers, in order, the left character's sounds, the right
 * character's unless the match is solo practice, the practice course's sounds when the game is in
 * practice mode, and the current stage's ambient sounds; PreloadSounds then walks that list. Each
 * table is fixed per index, and an index outside a table adds nothing. Entries are not
 * deduplicated, so a file shared by two tables, or a mirror match, is preloaded twice.
 */
#include "audio/AudioEngine.h"
#include "game/screens/Versus.h"
#include "game/shell/KZGameInfo.h"

namespace {

// The game mode value that turns on the practice-course sounds in SoundsToPreload.
const int kModePractice = 3;

using SoundList = std::vector<const char*>;

// Each character's own voices and skill sounds, by character index.
const SoundList kCharacterSounds[16] = {
    {"CF_0Crash.mp3", "CF_0PowerSpike.mp3", "CF_0Skill.mp3", "CF_0SpikeReady.mp3", "CF_0SwordFire.mp3", "CV_0Lose.mp3",
     "CV_0PowerSpike.mp3", "CV_0Win.mp3"},
    {"CF_1BigWind.mp3", "CF_1SmallWindLoop.mp3", "CF_1SpikeSkill.mp3", "CV_1Lose.mp3", "CV_1PowerSpike.mp3",
     "CV_1Win.mp3"},
    {"CF_2PowerSpike.mp3", "CF_2PowerSpikeButterfly.mp3", "CF_2PowerSpikeGo.mp3", "CF_2PowerSpikeLock.mp3",
     "CF_2PowerSpikeUnlock.mp3", "CF_2Skill.mp3", "CF_2Spike.mp3", "CV_2Lose.mp3", "CV_2Win.mp3"},
    {"CF_3PowerSpike.mp3", "CF_3PowerSpikeAppear.mp3", "CF_3PowerSpikeBling.mp3", "CF_3PowerSpikeBreak.mp3",
     "CF_3Skill.mp3", "CF_3SnowManIdle1.mp3", "CF_3SnowManIdle2.mp3", "CF_3SnowManWalk.mp3", "CF_3Spike.mp3"},
    {"CF_4PowerSpike.mp3", "CF_4SpikeSkill.mp3", "CV_4Lose.mp3", "CV_4PowerSpike.mp3", "CV_4Win.mp3"},
    {"CF_5PowerSpike.mp3", "CF_5PowerSpikeDown.mp3", "CF_5PowerSpikeUp.mp3", "CF_5Skill.mp3", "CF_5Spike.mp3",
     "CV_5Lose.mp3", "CV_5PowerSpike.mp3", "CV_5Win.mp3"},
    {"CF_6PowerSpikeBurst.mp3", "CF_6PowerSpikeHit.mp3", "CF_6Skill.mp3", "CF_6SkillFollow.mp3", "CV_6Lose.mp3",
     "CV_6PowerSpike.mp3", "CV_6Win.mp3"},
    {"CF_7ArrowFire.mp3", "CF_7Skill.mp3", "CF_7Spike.mp3", "CF_7WingLoop.mp3", "CF_7WingOpen.mp3", "CV_7Lose.mp3",
     "CV_7Win.mp3"},
    {"CF_8BreathIn.mp3", "CF_8BreathOut.mp3", "CF_8EarthQuakeBig.mp3", "CF_8Hit.mp3", "CF_8PowerSpike.mp3",
     "CF_8Skill.mp3", "CF_8Spike.mp3", "CV_8Lose.mp3", "CV_8Win.mp3"},
    {"C9_Attack0.mp3",    "C9_Attack1.mp3",        "C9_CentryAppear.mp3", "C9_CentryDisappear.mp3",
     "C9_CentryFire.mp3", "C9_CentryFireWait.mp3", "C9_Idle1.mp3",        "C9_Idle2.mp3",
     "C9_Landing.mp3",    "C9_PowerSpike.mp3",     "C9_Skill.mp3",        "C9_Slide.mp3",
     "C9_Stun.mp3",       "C9_Transform0.mp3",     "C9_Transform1-1.mp3", "C9_Transform1.mp3",
     "C9_Transform2.mp3", "C9_Transform3.mp3",     "C9_Walk.mp3",         "CV_vLose.mp3",
     "CV_vLose2.mp3",     "CV_vWin.mp3",           "CV_vWin2.mp3"},
    {"C10_Idle.mp3", "C10_Skill.mp3", "C10_Special.mp3", "C10_SpecialMove.mp3", "C10_SpecialStart.mp3", "C10_Win.mp3",
     "CV_10PowerSpike.mp3"},
    {"CF_4SpikeSkill.mp3", "C10_SpecialMove.mp3", "CF_8Hit.mp3", "C11_Lose.mp3", "C11_PowerSpike.mp3",
     "C11_PowerSpike1.mp3", "C11_PowerSpike2.mp3", "C11_Skill.mp3", "C11_Win.mp3"},
    {"CF_6PowerSpikeHit.mp3", "CF_6SkillFollow.mp3", "C12_Skill.mp3", "C12_Special.mp3", "C12_SpecialEnd.mp3",
     "C12_SpecialFire.mp3", "C12_SpecialPre.mp3", "C12_Win.mp3"},
    {"CF_5PowerSpike.mp3", "CF_5Skill.mp3", "CF_5PowerSpikeUp.mp3", "CF_5Spike.mp3", "CF_3PowerSpikeAppear.mp3",
     "CF_5PowerSpikeDown.mp3", "C13_Lose.mp3", "C13_Skill.mp3", "C13_Special.mp3", "C13_SpecialPre.mp3", "C13_Win.mp3"},
    {"CS_GroundHitNormal.mp3", "CF_6PowerSpikeBurst.mp3", "CF_2Spike.mp3", "CF_3Spike.mp3", "C14_SpecialFoot.mp3",
     "C14_SpecialOut.mp3", "C14_SpecialSeedThrow.mp3", "C14_SpecialWater.mp3", "C14_SpecialAttack.mp3",
     "CF_3PowerSpikeBreak.mp3", "C14_Win1.mp3", "C14_Win2.mp3", "C14_Lose2.mp3", "C14_Lose3.mp3", "CF_3PowerSpike.mp3",
     "C9_CentryFire.mp3"},
    {"C15_Lose.mp3", "C15_Win.mp3", "CF_15BoneMove.mp3", "CF_15NewSkill1.mp3", "CF_15NewSkill2End.mp3",
     "CF_15NewSkill2Loop.mp3", "CF_15NewSkill2Start.mp3", "CF_15NewSkill2Voice.mp3", "CF_15Skill.mp3",
     "CF_15SkillVoice.mp3", "CF_15Spike.mp3"},
};

// Added only in practice mode with sub-mode 2.
const SoundList kDefenceCourseSounds = {"CF_JPHit.mp3", "CF_JPMove.mp3", "CF_JPMoveStart.mp3", "CF_JPTargetSet.mp3"};
// Added only in practice mode with sub-mode 1; any other sub-mode adds no course sounds.
const SoundList kAttackCourseSounds = {"CF_AFAngle.mp3", "CF_AFAppear.mp3", "CF_AFFire.mp3", "CF_AFMove.mp3",
                                       "CF_AFReload.mp3"};
// The ambient sounds of the stages that have any, by stage index.
const SoundList kStageSounds[5] = {
    {},
    {"CB_1Bird0.mp3", "CB_1Bird1.mp3"},
    {},
    {"CB_3WaterDrop0.mp3", "CB_3WaterDrop1.mp3", "CB_3WaterDrop2.mp3"},
    {"CB_4Weld.mp3"},
};

// Appends every entry of from to the end of to, keeping their order and any duplicates.
void append(std::vector<const char*>& to, const SoundList& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

const std::vector<const char*>& Versus::CharacterSounds(int character)
{
    // Returned for an out-of-range index; as a function-local static it outlives the call, so the
    // returned reference stays valid, as the table entries do.
    static const SoundList kNone;
    // Indices 0 to 15 map into the table; -1 or 16 yield the empty list, so an unknown character
    // preloads nothing.
    return character >= 0 && character < 16 ? kCharacterSounds[character] : kNone;
}

std::vector<const char*> Versus::SoundsToPreload() const
{
    std::vector<const char*> sounds;
    // Without a left record the left character is skipped, and the rest still loads.
    if (leftRecord) {
        append(sounds, CharacterSounds(leftRecord->m_nCharIndex));
    }
    // In solo practice the right record adds no sounds, even when it is present.
    if (rightRecord && !soloPractice) {
        append(sounds, CharacterSounds(rightRecord->m_nCharIndex));
    }
    // gameInfo is dereferenced without a check, so it has to be set before this runs.
    if (gameInfo->m_nGameMode == kModePractice) {
        if (gameInfo->m_nSubMode == 2) {
            append(sounds, kDefenceCourseSounds);
        } else if (gameInfo->m_nSubMode == 1) {
            append(sounds, kAttackCourseSounds);
        }
    }
    const int stage = gameInfo->m_nBackground;
    // Stages 0 and 2 have empty lists; a negative stage or one of 5 or higher adds nothing.
    if (stage >= 0 && stage < 5) {
        append(sounds, kStageSounds[stage]);
    }
    return sounds;
}

void Versus::PreloadSounds()
{
    // The list is returned by value and the temporary lives for the whole loop; each name is
    // passed as it is, duplicates included.
    for (const char* file : SoundsToPreload()) {
        gxaudio::AudioEngine::sharedEngine()->preloadEffect(file);
    }
}
