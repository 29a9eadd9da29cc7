#include "game/shell/HC.h"

#include "audio/AudioEngine.h"

bool g_musicOn = true;
bool g_effectOn = true;
bool g_vibrationOn = true;

void HC::PlaySound(const char* file)
{
    gxaudio::AudioEngine::sharedEngine()->playEffect(file);
}

void HC::PlayMusic(const char* file, bool loop)
{
    gxaudio::AudioEngine::sharedEngine()->playBackgroundMusic(file, loop);
}

void HC::StopMusic()
{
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
