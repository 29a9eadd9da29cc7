/*
 * Plays the generated walker armature by hand and checks the events it reports. The fixture
 * retains one armature for the test and routes both its movement and frame callbacks into an
 * EventRecorder, which turns each event into a string. Tests advance the armature with update in
 * 1/60 s frames and drain the strings with takeEvents, so each comparison sees only what happened
 * since the last drain.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXBone.h"
#include "tests/armature/ArmatureSceneSupport.h"
#include "tests/harness/GXLogCapture.h"

namespace gx::test {
namespace {

using namespace gx::extension;

// Writes down every event an armature reports, in order.
class EventRecorder : public GXObject {
public:
    void onMovement(GXArmature*, MovementEventType type, const char* name)
    {
        // kTypes[type] takes the enum's values as 0, 1 and 2, in this order.
        static const char* const kTypes[] = {"START", "COMPLETE", "LOOP_COMPLETE"};
        events.push_back(std::string(kTypes[type]) + " " + name);
    }
    void onFrame(GXBone* bone, const char* name, int origin, int)
    {
        // The last argument is dropped; origin is printed, so the walk's event reads "frame body
        // step 10".
        events.push_back("frame " + bone->getName() + " " + name + " " + std::to_string(origin));
    }
    std::vector<std::string> events;
};

class ArmatureAnimationTest : public ArmatureSceneTest {
public:
    void SetUp() override
    {
        ArmatureSceneTest::SetUp();
        m_pArmature = GXArmature::create("walker");
        ASSERT_NE(m_pArmature, nullptr);
        // Retained here and released in TearDown, so the armature lives through the whole test.
        m_pArmature->retain();
        // Both callbacks go to the recorder member, which lives as long as the fixture.
        animation()->setMovementEventCallFunc(&m_recorder, movementEvent_selector(EventRecorder::onMovement));
        animation()->setFrameEventCallFunc(&m_recorder, frameEvent_selector(EventRecorder::onFrame));
    }
    void TearDown() override
    {
        m_pArmature->release();
        ArmatureSceneTest::TearDown();
    }

    GXArmatureAnimation* animation() { return m_pArmature->getAnimation(); }
    // Frames of 1/60 s, stepped by hand.
    void step(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            // Update is called on the armature itself, so no director or scene clock is involved.
            m_pArmature->update(1.0f / 60.0f);
        }
    }
    std::vector<std::string> takeEvents()
    {
        std::vector<std::string> events;
        // The swap leaves the recorder empty for the next call.
        events.swap(m_recorder.events);
        return events;
    }

    GXArmature* m_pArmature = nullptr;
    EventRecorder m_recorder;
};

using Events = std::vector<std::string>;

// "walk" loops over 20 frames with the body's "step" event at frame 10;
// "wave" plays 10 frames once.
TEST_F(ArmatureAnimationTest, MovementAndFrameEventsInOrder)
{
    struct Case {
        const char* what;
        std::function<void(ArmatureAnimationTest&)> run;
        Events expected;
    };
    const Case cases[] = {
        {"without blending in, START is reported before play returns",
         [](ArmatureAnimationTest& t) { t.animation()->play("walk", 0); },
         {"START walk"}},
        {"a loop reports each wrap, never COMPLETE",
         [](ArmatureAnimationTest& t) {
             t.animation()->play("walk", 0);
             // 60 frames over a 20-frame loop is three passes: three events at frame 10 and three
             // wraps.
             t.step(60);
         },
         {"START walk", "frame body step 10", "LOOP_COMPLETE walk", "frame body step 10", "LOOP_COMPLETE walk",
          "frame body step 10", "LOOP_COMPLETE walk"}},
        {"a single pass ends with COMPLETE",
         [](ArmatureAnimationTest& t) {
             // The last argument 0 asks for a single pass; 30 frames covers the 10 frames of wave.
             t.animation()->play("wave", 0, -1, 0);
             t.step(30);
         },
         {"START wave", "COMPLETE wave"}},
        {"blending in delays START",
         [](ArmatureAnimationTest& t) {
             // Five frames of blending in: play reports nothing yet, and the drain keeps the
             // comparison to the five steps.
             t.animation()->play("wave", 5, -1, 0);
             t.takeEvents();
             t.step(5);
         },
         {"START wave"}},
        {"a list plays each name once, in order",
         [](ArmatureAnimationTest& t) {
             t.animation()->playWithNames({"wave", "walk"}, 0, false);
             // With loop false each name plays once: 10 frames of wave and 20 of walk fit in 60
             // steps, and walk ends with COMPLETE rather than a wrap.
             t.step(60);
         },
         {"START wave", "COMPLETE wave", "START walk", "frame body step 10", "COMPLETE walk"}},
        {"a jump raises no event",
         [](ArmatureAnimationTest& t) {
             t.animation()->play("walk", 0);
             t.takeEvents();
             // The jump from frame 0 to 15 passes frame 10 without its event.
             t.animation()->gotoAndPlay(15);
         },
         {}},
        {"a frame over a second advances nothing",
         [](ArmatureAnimationTest& t) {
             t.animation()->play("walk", 0);
             t.takeEvents();
             // A single update of 1.5 s is over a second, so nothing moves and nothing is
             // reported.
             t.m_pArmature->update(1.5f);
         },
         {}},
    };
    for (const Case& c : cases) {
        // The cases share one armature, so whatever the previous case left is dropped first.
        takeEvents();
        c.run(*this);
        EXPECT_EQ(takeEvents(), c.expected) << c.what;
    }
}

TEST_F(ArmatureAnimationTest, FrameEventsComeBeforeMovementEventsOfTheSameStep)
{
    // One long step passes the event at frame 10 and ends the single pass.
    animation()->play("walk", 0, -1, 0);
    // Nine steps put the walk at frame 9; the 15-frame step below passes frame 10 and the end at
    // frame 20.
    step(9);
    takeEvents();
    m_pArmature->update(15.0f / 60.0f);
    EXPECT_EQ(takeEvents(), (Events{"frame body step 10", "COMPLETE walk"}));
}

TEST_F(ArmatureAnimationTest, UnknownMovementsAndDisplaysChangeNothing)
{
    animation()->play("walk", 0);
    GXLogCapture log;
    // An unknown name is logged, and walk stays the current movement.
    animation()->play("fly");
    EXPECT_EQ(animation()->getCurrentMovementID(), "walk");
    EXPECT_TRUE(log.contains("no movement 'fly'"));

    GXBone* head = m_pArmature->getBone("head");
    GXNode* shown = head->getDisplayRenderNode();
    // The head has no display 2: the request is logged and the shown node stays.
    head->changeDisplayByIndex(2, true);
    EXPECT_EQ(head->getDisplayRenderNode(), shown);
    EXPECT_TRUE(log.contains("has no display 2"));
}

}  // namespace
}  // namespace gx::test
