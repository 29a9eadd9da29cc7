#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/foundation/GXSet.h"
#include "engine/platform/GXTouchBindings.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/text_input_node/GXTextFieldTTF.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDelegateProtocol.h"
#include "tests/harness/GXHeadlessHostTest.h"

namespace gx {
namespace {

// What the screen sees: each call's phase and the touch's place in GL points.
class SeenTouches : public EGLTouchDelegate {
public:
    void touchesBegan(GXSet* pTouches, GXEvent*) override { record("began", pTouches); }
    void touchesMoved(GXSet* pTouches, GXEvent*) override { record("moved", pTouches); }
    void touchesEnded(GXSet* pTouches, GXEvent*) override { record("ended", pTouches); }
    void touchesCancelled(GXSet* pTouches, GXEvent*) override { record("cancelled", pTouches); }

    std::vector<std::string> calls;

private:
    // Adds one string per touch in the set, so a set of two touches gives two entries. Coordinates
    // are rounded to the nearest whole point, so 99.6 is recorded as "100".
    void record(const char* phase, GXSet* pTouches)
    {
        for (GXObject* object : *pTouches) {
            const GXPoint point = static_cast<GXTouch*>(object)->getLocation();
            calls.push_back(std::string(phase) + " " + std::to_string(static_cast<int>(std::lround(point.x))) + "," +
                            std::to_string(static_cast<int>(std::lround(point.y))));
        }
    }
};

// Zero-initialised, so fields left unset, such as modifiers, are zero. The repeat flag stands for
// SDL's key auto-repeat, which the first test uses to check that a held key does not press again.
SDL_Event keyEvent(SDL_Keycode key, bool down, bool repeat = false)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

// Only the type and button are set, so the event names no particular controller.
SDL_Event padButton(SDL_GameControllerButton button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.button = static_cast<Uint8>(button);
    return event;
}

// Moves only the left stick's horizontal axis, whose SDL range is -32768 to 32767. The tests push
// it to 30000 or 20000 and check that -5000 holds nothing.
SDL_Event stickX(Sint16 value)
{
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    event.caxis.value = value;
    return event;
}

class GXKeyTouchesTest : public test::GXHeadlessHostTest {
protected:
    void SetUp() override
    {
        GXHeadlessHostTest::SetUp();
        GXEGLView::sharedOpenGLView()->setTouchDelegate(&m_seen);
        GXTouchBindings* bindings = GXTouchBindings::sharedBindings();
        // Clearing first means points left by an earlier test do not carry into this one.
        bindings->clear();
        // The walk pad's halves are at x 100 and 300, its slide edges just outside them at 40 and
        // 360, and forward and back attack 60 points either side of attack at 800.
        bindings->publish(GXTouchControl::kWalkLeft, GXPoint(100, 60));
        bindings->publish(GXTouchControl::kWalkRight, GXPoint(300, 60));
        bindings->publish(GXTouchControl::kSlideLeft, GXPoint(40, 60));
        bindings->publish(GXTouchControl::kSlideRight, GXPoint(360, 60));
        bindings->publish(GXTouchControl::kSlide, GXPoint(1000, 150));
        bindings->publish(GXTouchControl::kAttack, GXPoint(800, 90));
        bindings->publish(GXTouchControl::kAttackForward, GXPoint(740, 90));
        bindings->publish(GXTouchControl::kAttackBack, GXPoint(860, 90));
        bindings->publish(GXTouchControl::kSpecial, GXPoint(1000, 200));
        bindings->publish(GXTouchControl::kPause, GXPoint(512, 740));
    }
    void TearDown() override
    {
        // Unwinds SetUp's shared state before the base class tears down.
        GXTouchBindings::sharedBindings()->clear();
        GXEGLView::sharedOpenGLView()->setTouchDelegate(nullptr);
        GXHeadlessHostTest::TearDown();
    }
    void send(const SDL_Event& event) { m_pView->handleEvent(event); }
    // The swap leaves m_seen.calls empty, so the next take() returns only new calls.
    std::vector<std::string> take()
    {
        std::vector<std::string> calls;
        calls.swap(m_seen.calls);
        return calls;
    }

    SeenTouches m_seen;
};

using Calls = std::vector<std::string>;

TEST_F(GXKeyTouchesTest, ArrowsHoldOneWalkPadTouchThatFollowsTheLastDirection)
{
    send(keyEvent(SDLK_LEFT, true));
    EXPECT_EQ(take(), Calls({"began 100,60"}));
    // A repeat while the key is held must add nothing.
    send(keyEvent(SDLK_LEFT, true, true));
    EXPECT_EQ(take(), Calls()) << "a repeating key is one finger held still";
    send(keyEvent(SDLK_RIGHT, true));
    EXPECT_EQ(take(), Calls({"moved 300,60"})) << "one finger, so the pad half gets no second point";
    send(keyEvent(SDLK_RIGHT, false));
    // Releasing right while left is still held moves the same finger back to the left half rather
    // than ending it.
    EXPECT_EQ(take(), Calls({"moved 100,60"}));
    send(keyEvent(SDLK_LEFT, false));
    EXPECT_EQ(take(), Calls({"ended 100,60"}));
}

TEST_F(GXKeyTouchesTest, UpAndDownDragTheAttackControlWhileHeldAndLetGoOnRelease)
{
    struct Case {
        SDL_Keycode key;
        const char* target;
    };
    for (const Case& c : {Case{SDLK_UP, "740,90"}, Case{SDLK_DOWN, "860,90"}}) {
        send(keyEvent(c.key, true));
        EXPECT_EQ(take(), Calls({"began 800,90"}));
        // Each step moves the held attack finger to its drag target: 740 for up and 860 for down.
        m_pView->stepKeyTouches();
        m_pView->stepKeyTouches();
        const std::string moved = std::string("moved ") + c.target;
        EXPECT_EQ(take(), Calls({moved, moved})) << "the drag goes on every frame, so it arms once in the air";
        send(keyEvent(c.key, false));
        EXPECT_EQ(take(), Calls({std::string("ended ") + c.target}));
        // Once the key is released, a step has no finger left to move.
        m_pView->stepKeyTouches();
        EXPECT_EQ(take(), Calls());
    }
}

TEST_F(GXKeyTouchesTest, SlideFollowsTheGestureTheScreenAsksFor)
{
    GXTouchBindings* bindings = GXTouchBindings::sharedBindings();
    bindings->setSlideGesture(GXSlideGesture::kTap);
    send(keyEvent(SDLK_s, true));
    EXPECT_EQ(take(), Calls({"began 1000,150", "ended 1000,150"}));
    // The tap already ended when S was pressed. The next take() starts with the pad's "began",
    // which shows that this release adds no call.
    send(keyEvent(SDLK_s, false));

    // With left held, S moves the pad finger to the left edge at 40,60, and releasing S moves it
    // back to 100,60.
    bindings->setSlideGesture(GXSlideGesture::kPadEdge);
    send(keyEvent(SDLK_LEFT, true));
    send(keyEvent(SDLK_s, true));
    send(keyEvent(SDLK_s, false));
    send(keyEvent(SDLK_LEFT, false));
    EXPECT_EQ(take(), Calls({"began 100,60", "moved 40,60", "moved 100,60", "ended 100,60"}));

    // With right held, S lifts the pad finger and presses it again, giving two began/ended pairs
    // at 300,60.
    bindings->setSlideGesture(GXSlideGesture::kDoubleTap);
    send(keyEvent(SDLK_RIGHT, true));
    send(keyEvent(SDLK_s, true));
    send(keyEvent(SDLK_s, false));
    send(keyEvent(SDLK_RIGHT, false));
    EXPECT_EQ(take(), Calls({"began 300,60", "ended 300,60", "began 300,60", "ended 300,60"}));
    // Right was the last direction, so with no pad held the tap goes to 300,60.
    send(keyEvent(SDLK_s, true));
    EXPECT_EQ(take(), Calls({"began 300,60", "ended 300,60", "began 300,60", "ended 300,60"}))
        << "with no pad held, the last direction's pad is tapped twice";
}

TEST_F(GXKeyTouchesTest, TheGamepadPressesWhatTheKeysPress)
{
    struct Case {
        SDL_Event press;
        SDL_Event release;
        Calls calls;
    };
    const Case cases[] = {
        {padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true),
         padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false),
         {"began 100,60", "ended 100,60"}},
        {stickX(30000), stickX(0), {"began 300,60", "ended 300,60"}},
        {padButton(SDL_CONTROLLER_BUTTON_A, true),
         padButton(SDL_CONTROLLER_BUTTON_A, false),
         {"began 800,90", "ended 800,90"}},
        {padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true),
         padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false),
         {"began 800,90", "ended 800,90"}},
        {padButton(SDL_CONTROLLER_BUTTON_Y, true),
         padButton(SDL_CONTROLLER_BUTTON_Y, false),
         {"began 1000,200", "ended 1000,200"}},
        {padButton(SDL_CONTROLLER_BUTTON_START, true),
         padButton(SDL_CONTROLLER_BUTTON_START, false),
         {"began 512,740", "ended 512,740"}},
        {keyEvent(SDLK_z, true), keyEvent(SDLK_z, false), {"began 1000,200", "ended 1000,200"}},
        {keyEvent(SDLK_p, true), keyEvent(SDLK_p, false), {"began 512,740", "ended 512,740"}},
    };
    // Press and release are sent back to back with no stepKeyTouches(), so the down button gives
    // only attack's began and ended at 800,90. The stick at 30000 holds the right half, and
    // releasing it to 0 lets go.
    for (const Case& c : cases) {
        send(c.press);
        send(c.release);
        EXPECT_EQ(take(), c.calls) << "event type " << c.press.type;
    }
    send(stickX(-5000));
    EXPECT_EQ(take(), Calls()) << "a stick near its rest holds nothing";
}

TEST_F(GXKeyTouchesTest, AKeyAndTheStickHoldingOnePadLetGoOnlyWhenBothHave)
{
    // The key and the stick both hold the right half, so there is only one "began". Releasing the
    // key does not end the touch while the stick still holds it.
    send(keyEvent(SDLK_RIGHT, true));
    send(stickX(20000));
    send(keyEvent(SDLK_RIGHT, false));
    EXPECT_EQ(take(), Calls({"began 300,60"}));
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 12345;
    send(removed);
    EXPECT_EQ(take(), Calls({"ended 300,60"})) << "a gamepad pulled out lets go of what it held";
}

TEST_F(GXKeyTouchesTest, NothingIsPressedWhereNothingIsPublishedOrWhileAFieldTakesText)
{
    // With special withdrawn, z has no point to press.
    GXTouchBindings::sharedBindings()->withdraw(GXTouchControl::kSpecial);
    send(keyEvent(SDLK_z, true));
    send(keyEvent(SDLK_z, false));
    EXPECT_EQ(take(), Calls());

    // An empty field at size 20. Attaching it makes the keys go to text input instead of touches.
    GXTextFieldTTF* field = GXTextFieldTTF::create("", "Helvetica", 20);
    ASSERT_TRUE(field->attachToInput());
    send(keyEvent(SDLK_LEFT, true));
    EXPECT_EQ(take(), Calls()) << "keys type into the field";
    field->detachFromInput();
    // The release goes out after detaching, so the press typed into the field is not left held.
    // The next press then begins afresh.
    send(keyEvent(SDLK_LEFT, false));
    send(keyEvent(SDLK_LEFT, true));
    EXPECT_EQ(take(), Calls({"began 100,60"}));
    send(keyEvent(SDLK_LEFT, false));
}

// A window made wider than the picture's shape shows it in the middle with
// bars at the sides: the mouse and the keys' stand-in fingers land where
// the picture shows the controls, and the picture keeps its design size.
TEST_F(GXKeyTouchesTest, InAWiderWindowTouchesLandWhereThePictureShowsTheControls)
{
    GXEGLView* glView = GXEGLView::sharedOpenGLView();
    // Take the design width as W. A 2W-wide window keeps scale 1 and centres the W-wide picture,
    // leaving a bar of W/2 on each side.
    const GXSize design = glView->getDesignResolutionSize();
    glView->fitSurface(design.width * 2, design.height);
    EXPECT_EQ(glView->getDesignResolutionSize().width, design.width);
    EXPECT_FLOAT_EQ(glView->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(glView->getViewPortRect().origin.x, design.width / 2) << "a bar of half the picture on each side";

    send(keyEvent(SDLK_LEFT, true));
    send(keyEvent(SDLK_LEFT, false));
    EXPECT_EQ(take(), Calls({"began 100,60", "ended 100,60"}));
    // The mouse at the pad as seen in the window, a bar's width further
    // right, reaches the pad (within the pixel the director's projection rounds to).
    m_pView->touchesBegan({{1, design.width / 2 + 100, design.height - 60}});
    const Calls mouse = take();
    ASSERT_EQ(mouse.size(), 1u);
    int x = 0;
    int y = 0;
    ASSERT_EQ(std::sscanf(mouse[0].c_str(), "began %d,%d", &x, &y), 2) << mouse[0];
    EXPECT_NEAR(x, 100, 1);
    EXPECT_NEAR(y, 60, 1);
    m_pView->touchesEnded({{1, design.width / 2 + 100, design.height - 60}});
    // Discards the "ended" call so the next part starts with an empty record.
    take();

    // A window taller than wide halves the picture, with bars above and below.
    glView->fitSurface(design.width / 2, design.height * 2);
    EXPECT_FLOAT_EQ(glView->getScaleY(), 0.5f);
    send(keyEvent(SDLK_RIGHT, true));
    send(keyEvent(SDLK_RIGHT, false));
    EXPECT_EQ(take(), Calls({"began 300,60", "ended 300,60"}));
    // Restores the design-sized surface for later tests on the shared view.
    glView->fitSurface(design.width, design.height);
}

}  // namespace
}  // namespace gx
