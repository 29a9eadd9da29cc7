#pragma once

#include <string>
#include <vector>

// The music, effects and vibration options as the menus last applied them.
// The helpers below do not test them: effects are silenced through the
// facade's effects volume, which the menus set together with the flag. The
// callers that pause and resume sound around an outside screen consult them.
extern bool g_musicOn;
extern bool g_effectOn;
extern bool g_vibrationOn;

// The game's short road to the audio facade, by file name.
class HC {
public:
    static void PlaySound(const char* file);
    static void PlayMusic(const char* file, bool loop);
    static void StopMusic();
    static void PauseMusic();
    static void ResumeMusic();
    // Every effect and tune asked for from here on is appended to the log
    // (tunes as "music:" and the file, a stop as "music:stop"), so that a test can follow what the
    // player would hear; null stops it.
    static void SetSoundLog(std::vector<std::string>* log);
};
