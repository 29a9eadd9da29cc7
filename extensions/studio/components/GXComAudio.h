#pragma once

#include <string>

#include "engine/support/component/GXComponent.h"

namespace gx::extension {

// Preloads a sound effect, or preloads and starts background music, through
// the audio facade; taken off its node, it stops all sound.
class GXComAudio : public GXComponent {
public:
    GXComAudio();

    static GXComAudio* create();

    bool init() override;
    void onAddedToOwner() override;
    void onRemovedFromOwner() override;
    bool isEnabled() const override;
    void setEnabled(bool bEnabled) override;
    // data is a ComponentData; false for a missing file, a resource type
    // other than a plain file, or a class name other than "GXBackgroundAudio"
    // and "GXComAudio".
    bool readFromData(void* pData) override;

    void preloadBackgroundMusic(const char* pszFilePath);
    void playBackgroundMusic(const char* pszFilePath, bool bLoop);
    void stopBackgroundMusic(bool bReleaseData);
    void preloadEffect(const char* pszFilePath);
    void stopAllEffects();

    void setFile(const char* pszFilePath);
    const char* getFile() const { return m_strFilePath.c_str(); }
    void setLoop(bool bLoop);
    bool isLoop() const { return m_bLoop; }

private:
    std::string m_strFilePath;
    bool m_bLoop;
};

}  // namespace gx::extension
