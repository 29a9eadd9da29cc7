/*
 * Sends the game's sound requests to the shared audio engine, first appending each effect, tune
 * and music stop to the test log when one is set; pause and resume are never logged.
 */
#include "game/shell/HC.h"

#include "audio/AudioEngine.h"

bool g_musicOn = true;
bool g_effectOn = true;
bool g_vibrationOn = true;

namespace {

// Not owned: whoever passes the vector to SetSoundLog keeps it alive until it sets null.
std::vector<std::string>* s_pSoundLog = nullptr;

}  // namespace

void HC::PlaySound(const char* file)
{
    if (s_pSoundLog) {
        s_pSoundLog->push_back(file);
    }
    gxaudio::AudioEngine::sharedEngine()->playEffect(file);
}

void HC::PlayMusic(const char* file, bool loop)
{
    if (s_pSoundLog) {
        s_pSoundLog->push_back(std::string("music:") + file);
    }
    gxaudio::AudioEngine::sharedEngine()->playBackgroundMusic(file, loop);
}

void HC::StopMusic()
{
    if (s_pSoundLog) {
        s_pSoundLog->push_back("music:stop");
    }
    gxaudio::AudioEngine::sharedEngine()->stopBackgroundMusic(true);
}

void HC::PauseMusic()
{
    gxaudio::AudioEngine::sharedEngine()->pauseBackgroundMusic();
}

void HC::ResumeMusic()
{
    gxaudio::AudioEngine::sharedEngine()->resumeBackgroundMusic();
}

void HC::SetSoundLog(std::vector<std::string>* log)
{
    s_pSoundLog = log;
}
