/*
 * Checks the keyboard side of the headless EAGLView. It covers SDL text, editing and key events
 * reaching the attached GXTextFieldTTF, and keyboard show and hide notices reaching GXIMEDelegate
 * watchers in design coordinates. It also covers presses made while a field or an edit box subview
 * has the keys, and the keyboard closing when its field is destroyed. Small helper types record
 * the notices and touches, let a field veto detaching, and stand in for an edit box's own field
 * over the view.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/text_input_node/GXTextFieldTTF.h"
#include "engine/text_input_node/GXTextInputDispatcher.h"
#include "tests/harness/GXHeadlessHostTest.h"

namespace gx {
namespace {

// Copies at most one byte less than the event's fixed text buffer into the union member that
// matches the type. The event starts zeroed, so the last byte stays a terminator and longer text
// is cut instead of overrunning.
SDL_Event textEvent(Uint32 type, const char* text)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_TEXTINPUT) {
        std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    } else {
        std::strncpy(event.edit.text, text, sizeof(event.edit.text) - 1);
    }
    return event;
}

// Only the key code is set; every other field stays zero.
SDL_Event keyEvent(SDL_Keycode key)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    return event;
}

// Remembers the keyboard's frames as the input delegates hear them.
class KeyboardWatcher : public GXIMEDelegate {
public:
    void keyboardWillShow(GXKeyboardInfo& info) override { record("willShow", info); }
    void keyboardDidShow(GXKeyboardInfo& info) override { record("didShow", info); }
    void keyboardWillHide(GXKeyboardInfo& info) override { record("willHide", info); }
    void keyboardDidHide(GXKeyboardInfo& info) override { record("didHide", info); }

    std::vector<std::string> notices;
    GXRect lastEnd;

private:
    // Keeps every notice name in order, but only the last end frame.
    void record(const char* name, const GXKeyboardInfo& info)
    {
        notices.push_back(name);
        lastEnd = info.end;
    }
};

using EAGLViewKeyboardTest = test::GXHeadlessHostTest;

TEST_F(EAGLViewKeyboardTest, TypedTextReachesTheAttachedFieldOnceAndCompositionsWhenCommitted)
{
    GXTextFieldTTF* field = GXTextFieldTTF::create("", "Helvetica", 20);
    // With no field attached, handleEvent refuses text.
    EXPECT_FALSE(m_pView->handleEvent(textEvent(SDL_TEXTINPUT, "x"))) << "no field, no text";
    ASSERT_TRUE(field->attachToInput());
    EXPECT_FALSE(m_pView->isUseUITextField()) << "the view is the keyboard's first responder";

    EXPECT_TRUE(m_pView->handleEvent(textEvent(SDL_TEXTINPUT, "Ann")));
    EXPECT_STREQ(field->getString(), "Ann");
    // Each editing event replaces the marked text instead of adding to it. The field is unchanged
    // until the final composition arrives as SDL_TEXTINPUT.
    for (const char* step : {"\xE3\x85\x8E", "\xED\x95\x98", "\xED\x95\x9C"}) {
        m_pView->handleEvent(textEvent(SDL_TEXTEDITING, step));
    }
    EXPECT_STREQ(field->getString(), "Ann") << "a composition waits";
    ASSERT_TRUE(m_pView->markedText().has_value());
    EXPECT_EQ(*m_pView->markedText(), "\xED\x95\x9C");
    m_pView->handleEvent(textEvent(SDL_TEXTINPUT, "\xED\x95\x9C"));
    EXPECT_STREQ(field->getString(), "Ann\xED\x95\x9C");
    EXPECT_FALSE(m_pView->markedText().has_value());

    m_pView->setMarkedText("!");
    m_pView->unmarkText();
    EXPECT_STREQ(field->getString(), "Ann\xED\x95\x9C!") << "unmarking commits the marked text";

    // The composed three bytes go with a single backspace, just as the "!" does.
    m_pView->handleEvent(keyEvent(SDLK_BACKSPACE));
    m_pView->handleEvent(keyEvent(SDLK_BACKSPACE));
    EXPECT_STREQ(field->getString(), "Ann");
    m_pView->handleEvent(keyEvent(SDLK_RETURN));
    // Return detaches the field and gives the keyboard back, so later text reaches nothing.
    EXPECT_FALSE(GXTextInputDispatcher::sharedDispatcher()->isAttached(field)) << "Return ends the entry";
    EXPECT_TRUE(m_pView->isUseUITextField());
    EXPECT_FALSE(m_pView->handleEvent(textEvent(SDL_TEXTINPUT, "x")));
    EXPECT_STREQ(field->getString(), "Ann");
}

TEST_F(EAGLViewKeyboardTest, KeyboardFramesReachTheDelegatesInDesignCoordinates)
{
    KeyboardWatcher watcher;
    GXTextFieldTTF* field = GXTextFieldTTF::create("", "Helvetica", 20);
    ASSERT_TRUE(field->attachToInput());
    EXPECT_EQ(watcher.notices, (std::vector<std::string>{"willShow", "didShow"}));
    // The desktop keyboard's end frame is 1024 wide and 0 high.
    EXPECT_TRUE(watcher.lastEnd.equals(GXRect(0, 0, 1024, 0))) << "a desktop keyboard covers nothing";
    EXPECT_TRUE(m_pView->isKeyboardShown());
    ASSERT_TRUE(field->detachFromInput());
    EXPECT_EQ(watcher.notices, (std::vector<std::string>{"willShow", "didShow", "willHide", "didHide"}));
    EXPECT_FALSE(m_pView->isKeyboardShown());

    GXKeyboardNotification phone;
    phone.name = GXKeyboardNotificationName::kWillShow;
    // In a 768-high view with a top-left origin, 768 - 378 - 390 = 0, so the flipped frame starts
    // at y 0.
    phone.begin = phone.end = GXRect(0, 378, 1024, 390);
    m_pView->onUIKeyboardNotification(phone);
    EXPECT_TRUE(watcher.lastEnd.equals(GXRect(0, 0, 1024, 390))) << "flipped from the top-left origin";

    watcher.notices.clear();
    // Sends the stored willShow notice again to the delegates, and only that notice.
    m_pView->doAnimationWhenAnotherEditBeClicked();
    EXPECT_EQ(watcher.notices, std::vector<std::string>{"willShow"}) << "the stored notice goes out again";

    // A move of 100 shifts the frame to y -100. The move of -20 that follows does not give -80; it
    // puts the frame back at rest at y 0.
    m_pView->doAnimationWhenKeyboardMoveWithDuration(0.3f, 100);
    EXPECT_TRUE(m_pView->getFrame().equals(GXRect(0, -100, 1024, 768)));
    m_pView->doAnimationWhenKeyboardMoveWithDuration(0.3f, -20);
    EXPECT_TRUE(m_pView->getFrame().equals(GXRect(0, 0, 1024, 768))) << "back to rest";
}

// Counts the touches it is given, as the screen under a text field would.
class PressLayer : public GXLayer {
public:
    // Touches are taken one by one, so each press arrives at this layer as a single began, moved
    // and ended.
    static PressLayer* create()
    {
        auto* layer = new PressLayer();
        layer->init();
        layer->setTouchEnabled(true);
        layer->setTouchMode(kGXTouchesOneByOne);
        layer->autorelease();
        return layer;
    }
    // Returning true keeps the touch, so its moves and its end come here too.
    bool gxTouchBegan(GXTouch*, GXEvent*) override
    {
        ++began;
        return true;
    }
    void gxTouchMoved(GXTouch*, GXEvent*) override { ++moved; }
    void gxTouchEnded(GXTouch*, GXEvent*) override { ++ended; }

    int began = 0;
    int moved = 0;
    int ended = 0;
};

// A field's delegate that may hold on to the keyboard.
class HoldingDelegate : public GXTextFieldDelegate {
public:
    // holds decides whether the field may be detached.
    bool vetoDetach(GXTextFieldTTF*) override { return holds; }
    bool holds = false;
};

// An edit box's own field over the view, at a frame in the view's points.
class EditBoxField : public GXSurfaceSubview {
public:
    explicit EditBoxField(const GXRect& frame) : m_frame(frame) {}
    void drawOverFrame() override {}
    bool isFirstResponder() const override { return focused; }
    // Resigning tells the shared view, which then hides the keyboard.
    bool resignFirstResponder() override
    {
        focused = false;
        EAGLView::sharedEGLView()->subviewDidResignFirstResponder(this);
        return true;
    }
    void insertText(const std::string&) override {}
    void deleteBackward() override {}
    bool isCustomUITextField() const override { return true; }
    bool containsPoint(const GXPoint& point) const override { return m_frame.containsPoint(point); }

    bool focused = false;

private:
    GXRect m_frame;
};

class EAGLViewPressWhileTypingTest : public test::GXHeadlessHostTest {
protected:
    void SetUp() override
    {
        test::GXHeadlessHostTest::SetUp();
        GXScene* scene = GXScene::create();
        m_pLayer = PressLayer::create();
        scene->addChild(m_pLayer);
        // With the anchor at the bottom left, the field's middle is its position plus half its
        // content size.
        m_pField = GXTextFieldTTF::create("192.168.0.1", "Helvetica", 30);
        m_pField->setDelegate(&m_delegate);
        m_pField->setAnchorPoint(GXPoint(0, 0));
        m_pField->setPosition(GXPoint(100, 500));
        m_pLayer->addChild(m_pField);
        m_pDirector->runWithScene(scene);
        tick();
        m_pDispatcher->addDelegate(&m_watcher);
    }
    void TearDown() override
    {
        m_pDispatcher->removeDelegate(&m_watcher);
        // holds is cleared first so the veto cannot keep the field attached while the fixture is
        // torn down.
        m_delegate.holds = false;
        m_pField->detachFromInput();
        m_pField->setDelegate(nullptr);
        test::GXHeadlessHostTest::TearDown();
    }
    // A click: press, a short drag, release.
    void click(const GXPoint& at)
    {
        // A press, a 2-point drag to the right and a release, all with the mouse's touch
        // identifier.
        const GXPlatformTouch mouse = {EAGLView::kMouseTouchIdentifier, at.x, at.y};
        m_pView->touchesBegan({mouse});
        m_pView->touchesMoved({{mouse.identifier, at.x + 2, at.y}});
        m_pView->touchesEnded({{mouse.identifier, at.x + 2, at.y}});
    }
    // The middle of the field, in the view's points from the top left.
    GXPoint fieldMiddle() const
    {
        const GXSize size = m_pField->getContentSize();
        const GXPoint middle = m_pField->convertToWorldSpace(GXPoint(size.width / 2, size.height / 2));
        // World space counts y up from the bottom, so subtracting from the view's 768-point height
        // gives points from the top left.
        return GXPoint(middle.x, 768 - middle.y);
    }

    GXTextInputDispatcher* m_pDispatcher = GXTextInputDispatcher::sharedDispatcher();
    PressLayer* m_pLayer = nullptr;
    GXTextFieldTTF* m_pField = nullptr;
    HoldingDelegate m_delegate;
    KeyboardWatcher m_watcher;
};

// A desktop keyboard hides nothing: every press while a field takes the
// keys reaches the screen, and only a press off the field takes its focus.
TEST_F(EAGLViewPressWhileTypingTest, APressReachesTheScreenAndTakesTheFocusUnlessOnTheField)
{
    struct Case {
        const char* name;
        bool onField;
        bool fieldHolds;
        bool keepsFocus;
    };
    // Only a press off the field whose delegate does not hold takes the focus. A press on the
    // field, or a veto from its delegate, keeps it, and in every case the press still reaches the
    // layer.
    const Case cases[] = {
        {"a press off the field", false, false, false},
        {"a press on the field", true, false, true},
        {"a press off a field that holds on", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_delegate.holds = c.fieldHolds;
        ASSERT_TRUE(m_pField->attachToInput());
        ASSERT_TRUE(m_pView->isKeyboardShown());
        m_pLayer->began = m_pLayer->moved = m_pLayer->ended = 0;
        m_watcher.notices.clear();

        click(c.onField ? fieldMiddle() : GXPoint(700, 100));
        EXPECT_EQ(m_pLayer->began, 1) << "the press reached the screen";
        EXPECT_EQ(m_pLayer->moved, 1);
        EXPECT_EQ(m_pLayer->ended, 1);
        EXPECT_EQ(m_pDispatcher->isAttached(m_pField), c.keepsFocus);
        EXPECT_EQ(m_pView->isKeyboardShown(), c.keepsFocus);
        EXPECT_EQ(m_watcher.notices.empty(), c.keepsFocus) << "a kept focus hides no keyboard";
        // Text reaches the field, and "2" is appended, only while the field keeps the focus.
        EXPECT_EQ(m_pView->handleEvent(textEvent(SDL_TEXTINPUT, "2")), c.keepsFocus);
        EXPECT_STREQ(m_pField->getString(), c.keepsFocus ? "192.168.0.12" : "192.168.0.1");

        // holds is cleared so the detach works and the next case starts unattached.
        m_delegate.holds = false;
        m_pField->detachFromInput();
        m_pField->setString("192.168.0.1");
    }
}

TEST_F(EAGLViewPressWhileTypingTest, APressOffAFocusedEditBoxFieldMakesItResignAndReachesTheScreen)
{
    // The frame spans x 100 to 400 and y 100 to 140, so (250, 120) is on the field and (250, 400)
    // is off it.
    EditBoxField edit(GXRect(100, 100, 300, 40));
    m_pView->addSubview(&edit);
    for (const bool onField : {true, false}) {
        SCOPED_TRACE(onField ? "on the field" : "off the field");
        edit.focused = true;
        // Telling the view that the subview took the focus shows the keyboard.
        m_pView->subviewDidBecomeFirstResponder(&edit);
        ASSERT_TRUE(m_pView->isKeyboardShown());
        m_pLayer->began = 0;

        click(onField ? GXPoint(250, 120) : GXPoint(250, 400));
        EXPECT_EQ(m_pLayer->began, 1);
        EXPECT_EQ(edit.focused, onField);
        EXPECT_EQ(m_pView->isKeyboardShown(), onField);
    }
    // The subview is taken off the view before edit goes out of scope.
    m_pView->removeSubview(&edit);
}

// Leaving the keyboard open for a field that is gone would leave the view
// typing into nothing.
TEST_F(EAGLViewKeyboardTest, AFieldThatGoesWhileAttachedClosesTheKeyboard)
{
    // Made with new and init, not create, so this one release destroys the field while it is still
    // attached.
    auto* field = new GXTextFieldTTF();
    ASSERT_TRUE(field->initWithString("", "Helvetica", 20));
    ASSERT_TRUE(field->attachToInput());
    ASSERT_TRUE(m_pView->isKeyboardShown());
    field->release();
    EXPECT_FALSE(m_pView->isKeyboardShown()) << "the attached field took the keyboard with it";
    EXPECT_TRUE(m_pView->isUseUITextField());
}

}  // namespace
}  // namespace gx
