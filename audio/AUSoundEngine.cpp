/*
 * Plays effects through OpenAL. init opens a device and context, generates up to kCDSourceLimit
 * sources and the first buffers, and puts every source in one group until defineSourceGroups
 * replaces the groups. Sounds are decoded into numbered buffers, with the table growing as ids
 * need; loads run on the caller's thread or on loader threads that the destructor joins. playSound
 * and soundSourceForSound take a source from a group in rotation, attach the buffer and set pitch,
 * pan and gain; the gain sent is the source's own gain times the master gain, or 0 while muted.
 * With no device or context, functioning_ stays false and loads and plays refuse.
 */
#include "audio/AUSoundEngine.h"

#include <algorithm>
#include <utility>

#include "audio/AUAsynchBufferLoader.h"
#include "audio/AUAudioFile.h"
#include "audio/AULibraryLog.h"
#include "audio/AULoopback.h"
#include "audio/AUSoundSource.h"
#include "audio/AUUtilities.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXBool.h"
#include "engine/foundation/GXDouble.h"
#include "engine/foundation/GXFloat.h"
#include "engine/foundation/GXInteger.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXNotificationCenter.h"

namespace gxaudio {

namespace {

// Shared by every engine, and read by _initOpenAL when a context is created.
float s_mixerSampleRate = 44100.0f;
// Until setMixerSampleRate runs, _initOpenAL keeps the rate at 44100.
bool s_mixerSampleRateSet = false;

bool sourceIsPlaying(ALuint sourceId)
{
    ALint state = 0;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Converts a number object to a size. A float or double is truncated toward zero (2.9 gives 2,
// -0.5 gives 0), a bool gives 1 or 0, and null or any other object gives 0.
int numberValue(gx::GXObject* pObject)
{
    if (auto* pInteger = dynamic_cast<gx::GXInteger*>(pObject)) {
        return pInteger->getValue();
    }
    if (auto* pFloat = dynamic_cast<gx::GXFloat*>(pObject)) {
        return static_cast<int>(pFloat->getValue());
    }
    if (auto* pDouble = dynamic_cast<gx::GXDouble*>(pObject)) {
        return static_cast<int>(pDouble->getValue());
    }
    if (auto* pBool = dynamic_cast<gx::GXBool*>(pObject)) {
        return pBool->getValue() ? 1 : 0;
    }
    return 0;
}

}  // namespace

void AUSoundEngine::setMixerSampleRate(float fSampleRate)
{
    s_mixerSampleRate = fSampleRate;
    s_mixerSampleRateSet = true;
}

AUSoundEngine::AUSoundEngine()
    : context(nullptr),
      device(nullptr),
      _masterGain(1.0f),
      mute_(false),
      enabled_(false),
      lastErrorCode_(0),
      functioning_(false),
      asynchLoadProgress_(0.0f),
      getGainWorks_(false),
      sourceTotal_(0),
      bufferTotal_(0)
{
}

bool AUSoundEngine::init()
{
    // The buffer table is sized and zeroed, so every state reads empty, even before a device is
    // known; buffer queries then work on a non-functioning engine.
    asynchLoadProgress_ = 0.0f;
    bufferTotal_ = kCDInitialBufferCount;
    _buffers.assign(kCDInitialBufferCount, _bufferInfo{});
    bool opened = false;
    {
        AULibraryLog libraryLog;
        opened = _initOpenAL();
    }
    if (!opened) {
        functioning_ = false;
        // Said once a run, however often the engine is made again.
        static bool s_toldNoDevice = false;
        if (!s_toldNoDevice) {
            gx::gxLog("no sound device was found: playing without sound");
            s_toldNoDevice = true;
        }
        // Returns true without a device: the engine still exists, but with functioning_ false
        // every load and play refuses.
        return true;
    }
    // One group holds all generated sources, so sounds can play in group 0 before any call to
    // defineSourceGroups.
    int all = sourceTotal_;
    _setUpSourceGroups(&all, 1);
    functioning_ = true;
    mute_ = false;
    enabled_ = true;
    _testGetGain();
    return true;
}

bool AUSoundEngine::_initOpenAL()
{
    context = nullptr;
    if (!s_mixerSampleRateSet) {
        s_mixerSampleRate = 44100.0f;
    }
    int rate = static_cast<int>(s_mixerSampleRate);
    std::vector<ALCint> attributes;
    if (AULoopback::isEnabled()) {
        device = AULoopback::openDevice();
        attributes = AULoopback::contextAttributes(rate);
    } else {
        device = alcOpenDevice(nullptr);
        // The attribute list ends with a 0 entry.
        attributes = {ALC_FREQUENCY, rate, 0};
    }
    if (!device) {
        return false;
    }
    // A device without a context can play nothing: the engine then counts as
    // having no device at all.
    context = alcCreateContext(device, attributes.data());
    if (!context) {
        alcCloseDevice(device);
        device = nullptr;
        return false;
    }
    alcMakeContextCurrent(context);
    // Buffer names can only be generated once a context is current, so they are made here. With 64
    // buffers that is indices 0 to 63.
    _generateBuffers(0, bufferTotal_ - 1);
    _generateSources();
    // Clears any error left by generation, so the next _recordError reads only its own call.
    alGetError();
    return true;
}

void AUSoundEngine::_generateSources()
{
    // Slots past the first failure stay in the table, marked unusable. _sources always has
    // kCDSourceLimit entries, and sourceTotal_ counts the working ones from index 0.
    _sources.assign(kCDSourceLimit, _sourceInfo{});
    sourceTotal_ = 0;
    alGetError();
    while (sourceTotal_ < kCDSourceLimit) {
        _sourceInfo& source = _sources[sourceTotal_];
        alGenSources(1, &source.alName);
        // The first failing generation ends the loop, so a device that allows only 16 sources
        // gives a sourceTotal_ of 16.
        if (alGetError() != AL_NO_ERROR) {
            break;
        }
        alSourcei(source.alName, AL_BUFFER, 0);
        if (alGetError() != AL_NO_ERROR) {
            break;
        }
        source.usable = true;
        ++sourceTotal_;
    }
    for (int i = sourceTotal_; i < kCDSourceLimit; ++i) {
        _sources[i].usable = false;
    }
}

void AUSoundEngine::_generateBuffers(int startIndex, int endIndex)
{
    if (_buffers.empty()) {
        return;
    }
    alGetError();
    for (int i = startIndex; i <= endIndex; ++i) {
        alGenBuffers(1, &_buffers[i].alName);
        _buffers[i].data = nullptr;
        // A buffer whose name failed is never reported as loaded. loadBufferFromData unloads and
        // regenerates it before storing data.
        _buffers[i].state = alGetError() == AL_NO_ERROR ? kCDBufferEmpty : kCDBufferFailed;
    }
}

void AUSoundEngine::_testGetGain()
{
    if (sourceTotal_ == 0) {
        return;
    }
    ALuint source = _sources[0].alName;
    // Setting 0 first means that reading 0.7 back shows the driver returns what was set.
    // getGainWorks reports this exact float comparison.
    alSourcef(source, AL_GAIN, 0.0f);
    alSourcef(source, AL_GAIN, 0.7f);
    float gain = 0.0f;
    alGetSourcef(source, AL_GAIN, &gain);
    getGainWorks_ = gain == 0.7f;
}

AUSoundEngine::~AUSoundEngine()
{
    {
        // Loader threads use the engine, so each is joined before anything is torn down; the lock
        // keeps a new loader from being added meanwhile.
        std::lock_guard<std::mutex> lock(_mutexLoaders);
        for (std::thread& loader : _loaders) {
            loader.join();
        }
    }
    // Without a context no source or buffer was generated, so there is nothing to delete.
    if (!context) {
        return;
    }
    // The context may have been released (an interruption); it is made
    // current for the clean-up and whichever was current before comes back.
    ALCcontext* pPrevious = alcGetCurrentContext();
    alcMakeContextCurrent(context);
    stopAllSounds();
    _freeSourceGroups();
    // Each source is detached before deletion, and buffers are deleted only after all sources,
    // because OpenAL refuses to delete a buffer still attached.
    for (int i = 0; i < sourceTotal_; ++i) {
        alSourcei(_sources[i].alName, AL_BUFFER, 0);
        alDeleteSources(1, &_sources[i].alName);
        _recordError();
    }
    for (_bufferInfo& buffer : _buffers) {
        if (buffer.alName != 0) {
            alDeleteBuffers(1, &buffer.alName);
        }
    }
    // If this context was the current one, none is made current, so no destroyed context is left
    // current.
    alcMakeContextCurrent(pPrevious == context ? nullptr : pPrevious);
    AULibraryLog libraryLog;
    alcDestroyContext(context);
    alcCloseDevice(device);
}

bool AUSoundEngine::_recordError()
{
    ALenum error = alGetError();
    lastErrorCode_ = error;
    return error == AL_NO_ERROR;
}

// Source groups.

bool AUSoundEngine::_setUpSourceGroups(const int* definitions, int total)
{
    // Example: with 32 sources, sizes {20, 20} give group 0 sources 0 to 19 and group 1 sources 20
    // to 31, that is 12 rather than 20. A negative total gives no groups, and negative sizes give
    // empty groups.
    _sourceGroups.assign(std::max(total, 0), _sourceGroup{});
    int start = 0;
    for (int i = 0; i < sourceGroupTotal(); ++i) {
        _sourceGroup& group = _sourceGroups[i];
        // Sizes beyond the sources there are would hand out sources that do
        // not exist: each group gets at most what is left.
        group.size = std::clamp(definitions[i], 0, sourceTotal_ - start);
        for (int j = 0; j < group.size; ++j) {
            // Each slot starts unlocked: source index 5 is stored as 10.
            group.slots.push_back((start + j) << 1);
        }
        start += group.size;
    }
    return true;
}

bool AUSoundEngine::_redefineSourceGroups(const int* definitions, int total)
{
    // Playing sounds are stopped before the groups are rebuilt. Locks held by sound source objects
    // are lost with the old slots.
    if (!_sourceGroups.empty()) {
        stopAllSounds();
        _freeSourceGroups();
    }
    return _setUpSourceGroups(definitions, total);
}

void AUSoundEngine::_freeSourceGroups()
{
    _sourceGroups.clear();
}

void AUSoundEngine::defineSourceGroups(const int* pSourceGroupDefinitions, int total)
{
    _redefineSourceGroups(pSourceGroupDefinitions, total);
}

void AUSoundEngine::defineSourceGroups(gx::GXArray* pSourceGroupDefinitions)
{
    std::vector<int> sizes;
    // A null array gives no groups.
    for (unsigned int i = 0; pSourceGroupDefinitions && i < pSourceGroupDefinitions->count(); ++i) {
        sizes.push_back(numberValue(pSourceGroupDefinitions->objectAtIndex(i)));
    }
    _redefineSourceGroups(sizes.data(), static_cast<int>(sizes.size()));
}

void AUSoundEngine::setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible)
{
    if (sourceGroupId >= 0 && sourceGroupId < sourceGroupTotal()) {
        _sourceGroups[sourceGroupId].nonInterruptible = isNonInterruptible;
    }
}

void AUSoundEngine::setSourceGroupEnabled(int sourceGroupId, bool enabled)
{
    if (sourceGroupId >= 0 && sourceGroupId < sourceGroupTotal()) {
        _sourceGroups[sourceGroupId].silenced = enabled;
        if (enabled) {
            stopSourceGroup(sourceGroupId);
        }
    }
}

bool AUSoundEngine::sourceGroupEnabled(int sourceGroupId)
{
    return sourceGroupId >= 0 && sourceGroupId < sourceGroupTotal() && _sourceGroups[sourceGroupId].silenced;
}

void AUSoundEngine::stopSourceGroup(int sourceGroupId)
{
    if (!functioning_ || sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal()) {
        return;
    }
    for (int slot : _sourceGroups[sourceGroupId].slots) {
        // Bit 0 is the lock flag, so the shift gives the source index; locked sources are stopped
        // too.
        alSourceStop(_sources[slot >> 1].alName);
    }
    alGetError();
}

int AUSoundEngine::_getSourceIndexForSourceGroup(int sourceGroupId)
{
    if (sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal() || _sourceGroups[sourceGroupId].size == 0) {
        return kCDNoFreeSource;
    }
    _sourceGroup& group = _sourceGroups[sourceGroupId];
    int found = static_cast<int>(kCDNoFreeSource);
    // The search starts where the last one ended, so sources are handed out in rotation. Example:
    // size 3, nextStart 2, slot 2 unlocked: that source is taken, and nextStart becomes 3, then
    // wraps to 0. If every slot is locked, or playing in a non-interruptible group, the cursor
    // comes round to nextStart and kCDNoFreeSource is returned.
    group.cursor = group.nextStart;
    while (true) {
        int slot = group.slots[group.cursor];
        if ((slot & 1) == 0) {
            int candidate = slot >> 1;
            // In an interruptible group a playing source is taken anyway, which cuts off its
            // sound.
            if (!group.nonInterruptible || !sourceIsPlaying(_sources[candidate].alName)) {
                found = candidate;
                group.nextStart = group.cursor + 1;
                break;
            }
        }
        group.cursor = (group.cursor + 1) % group.size;
        if (group.cursor == group.nextStart) {
            break;
        }
    }
    if (group.nextStart == group.size) {
        group.nextStart = 0;
    }
    return found;
}

void AUSoundEngine::_lockSource(int sourceIndex, bool lock)
{
    for (_sourceGroup& group : _sourceGroups) {
        for (int& slot : group.slots) {
            if ((slot >> 1) == sourceIndex) {
                // Only the first slot holding the index is changed. Groups are built from disjoint
                // ranges, so there is at most one.
                slot = lock ? (slot | 1) : (slot & ~1);
                return;
            }
        }
    }
}

// Buffers.

int AUSoundEngine::bufferTotal()
{
    // The lock is taken because a loader thread may grow the table.
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return bufferTotal_;
}

bool AUSoundEngine::loadBuffer(int soundId, const std::string& filePath)
{
    // Without a device no buffer can take the sound: decoding it would be
    // thrown away, and done again at every play, since nothing is kept.
    if (filePath.empty() || !functioning_) {
        return false;
    }
    AUAudioFileData decoded;
    // A failed decode passes null data, which marks the id failed below.
    bool bDecoded = AULoadAudioFileData(AUUtilities::fullPathFromRelativePath(filePath), decoded);
    return loadBufferFromData(soundId, bDecoded ? decoded.data.data() : nullptr, decoded.format,
                              static_cast<ALsizei>(decoded.data.size()), decoded.sampleRate);
}

bool AUSoundEngine::loadBufferFromData(int soundId, const void* soundData, ALenum format, ALsizei size, ALsizei freq)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    if (!functioning_ || soundId < 0) {
        return false;
    }
    if (soundId >= bufferTotal_) {
        // The table grows in whole steps of kCDBufferGrowth past the id. With 64 buffers, id 70
        // adds 16 (giving 80) and id 80 adds 32 (giving 96).
        int increment = ((soundId - bufferTotal_) / kCDBufferGrowth + 1) * kCDBufferGrowth;
        if (!_resizeBuffers(increment)) {
            return false;
        }
    }
    _bufferInfo& buffer = _buffers[soundId];
    if (!soundData) {
        buffer.state = kCDBufferFailed;
        return false;
    }
    // An id that is already loaded, or left failed, is unloaded first, which gives it a fresh
    // OpenAL name.
    if (buffer.state != kCDBufferEmpty && !_unloadBuffer(soundId)) {
        return false;
    }
    alBufferData(buffer.alName, format, soundData, size, freq);
    if (!_recordError()) {
        buffer.state = kCDBufferFailed;
        return false;
    }
    buffer.alFormat = format;
    buffer.byteSize = size;
    buffer.sampleRate = freq;
    buffer.state = kCDBufferLoaded;
    return true;
}

bool AUSoundEngine::_resizeBuffers(int increment)
{
    int first = bufferTotal_;
    // New entries are zeroed and then given names. The caller already holds the buffer lock.
    _buffers.resize(static_cast<size_t>(bufferTotal_ + increment), _bufferInfo{});
    bufferTotal_ += increment;
    _generateBuffers(first, bufferTotal_ - 1);
    return true;
}

bool AUSoundEngine::unloadBuffer(int soundId)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return _unloadBuffer(soundId);
}

bool AUSoundEngine::_unloadBuffer(int soundId)
{
    if (!functioning_ || soundId < 0 || soundId >= bufferTotal_) {
        return false;
    }
    _bufferInfo& buffer = _buffers[soundId];
    // The buffer is detached from every source using it, since OpenAL will not delete a buffer a
    // source still holds. attachedBuffer is cleared only when both the stop and the detach
    // succeeded.
    for (int i = 0; i < sourceTotal_; ++i) {
        _sourceInfo& source = _sources[i];
        if (buffer.alName != 0 && source.attachedBuffer == buffer.alName) {
            alSourceStop(source.alName);
            bool bStopped = _recordError();
            alSourcei(source.alName, AL_BUFFER, 0);
            if (_recordError() && bStopped) {
                source.attachedBuffer = 0;
            }
        }
    }
    alDeleteBuffers(1, &buffer.alName);
    if (!_recordError()) {
        buffer.state = kCDBufferFailed;
        return false;
    }
    // A fresh name keeps the id usable for the next load. Either failure leaves the id marked
    // failed.
    alGenBuffers(1, &buffer.alName);
    if (!_recordError()) {
        buffer.state = kCDBufferFailed;
        return false;
    }
    buffer.state = kCDBufferEmpty;
    return true;
}

bool AUSoundEngine::_isBufferLoaded(int soundId) const
{
    return soundId >= 0 && soundId < bufferTotal_ && _buffers[soundId].state == kCDBufferLoaded;
}

bool AUSoundEngine::validateBufferId(int soundId)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return _isBufferLoaded(soundId);
}

float AUSoundEngine::bufferDurationInSeconds(int soundId)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    if (!_isBufferLoaded(soundId)) {
        return -1.0f;
    }
    const _bufferInfo& buffer = _buffers[soundId];
    float factor = 0.0f;
    switch (buffer.alFormat) {
    case AL_FORMAT_MONO8:
        factor = 1.0f;
        break;
    case AL_FORMAT_MONO16:
    case AL_FORMAT_STEREO8:
        factor = 0.5f;
        break;
    case AL_FORMAT_STEREO16:
        factor = 0.25f;
        break;
    }
    // Example: a STEREO16 buffer of 176400 bytes at 44100 Hz gives 176400 / 44100 * 0.25 = 1
    // second. An unrecognised format gives 0.
    return static_cast<float>(buffer.byteSize) / static_cast<float>(buffer.sampleRate) * factor;
}

int AUSoundEngine::bufferSizeInBytes(int soundId)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return _isBufferLoaded(soundId) ? _buffers[soundId].byteSize : -1;
}

int AUSoundEngine::bufferFrequencyInHertz(int soundId)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return _isBufferLoaded(soundId) ? _buffers[soundId].sampleRate : -1;
}

void AUSoundEngine::setAsynchLoadProgress(float fProgress)
{
    asynchLoadProgress_ = fProgress;
}

void AUSoundEngine::loadBuffersAsynchronously(gx::GXArray* pLoadRequests)
{
    // The requests are copied here, their paths resolved on this thread, so
    // that the loader shares no object with the main thread but the engine.
    std::vector<AUAsynchBufferLoader::Request> requests;
    for (unsigned int i = 0; pLoadRequests && i < pLoadRequests->count(); ++i) {
        if (auto* pRequest = dynamic_cast<AUBufferLoadRequest*>(pLoadRequests->objectAtIndex(i))) {
            requests.push_back({pRequest->soundId(), AUUtilities::fullPathFromRelativePath(pRequest->filePath())});
        }
    }
    // Progress is reset for the new list. The thread stays in _loaders until the destructor joins
    // it.
    std::lock_guard<std::mutex> lock(_mutexLoaders);
    setAsynchLoadProgress(0.0f);
    _loaders.emplace_back([loader = AUAsynchBufferLoader(std::move(requests), this)]() mutable { loader.main(); });
}

// Playback.

unsigned int AUSoundEngine::playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop)
{
    // The lock is held for the whole call, so a loader cannot resize or unload the buffer table
    // while a name from it is attached.
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    if (!enabled_ || !functioning_ || !_isBufferLoaded(soundId) || sourceGroupId < 0 ||
        sourceGroupId >= sourceGroupTotal() || _sourceGroups[sourceGroupId].silenced) {
        return kCDPlayRefused;
    }
    int sourceIndex = _getSourceIndexForSourceGroup(sourceGroupId);
    if (sourceIndex == static_cast<int>(kCDNoFreeSource)) {
        return kCDNoFreeSource;
    }
    _sourceInfo& source = _sources[sourceIndex];
    ALuint bufferName = _buffers[soundId].alName;
    alGetError();
    // OpenAL does not let a playing source change its buffer, so the source is stopped first.
    if (sourceIsPlaying(source.alName)) {
        alSourceStop(source.alName);
    }
    alSourcei(source.alName, AL_BUFFER, static_cast<ALint>(bufferName));
    alSourcef(source.alName, AL_PITCH, pitch);
    alSourcei(source.alName, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    source.gain = gain;
    _applySourceGain(source);
    // Pan is the x coordinate of the source's position.
    alSource3f(source.alName, AL_POSITION, pan, 0.0f, 0.0f);
    alGetError();
    alSourcePlay(source.alName);
    if (!_recordError()) {
        // A failed play with no current context posts kCDN_BadAlContext, and the call reports no
        // free source.
        if (!alcGetCurrentContext()) {
            gx::GXNotificationCenter::sharedNotificationCenter()->postNotification(kCDN_BadAlContext);
        }
        return kCDNoFreeSource;
    }
    source.attachedBuffer = bufferName;
    // This OpenAL name is the handle that stopSound, pauseSound and resumeSound take.
    return source.alName;
}

void AUSoundEngine::stopSound(ALuint sourceId)
{
    if (functioning_) {
        alSourceStop(sourceId);
        alGetError();
    }
}

void AUSoundEngine::pauseSound(ALuint sourceId)
{
    if (functioning_) {
        alSourcePause(sourceId);
        alGetError();
    }
}

void AUSoundEngine::resumeSound(ALuint sourceId)
{
    if (!functioning_) {
        return;
    }
    ALint state = 0;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
    // Only paused sources restart, so resumeAllSounds does not replay sounds that were stopped or
    // had finished.
    if (state == AL_PAUSED) {
        alSourcePlay(sourceId);
    }
    alGetError();
}

bool AUSoundEngine::isSourcePlaying(int sourceIndex)
{
    return sourceIndex >= 0 && sourceIndex < sourceTotal_ && sourceIsPlaying(_sources[sourceIndex].alName);
}

void AUSoundEngine::stopAllSounds()
{
    for (int i = 0; i < sourceTotal_; ++i) {
        alSourceStop(_sources[i].alName);
    }
    alGetError();
}

void AUSoundEngine::pauseAllSounds()
{
    for (int i = 0; i < sourceTotal_; ++i) {
        pauseSound(_sources[i].alName);
    }
}

void AUSoundEngine::resumeAllSounds()
{
    for (int i = 0; i < sourceTotal_; ++i) {
        resumeSound(_sources[i].alName);
    }
}

// Sound sources.

AUSoundSource* AUSoundEngine::soundSourceForSound(int soundId, int sourceGroupId)
{
    if (!functioning_) {
        return nullptr;
    }
    int sourceIndex = _getSourceIndexForSourceGroup(sourceGroupId);
    if (sourceIndex == static_cast<int>(kCDNoFreeSource)) {
        return nullptr;
    }
    auto* pSource = new AUSoundSource();
    pSource->init(_sources[sourceIndex].alName, sourceIndex, this);
    // The source is locked before its buffer is attached, so the rotation skips it until the
    // object is released.
    _lockSource(sourceIndex, true);
    if (!_soundSourceAttachToBuffer(pSource, soundId)) {
        pSource->release();
        return nullptr;
    }
    // Defaults are set through the new object, so a source reused from an earlier sound does not
    // keep that sound's pitch, pan, gain or looping.
    pSource->setPitch(1.0f);
    pSource->setPan(0.0f);
    pSource->setGain(1.0f);
    pSource->setLooping(false);
    pSource->autorelease();
    return pSource;
}

bool AUSoundEngine::_soundSourceAttachToBuffer(AUSoundSource* pSoundSource, int soundId)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    // Any id within the table is accepted, whether or not its buffer is loaded.
    if (soundId < 0 || soundId >= bufferTotal_) {
        return false;
    }
    ALuint sourceName = pSoundSource->_sourceId;
    if (sourceIsPlaying(sourceName)) {
        alSourceStop(sourceName);
    }
    alGetError();
    ALuint bufferName = _buffers[soundId].alName;
    alSourcei(sourceName, AL_BUFFER, static_cast<ALint>(bufferName));
    if (!_recordError()) {
        return false;
    }
    _sources[pSoundSource->_sourceIndex].attachedBuffer = bufferName;
    pSoundSource->_soundId = soundId;
    return true;
}

void AUSoundEngine::_soundSourcePreRelease(AUSoundSource* pSoundSource)
{
    // Unlocks the slot, so the rotation may hand the source out again.
    _lockSource(static_cast<int>(pSoundSource->_sourceIndex), false);
}

// Gain and switches.

float AUSoundEngine::masterGain()
{
    return _masterGain;
}

void AUSoundEngine::setMasterGain(float fGain)
{
    _masterGain = fGain;
    // Each source keeps its stored gain and only the product sent to OpenAL changes: a source gain
    // of 0.5 with a master gain of 0.8 plays at 0.4.
    for (int i = 0; i < sourceTotal_; ++i) {
        _applySourceGain(_sources[i]);
    }
}

void AUSoundEngine::_applySourceGain(const _sourceInfo& source)
{
    alSourcef(source.alName, AL_GAIN, mute_ ? 0.0f : source.gain * _masterGain);
}

void AUSoundEngine::_setSourceGain(int sourceIndex, float fGain)
{
    if (sourceIndex >= 0 && sourceIndex < sourceTotal_) {
        _sources[sourceIndex].gain = fGain;
        _applySourceGain(_sources[sourceIndex]);
    }
}

float AUSoundEngine::_sourceGain(int sourceIndex) const
{
    return sourceIndex >= 0 && sourceIndex < sourceTotal_ ? _sources[sourceIndex].gain : 0.0f;
}

void AUSoundEngine::setMute(bool bMute)
{
    if (bMute == mute_) {
        return;
    }
    mute_ = bMute;
    // Re-sends every source's gain, 0 while muted, with the master gain unchanged.
    setMasterGain(_masterGain);
}

void AUSoundEngine::setEnabled(bool bEnabled)
{
    if (bEnabled == enabled_) {
        return;
    }
    enabled_ = bEnabled;
    if (!bEnabled) {
        // Disabling stops everything at once. Enabling again restarts nothing, and playSound
        // refuses while the engine is disabled.
        stopAllSounds();
    }
}

}  // namespace gxaudio
