/*
 * Chooses and plays a fighter's sound effects and voices. PlaySound either plays a file at once
 * through the shared audio engine, or with a delay schedules it as an action that calls
 * PlayEfSound with the name held in a string object. PlayActionSound maps an action number and
 * character to files, passing spikes and slides to PlaySpikeSound and PlaySlideSound. PlayVoice
 * finds kVoices rows by action and a bit mask of characters.
 */
#include <initializer_list>
#include <string>

#include "audio/AudioEngine.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXSequence.h"
#include "game/fighters/KZMonster.h"

namespace {

// Sets bit c for each character c, so {0, 2} gives 5. Character numbers must be below 32.
constexpr unsigned of(std::initializer_list<int> characters)
{
    unsigned mask = 0;
    for (int c : characters) {
        mask |= 1u << c;
    }
    return mask;
}

// The voices: for an action and a set of characters, a file (none means the
// fighter's own "CV_" file of that action's movement name) after a delay.
struct VoiceRow {
    int action;
    unsigned characters;
    const char* file;
    float delay;
};

const VoiceRow kVoices[] = {
    {15, of({0, 1, 2, 4, 5, 7, 8, 9}), nullptr, 0.0f},
    {15, of({6}), nullptr, 0.5f},
    {15, of({11}), "C11_Lose.mp3", 0.35f},
    {15, of({13}), "C13_Lose.mp3", 0.75f},
    {15, of({14}), "C14_Win2.mp3", 0.15f},
    {15, of({14}), "C14_Lose2.mp3", 1.0f},
    {15, of({14}), "C14_Lose3.mp3", 1.6f},
    {15, of({15}), "C15_Lose.mp3", 0.2f},
    {14, of({0, 2, 4, 5, 7, 8, 9}), nullptr, 0.0f},
    {14, of({1}), nullptr, 0.77f},
    {14, of({6}), nullptr, 1.8f},
    {14, of({11}), "C11_Win.mp3", 0.6f},
    {14, of({12}), "C12_Win.mp3", 0.37f},
    {14, of({14}), "C14_Win1.mp3", 0.05f},
    {14, of({14}), "C14_Win2.mp3", 0.45f},
    {14, of({15}), "C15_Win.mp3", 0.01f},
    {9, of({0, 1, 4, 5, 6}), nullptr, 0.0f},
};

}  // namespace

void KZMonster::PlaySound(const char* file)
{
    gxaudio::AudioEngine::sharedEngine()->playEffect(file);
}

// The name is formatted into a new string object, so the caller's buffer may end as soon as this
// returns.
void KZMonster::PlaySound(const char* file, float delay)
{
    // An action of the fighter, so stopping the fighter's actions silences it.
    runAction(gx::GXSequence::create(
        gx::GXDelayTime::create(delay),
        gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&KZMonster::PlayEfSound),
                                gx::GXString::createWithFormat("%s", file)),
        nullptr));
}

// Call-back of the delayed PlaySound; an object that is not a GXString plays nothing.
void KZMonster::PlayEfSound(gx::GXObject* fileName)
{
    if (auto* file = dynamic_cast<gx::GXString*>(fileName)) {
        PlaySound(file->getCString());
    }
}

// Actions without a case play nothing. flag gates the floating walk sound and picks character 10's
// idle delay, 0.03 s when set, 0.07 s otherwise.
void KZMonster::PlayActionSound(int action, bool flag)
{
    const std::string number = std::to_string(character);
    switch (action) {
    case 0:
        // Steps are at least 0.17 s apart by walkSoundTimer, which restarts from 0 here.
        if (walkSoundTimer < 0.17f) {
            return;
        }
        walkSoundTimer = 0.0f;
        if (character == 6) {
            PlaySound("CS_WalkNormal.mp3");
            // Character 6 plays two steps 0.127 s apart.
            PlaySound("CS_WalkNormal.mp3", 0.127f);
        } else if (character == 7 || character == 8) {
            if (flag) {
                PlaySound("CS_WalkFloating.mp3");
            }
        } else if (character == 9) {
            PlaySound("C9_Walk.mp3");
        } else {
            PlaySound("CS_WalkNormal.mp3");
        }
        break;
    case 1:
        PlaySound("CS_StopNormal.mp3");
        break;
    case 4:
        if (character == 7 || character == 8) {
            PlaySound("CS_JumpFloating.mp3");
        } else if (character == 9) {
            PlaySound("C9_Slide.mp3");
        } else {
            PlaySound("CS_JumpNormal.mp3");
        }
        break;
    case 5:
        PlaySound(character == 9 ? "C9_Landing.mp3" : "CS_LandingNormal.mp3");
        break;
    case 8:
        PlaySpikeSound();
        break;
    case 10:
        if (character == 9) {
            PlaySound("C9_Idle1.mp3");
            PlaySound("C9_Idle2.mp3", 0.8f);
        } else if (character == 10) {
            PlaySound("C10_Idle.mp3", flag ? 0.03f : 0.07f);
        }
        break;
    case 11:
        PlaySlideSound();
        break;
    case 13:
        PlaySound(character == 9 ? "C9_Stun.mp3" : "CS_Stun.mp3");
        break;
    case 14:
        if (character == 10 || character == 13) {
            // The temporary name may end after the call because the delayed PlaySound copies it.
            PlaySound(("C" + number + "_Win.mp3").c_str(), 0.5f);
        }
        break;
    case 16:
        if (character == 6) {
            PlaySound("CS_SlideRun.mp3");
        } else if (character == 7 || character == 8) {
            PlaySound("CS_SlideFloating.mp3");
        } else if (character != 9) {
            PlaySound("CS_SlideNormal.mp3");
        }
        PlaySound("CS_DownReadyNormal.mp3");
        break;
    case 17:
        if (character != 9) {
            PlaySound("CS_Down.mp3");
        }
        break;
    case 18:
        // Six parts from 0.01 to 2.87 s, with Transform2 twice, 0.3 s apart.
        PlaySound("C9_Transform0.mp3", 0.01f);
        PlaySound("C9_Transform1.mp3", 1.07f);
        PlaySound("C9_Transform1-1.mp3", 1.75f);
        PlaySound("C9_Transform2.mp3", 2.25f);
        PlaySound("C9_Transform2.mp3", 2.55f);
        PlaySound("C9_Transform3.mp3", 2.87f);
        break;
    case 20:
        // Characters 9 to 13 use their own skill file; 11 gives "C11_Skill.mp3".
        if (character >= 9 && character <= 13) {
            PlaySound(("C" + number + "_Skill.mp3").c_str());
        } else if (character == 14) {
            PlaySound("C9_CentryFire.mp3");
        }
        break;
    default:
        break;
    }
}

// Among characters 0 to 15, numbers 0, 6, 9, 11 and 12 fall to the default and make no spike
// sound.
void KZMonster::PlaySpikeSound()
{
    switch (character) {
    case 1:
        PlaySound("CF_1SpikeSkill.mp3");
        break;
    case 2:
    case 3:
    case 5:
    case 7:
    case 8:
        // Character 5 gives "CF_5Spike.mp3".
        PlaySound(("CF_" + std::to_string(character) + "Spike.mp3").c_str());
        break;
    case 4:
    case 10:
        PlaySound("CF_4SpikeSkill.mp3");
        break;
    case 13:
        PlaySound("CF_5Skill.mp3");
        break;
    case 14:
        PlaySound("CF_2Spike.mp3");
        PlaySound("CF_4SpikeSkill.mp3");
        break;
    case 15:
        PlaySound("CF_15Spike.mp3", 0.1f);
        break;
    default:
        break;
    }
}

// Unlisted characters get the normal slide sound; 11 and 13 layer a delayed file over an immediate
// one.
void KZMonster::PlaySlideSound()
{
    switch (character) {
    case 3:
    case 5:
        PlaySound("CS_JumpNormal.mp3");
        break;
    case 6:
        PlaySound("CS_SlideRun.mp3");
        break;
    case 7:
    case 8:
        PlaySound("CS_SlideFloating.mp3");
        break;
    case 9:
        PlaySound("C9_Slide.mp3");
        break;
    case 11:
        PlaySound("C11_Slide.mp3", 0.1f);
        PlaySound("CS_WalkFloating.mp3");
        break;
    case 12:
        PlaySound("C12_Slide.mp3", 0.1f);
        break;
    case 13:
        PlaySound("CF_5Spike.mp3", 0.1f);
        PlaySound("CS_SlideNormal.mp3");
        break;
    case 15:
        PlaySound("CF_15Spike.mp3");
        break;
    default:
        PlaySound("CS_SlideNormal.mp3");
        break;
    }
}

// Actions outside 0 to kActionCount are ignored. own is the fighter's default voice, "CV_" plus
// the action's name, used by rows with no file. Character 6 on action 14 matches only the row with
// a 1.8 s delay, so it plays its own file then.
void KZMonster::PlayVoice(int action)
{
    if (action < 0 || action >= kActionCount) {
        return;
    }
    const std::string own = std::string("CV_") + actionNames[action] + ".mp3";
    for (const VoiceRow& row : kVoices) {
        if (row.action != action || !(row.characters & (1u << character))) {
            continue;
        }
        const char* file = row.file ? row.file : own.c_str();
        // A row with no delay plays at once instead of going through an action.
        if (row.delay > 0.0f) {
            PlaySound(file, row.delay);
        } else {
            PlaySound(file);
        }
    }
}
