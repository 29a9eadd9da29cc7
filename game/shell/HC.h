#pragma once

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
};
