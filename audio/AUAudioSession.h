#pragma once

#include <string>

namespace gxaudio {

// Told when something else takes the sound output away and gives it back.
class AUAudioSessionDelegate {
public:
    virtual ~AUAudioSessionDelegate() = default;
    virtual void beginInterruption() = 0;
    virtual void endInterruption() = 0;
};

// The application's audio session. A desktop has no such service: this one
// records the category and the activation it is asked for, and nothing else
// plays, interrupts or refuses unless a test says so through the hooks below.
class AUAudioSession {
public:
    static constexpr const char* kCategoryAmbient = "AVAudioSessionCategoryAmbient";
    static constexpr const char* kCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
    static constexpr const char* kCategoryPlayback = "AVAudioSessionCategoryPlayback";
    static constexpr const char* kCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";

    static AUAudioSession* sharedInstance();

    void setDelegate(AUAudioSessionDelegate* pDelegate) { m_pDelegate = pDelegate; }
    AUAudioSessionDelegate* delegate() const { return m_pDelegate; }
    bool setCategory(const std::string& category);
    const std::string& category() const { return m_category; }
    // False, changing nothing, while activation is refused.
    bool setActive(bool bActive);
    bool isActive() const { return m_bActive; }
    bool otherAudioIsPlaying() const { return m_bOtherAudioPlaying; }
    // Where the sound goes; empty when there is no output.
    const std::string& audioRoute() const { return m_audioRoute; }

    // Test hooks.
    void setOtherAudioPlaying(bool bPlaying) { m_bOtherAudioPlaying = bPlaying; }
    void setActivationRefused(bool bRefused) { m_bActivationRefused = bRefused; }
    int activationAttempts() const { return m_nActivationAttempts; }
    void setAudioRoute(const std::string& route) { m_audioRoute = route; }
    // Raises an interruption: the delegate hears it first, then every music player.
    void beginInterruption();
    void endInterruption();
    // Back to the state of a fresh process.
    void reset();

private:
    AUAudioSessionDelegate* m_pDelegate = nullptr;
    std::string m_category = kCategorySoloAmbient;
    bool m_bActive = false;
    bool m_bOtherAudioPlaying = false;
    bool m_bActivationRefused = false;
    int m_nActivationAttempts = 0;
    std::string m_audioRoute = "Speaker";
};

}  // namespace gxaudio
