/*
 * A component that, from its scene entry, preloads a sound effect or preloads and starts
 * background music, with every call going to the one shared audio engine. It keeps the file path
 * and loop flag it last set. A static TInfo hands the object factory its class name and creator.
 */
#include "extensions/studio/components/GXComAudio.h"

#include "audio/AudioEngine.h"
#include "extensions/studio/components/ComponentCreator.h"
#include "extensions/studio/components/ComponentData.h"
#include "extensions/studio/readers/ObjectFactory.h"

namespace gx::extension {
namespace {

// File data at child 4, loop at child 5, no movement.
constexpr ComponentPositions kAudioPositions{4, 5, -1};

const ObjectFactory::TInfo s_audioRegistration("GXComAudio", createComponentObject<GXComAudio>);

gxaudio::AudioEngine* audio()
{
    return gxaudio::AudioEngine::sharedEngine();
}

}  // namespace

GXComAudio::GXComAudio() : m_bLoop(false)
{
    m_strName = "GXComAudio";
}

GXComAudio* GXComAudio::create()
{
    return createComponent<GXComAudio>();
}

bool GXComAudio::init()
{
    return true;
}

void GXComAudio::onAddedToOwner() {}

void GXComAudio::onRemovedFromOwner()
{
    // Both calls take no file, so what they stop is not limited to this component's file.
    stopBackgroundMusic(true);
    stopAllEffects();
}

bool GXComAudio::isEnabled() const
{
    return m_bEnabled;
}

void GXComAudio::setEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
}

bool GXComAudio::readFromData(void* pData)
{
    if (!pData) {
        return false;
    }
    ComponentFields fields;
    if (!readComponentFields(*static_cast<ComponentData*>(pData), kAudioPositions, fields) || fields.path.empty() ||
        fields.resourceType != 0) {
        return false;
    }
    setName(fields.name.c_str());
    if (fields.className == "GXBackgroundAudio") {
        preloadBackgroundMusic(fields.path.c_str());
        // preloadBackgroundMusic resets the loop flag to false, so the entry's loop must be set
        // after it.
        setLoop(fields.loop != 0);
        // Music starts as soon as the entry is read, not when the component is added to a node.
        playBackgroundMusic(fields.path.c_str(), fields.loop != 0);
        return true;
    }
    if (fields.className == "GXComAudio") {
        // An effect is only preloaded, and its loop flag stays false.
        preloadEffect(fields.path.c_str());
        return true;
    }
    return false;
}

void GXComAudio::preloadBackgroundMusic(const char* pszFilePath)
{
    audio()->preloadBackgroundMusic(pszFilePath);
    setFile(pszFilePath);
    setLoop(false);
}

void GXComAudio::playBackgroundMusic(const char* pszFilePath, bool bLoop)
{
    audio()->playBackgroundMusic(pszFilePath, bLoop);
}

void GXComAudio::stopBackgroundMusic(bool bReleaseData)
{
    audio()->stopBackgroundMusic(bReleaseData);
}

void GXComAudio::preloadEffect(const char* pszFilePath)
{
    audio()->preloadEffect(pszFilePath);
    setFile(pszFilePath);
    setLoop(false);
}

void GXComAudio::stopAllEffects()
{
    audio()->stopAllEffects();
}

void GXComAudio::setFile(const char* pszFilePath)
{
    // Null is kept as an empty path, so getFile never returns a null pointer.
    m_strFilePath = pszFilePath ? pszFilePath : "";
}

void GXComAudio::setLoop(bool bLoop)
{
    m_bLoop = bLoop;
}

}  // namespace gx::extension
