#pragma once

namespace gxaudio {

// Sound ids that name no source: the play was refused (nothing loaded, engine
// off, group silenced), or no source of the group could be taken.
constexpr unsigned int kCDPlayRefused = 0xFEEDBAB;
constexpr unsigned int kCDNoFreeSource = 0xFEEDFAC;

// Notifications of the sound system, posted on the default centre.
constexpr const char* kCDN_BadAlContext = "kCDN_BadAlContext";
constexpr const char* kCDN_AsynchLoadComplete = "kCDN_AsynchLoadComplete";
constexpr const char* kCDN_AudioManagerInitialised = "kCDN_AudioManagerInitialised";

}  // namespace gxaudio
