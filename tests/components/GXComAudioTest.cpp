/*
 * Tests the audio and attribute components reading entries from JSON text and from binary tree
 * files. Sound goes to a loopback device whose mix is rendered and measured only when a test asks.
 * The fixture turns loopback on before each test and ends the audio engine before turning it off.
 * mixLevel renders frames and advances the director's unpausable targets between them, so the
 * background music is refilled as it would be in a running game. Refused entries must leave the
 * name and file at their defaults.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio/AUAudioEngine.h"
#include "audio/AUAudioManager.h"
#include "audio/AULongAudioSource.h"
#include "audio/AULoopback.h"
#include "engine/GXDirector.h"
#include "engine/base_nodes/GXNode.h"
#include "extensions/studio/components/GXComAttribute.h"
#include "extensions/studio/components/GXComAudio.h"
#include "tests/components/ComponentFixture.h"
#include "tests/components/ComponentTestSupport.h"

namespace gx::test {
namespace {

using extension::GXComAttribute;
using extension::GXComAudio;

// Sound goes to OpenAL's loopback device: nothing is heard, and the mix
// advances only when the test renders it.
class ComAudioTest : public ComponentTest {
protected:
    void SetUp() override
    {
        ComponentTest::SetUp();
        gxaudio::AULoopback::setEnabled(true);
    }
    void TearDown() override
    {
        // The engine is ended while loopback is still enabled, and only then does the base
        // teardown drop the search path and purge the caches.
        gxaudio::AUAudioEngine::end();
        gxaudio::AULoopback::setEnabled(false);
        ComponentTest::TearDown();
    }

    // The level of a tenth of a second of the mix, with the music refilled
    // every frame as the director does.
    static double mixLevel()
    {
        // A first render of 1024 is made and left out of the level.
        gxaudio::AULoopback::render(1024);
        double sum = 0;
        long count = 0;
        for (int frame = 0; frame < 6; ++frame) {
            // Six renders of 735 with a sixtieth of a second between them: 6 x 735 = 4410 per
            // tenth of a second.
            for (float sample : gxaudio::AULoopback::render(735)) {
                sum += sample * sample;
                ++count;
            }
            GXDirector::sharedDirector()->updateUnpausableTargets(1.0f / 60);
        }
        // Root mean square over every sample gathered; if nothing was rendered the level is 0
        // rather than a division by zero.
        return count ? std::sqrt(sum / count) : 0.0;
    }
};

TEST_F(ComAudioTest, BackgroundAudioLoopsAtOnceAndStopsWhenTakenOffItsNode)
{
    // The same checks run on the JSON form and on the binary tree form of the generated audio
    // entry.
    for (const char* form : {"json", "csb"}) {
        SCOPED_TRACE(form);
        auto file = ComponentEntry::fromFile("audio", form);
        ASSERT_TRUE(file->valid());
        GXComAudio* audio = GXComAudio::create();
        ASSERT_TRUE(audio->readFromData(file->data()));
        EXPECT_STREQ(audio->getName(), "theme");
        EXPECT_TRUE(audio->isLoop());
        EXPECT_NE(std::string(audio->getFile()).find("test-sounds/tune.mp3"), std::string::npos);

        gxaudio::AUAudioManager* manager = gxaudio::AUAudioManager::sharedManager();
        // Reading a looping entry starts the background music at once, before the component has
        // any owner.
        ASSERT_TRUE(manager->isBackgroundMusicPlaying());
        // The test takes a loop count below zero to mean looping without end.
        EXPECT_LT(manager->backgroundMusic()->numberOfLoops(), 0);
        EXPECT_GT(mixLevel(), 0.05);

        GXNode* owner = GXNode::create();
        ASSERT_TRUE(owner->addComponent(audio));
        EXPECT_TRUE(manager->isBackgroundMusicPlaying());
        // Taking the component off its node stops the music, so the next mix is near silence.
        ASSERT_TRUE(owner->removeComponent(audio));
        EXPECT_FALSE(manager->isBackgroundMusicPlaying());
        EXPECT_LT(mixLevel(), 1e-6);
    }
}

TEST_F(ComAudioTest, EffectIsPreloadedWithoutPlaying)
{
    // The entry names no component and sets loop 1 for an effect file, yet the test expects no
    // loop, the class name as the name, and no sound from preloading.
    auto entry = ComponentEntry::fromJson(R"({"classname":"GXComAudio","fileData":)"
                                          R"({"path":"test-sounds/tone_mono16.wav","resourceType":0},"loop":1})");
    GXComAudio* audio = GXComAudio::create();
    ASSERT_TRUE(audio->readFromData(entry->data()));
    EXPECT_STREQ(audio->getName(), "GXComAudio");
    EXPECT_FALSE(audio->isLoop());
    EXPECT_LT(mixLevel(), 1e-6);
}

TEST_F(ComAudioTest, RefusedEntriesLeaveTheComponentAsItWas)
{
    // Each case has resourceType 1 or lacks one field readFromData needs. Both the audio and the
    // attribute component must refuse it and keep their class names as names.
    const struct {
        const char* what;
        const char* json;
    } cases[] = {
        {"a sheet frame", R"({"classname":"GXComAudio","name":"x","fileData":{"path":"a.wav","resourceType":1}})"},
        {"no resource type", R"({"classname":"GXComAudio","name":"x","fileData":{"path":"a.wav"}})"},
        {"no path", R"({"classname":"GXComAudio","name":"x","fileData":{"resourceType":0}})"},
        {"no class name", R"({"name":"x","fileData":{"path":"a.wav","resourceType":0}})"},
    };
    for (const auto& c : cases) {
        auto entry = ComponentEntry::fromJson(c.json);
        GXComAudio* audio = GXComAudio::create();
        EXPECT_FALSE(audio->readFromData(entry->data())) << c.what;
        EXPECT_STREQ(audio->getName(), "GXComAudio") << c.what;
        EXPECT_STREQ(audio->getFile(), "") << c.what;

        GXComAttribute* attribute = GXComAttribute::create();
        EXPECT_FALSE(attribute->readFromData(entry->data())) << c.what;
        EXPECT_STREQ(attribute->getName(), "GXComAttribute") << c.what;
    }
    // An entry naming another class is refused, and so is a null data pointer for both components.
    auto other = ComponentEntry::fromJson(R"({"classname":"GXVoice","fileData":{"path":"a.wav","resourceType":0}})");
    EXPECT_FALSE(GXComAudio::create()->readFromData(other->data()));
    EXPECT_FALSE(GXComAudio::create()->readFromData(nullptr));
    EXPECT_FALSE(GXComAttribute::create()->readFromData(nullptr));
}

TEST_F(ComAudioTest, AttributeFileIsKeptParsedAndAnEmptyOrMissingFileRefused)
{
    for (const char* form : {"json", "csb"}) {
        SCOPED_TRACE(form);
        // Both forms of the attribute entry must give a parsed object in which "speed" reads 3.
        auto file = ComponentEntry::fromFile("attribute", form);
        ASSERT_TRUE(file->valid());
        GXComAttribute* attribute = GXComAttribute::create();
        ASSERT_TRUE(attribute->readFromData(file->data()));
        EXPECT_STREQ(attribute->getName(), "stats");
        ASSERT_TRUE(attribute->getDocument().IsObject());
        EXPECT_EQ(attribute->getDocument()["speed"].GetInt(), 3);
    }
    // An empty file, a missing file and a PNG, none of which gives a JSON document, must each be
    // refused.
    for (const char* path : {"components/empty.json", "components/none.json", "images/quadrants_opaque.png"}) {
        auto entry = ComponentEntry::fromJson(std::string(R"({"classname":"GXComAttribute","fileData":{"path":")") +
                                              path + R"(","resourceType":0}})");
        EXPECT_FALSE(GXComAttribute::create()->readFromData(entry->data())) << path;
    }
}

}  // namespace
}  // namespace gx::test
