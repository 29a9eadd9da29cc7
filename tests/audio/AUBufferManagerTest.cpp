/*
 * Checks two ways buffers reach an AUSoundEngine: AUBufferManager mapping file paths to buffer
 * ids, and the engine's asynchronous loader working through a list of AUBufferLoadRequest objects.
 * The manager test runs on the loopback fixture's engine and traces which ids are given, cached,
 * freed and reused. The asynchronous test builds its own engine subclass that records every
 * progress value under a mutex. It also builds a waiter that blocks on a condition variable until
 * the completion notification arrives from the loader's thread.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/AUAsynchBufferLoader.h"
#include "audio/AUBufferManager.h"
#include "audio/AULoopback.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/platform/GXNotificationCenter.h"
#include "tests/audio/AudioTestSupport.h"

using namespace gxaudio;
using gxaudio::test::testSound;

namespace {

class BufferManagerTest : public gxaudio::test::LoopbackEngineTest {
protected:
    void SetUp() override
    {
        LoopbackEngineTest::SetUp();
        // initWithEngine needs the engine that the fixture's SetUp creates; the manager is
        // released before that engine is torn down.
        manager = new AUBufferManager();
        manager->initWithEngine(engine);
    }
    void TearDown() override
    {
        manager->release();
        LoopbackEngineTest::TearDown();
    }

    AUBufferManager* manager = nullptr;
};

TEST_F(BufferManagerTest, HandsOutIdsAndReusesFailedAndReleasedOnes)
{
    const std::string a = testSound("tone_mono8.wav"), b = testSound("tone_mono16.wav"),
                      c = testSound("tone_stereo16.wav"), d = testSound("tone_stereo.mp3"),
                      broken = testSound("tone_3ch.wav");
    // a takes id 0. The broken three-channel file fails and frees the id it tried, so b takes 1
    // and c takes 2. Asking for b again returns its cached 1. With false, a file not yet loaded is
    // not loaded and gives -1, so no id 3 exists.
    EXPECT_EQ(manager->bufferForFile(a, true), 0);
    EXPECT_EQ(manager->bufferForFile(broken, true), -1);
    EXPECT_EQ(manager->bufferForFile(b, true), 1);
    EXPECT_EQ(manager->bufferForFile(c, true), 2);
    EXPECT_EQ(manager->bufferForFile(b, true), 1);
    EXPECT_EQ(manager->bufferForFile(d, false), -1);
    EXPECT_FALSE(engine->validateBufferId(3));

    // Releasing a frees id 0 and forgets the path, while releasing the broken file, never held,
    // changes nothing. d then takes the freed 0 and reports 22050 Hz, and a reloaded gets the next
    // new id, 3.
    manager->releaseBufferForFile(a);
    EXPECT_FALSE(engine->validateBufferId(0));
    EXPECT_EQ(manager->bufferForFile(a, false), -1);
    manager->releaseBufferForFile(broken);
    EXPECT_EQ(manager->bufferForFile(d, true), 0);
    EXPECT_EQ(engine->bufferFrequencyInHertz(0), 22050);
    EXPECT_EQ(manager->bufferForFile(a, true), 3);
}

// Records every progress value and the thread that set it.
class RecordingEngine : public AUSoundEngine {
public:
    void setAsynchLoadProgress(float fProgress) override
    {
        // The base setter runs first so asynchLoadProgress still reports; the value is then
        // appended under the mutex because the test reads values from its own thread while the
        // load may still run.
        AUSoundEngine::setAsynchLoadProgress(fProgress);
        std::lock_guard<std::mutex> lock(mutex);
        values.push_back(fProgress);
    }

    std::mutex mutex;
    std::vector<float> values;
};

// Waits for the completion notification, which comes from the loader's thread.
class CompletionWaiter {
public:
    CompletionWaiter()
    {
        // Registered in the constructor so no completion is missed between starting the load and
        // waiting; the destructor removes it before the members the lambda touches go away.
        gx::GXNotificationCenter::sharedNotificationCenter()->addObserver(this, kCDN_AsynchLoadComplete,
                                                                          [this](gx::GXObject*) {
                                                                              std::lock_guard<std::mutex> lock(mutex);
                                                                              poster = std::this_thread::get_id();
                                                                              done = true;
                                                                              changed.notify_all();
                                                                          });
    }
    ~CompletionWaiter() { gx::GXNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }

    std::thread::id wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers spurious wakeups and a notification posted before wait is entered.
        changed.wait(lock, [this] { return done; });
        return poster;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    std::thread::id poster;
};

TEST(AsynchBufferLoading, ReportsProgressAndCompletesFromTheLoaderThread)
{
    const struct {
        std::vector<const char*> files;
        std::vector<float> progress;
    } cases[] = {
        {{"tone_mono8.wav", "tone_3ch.wav", "tone_stereo.mp3", "tone_mono16.wav"},
         {0, 0, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
        {{}, {0, 0, 1.0f}},
    };
    for (const auto& c : cases) {
        AULoopback::setEnabled(true);
        auto* engine = new RecordingEngine();
        engine->init();
        gx::GXAutoreleasePoolManager::sharedManager()->pushPool();
        auto* requests = gx::GXArray::create();
        for (size_t i = 0; i < c.files.size(); ++i) {
            // Request i targets buffer id i + 10.
            requests->addObject(AUBufferLoadRequest::create(static_cast<int>(i) + 10, testSound(c.files[i])));
        }
        CompletionWaiter waiter;
        engine->loadBuffersAsynchronously(requests);
        // The pool is popped while the load may still be running.
        gx::GXAutoreleasePoolManager::sharedManager()->popPool();
        // The completion must come from a thread other than the test's.
        EXPECT_NE(waiter.wait(), std::this_thread::get_id());
        {
            // values is read under the same mutex the recording override uses.
            std::lock_guard<std::mutex> lock(engine->mutex);
            EXPECT_EQ(engine->values, c.progress);
        }
        EXPECT_EQ(engine->asynchLoadProgress(), 1.0f);
        for (size_t i = 0; i < c.files.size(); ++i) {
            // The refused file leaves its buffer unloaded; the others play.
            EXPECT_EQ(engine->validateBufferId(static_cast<int>(i) + 10), i != 1) << c.files[i];
        }
        engine->release();
        AULoopback::setEnabled(false);
    }
}

}  // namespace
