#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/AUAudioInterruptProtocol.h"
#include "audio/AUAudioTypes.h"

namespace gx {
class GXArray;
}

namespace gxaudio {

class AUSoundSource;

constexpr int kCDSourceLimit = 32;
constexpr int kCDInitialBufferCount = 64;
constexpr int kCDBufferGrowth = 16;

enum { kCDBufferEmpty = 0, kCDBufferLoaded = 1, kCDBufferFailed = 2 };

struct _bufferInfo {
    ALuint alName;
    int state;
    void* data;
    ALenum alFormat;
    int byteSize;
    int sampleRate;
};

struct _sourceInfo {
    bool usable;
    ALuint alName;
    ALuint attachedBuffer;
    // The gain the effect asked for; the source plays it times the effects volume.
    float gain = 1.0f;
};

struct _sourceGroup {
    int nextStart;
    int cursor;
    int size;
    bool silenced;
    bool nonInterruptible;
    // One per source: (source index << 1), bit 0 set while the source is locked.
    std::vector<int> slots;
};

// Plays effects with OpenAL: one device and context, up to 32 sources shared
// out in source groups, and a growable table of buffers addressed by id. Within
// a group sources are handed out in rotation, so a new effect cuts off the
// oldest unless the group is non-interruptible or the source is locked by a
// sound source object. With no device it is not functioning and refuses
// everything. Everything runs on the main thread, except buffer loads, which
// may come from the asynchronous loader and are serialised on the buffer lock;
// the main thread takes that lock too wherever it reads the buffer table.
class AUSoundEngine : public AUAudioInterruptProtocol {
public:
    // The output rate for engines started afterwards; 44100 unless set.
    static void setMixerSampleRate(float fSampleRate);

    AUSoundEngine();
    ~AUSoundEngine() override;
    bool init();

    int sourceGroupTotal() const { return static_cast<int>(_sourceGroups.size()); }
    // Sizes as number objects; anything else counts as 0.
    void defineSourceGroups(gx::GXArray* pSourceGroupDefinitions);
    void defineSourceGroups(const int* pSourceGroupDefinitions, int total);
    void setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible);
    // True silences the group (and stops it); false makes it playable again.
    void setSourceGroupEnabled(int sourceGroupId, bool enabled);
    bool sourceGroupEnabled(int sourceGroupId);
    void stopSourceGroup(int sourceGroupId);

    bool loadBuffer(int soundId, const std::string& filePath);
    // OpenAL copies the samples; the caller keeps its data.
    bool loadBufferFromData(int soundId, const void* soundData, ALenum format, ALsizei size, ALsizei freq);
    bool unloadBuffer(int soundId);
    bool validateBufferId(int soundId);
    float bufferDurationInSeconds(int soundId);
    int bufferSizeInBytes(int soundId);
    int bufferFrequencyInHertz(int soundId);
    int bufferTotal();
    // Starts loading the requests (AUBufferLoadRequest objects) on a thread of
    // its own and returns at once; "kCDN_AsynchLoadComplete" is posted from
    // that thread when the list is done.
    void loadBuffersAsynchronously(gx::GXArray* pLoadRequests);

    // The OpenAL name of the source that plays, or kCDPlayRefused / kCDNoFreeSource.
    unsigned int playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop);
    void stopSound(ALuint sourceId);
    void pauseSound(ALuint sourceId);
    void resumeSound(ALuint sourceId);
    void stopAllSounds();
    void pauseAllSounds();
    void resumeAllSounds();

    // A source of its own for the caller, locked in its group while the object
    // lives; null when none can be taken or the buffer cannot be attached.
    AUSoundSource* soundSourceForSound(int soundId, int sourceGroupId);
    bool _soundSourceAttachToBuffer(AUSoundSource* pSoundSource, int soundId);
    void _soundSourcePreRelease(AUSoundSource* pSoundSource);

    // The effects volume. It scales every source of the engine rather than
    // the listener, whose gain would scale the music in the same context too.
    float masterGain();
    void setMasterGain(float fGain);
    // A source's own gain, as a sound source object sets and reads it.
    void _setSourceGain(int sourceIndex, float fGain);
    float _sourceGain(int sourceIndex) const;
    bool mute() override { return mute_; }
    void setMute(bool bMute) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool bEnabled) override;

    ALCcontext* openALContext() const { return context; }
    int lastErrorCode() const { return lastErrorCode_; }
    bool functioning() const { return functioning_; }
    float asynchLoadProgress() const { return asynchLoadProgress_; }
    virtual void setAsynchLoadProgress(float fProgress);
    bool getGainWorks() const { return getGainWorks_; }
    int sourceTotal() const { return sourceTotal_; }
    // Whether the source of that index plays; false for one never generated.
    bool isSourcePlaying(int sourceIndex);

    // A source index of the group, or kCDNoFreeSource.
    int _getSourceIndexForSourceGroup(int sourceGroupId);
    void _lockSource(int sourceIndex, bool lock);

private:
    bool _initOpenAL();
    void _generateSources();
    void _generateBuffers(int startIndex, int endIndex);
    void _testGetGain();
    bool _redefineSourceGroups(const int* definitions, int total);
    bool _setUpSourceGroups(const int* definitions, int total);
    void _freeSourceGroups();
    // These two run with the buffer lock held.
    bool _resizeBuffers(int increment);
    bool _unloadBuffer(int soundId);
    bool _isBufferLoaded(int soundId) const;
    // Records the OpenAL error, answering whether there was none.
    bool _recordError();
    // Sends a source's own gain, scaled by the effects volume (0 while muted), to OpenAL.
    void _applySourceGain(const _sourceInfo& source);

    std::vector<_bufferInfo> _buffers;
    std::vector<_sourceInfo> _sources;
    std::vector<_sourceGroup> _sourceGroups;
    ALCcontext* context;
    ALCdevice* device;
    float _masterGain;
    std::mutex _mutexBufferLoad;
    bool mute_;
    bool enabled_;
    std::atomic<int> lastErrorCode_;
    bool functioning_;
    std::atomic<float> asynchLoadProgress_;
    bool getGainWorks_;
    int sourceTotal_;
    int bufferTotal_;
    std::mutex _mutexLoaders;
    std::vector<std::thread> _loaders;
};

}  // namespace gxaudio
