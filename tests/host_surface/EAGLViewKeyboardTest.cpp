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
    EXPECT_FALSE(m_pView->handleEvent(textEvent(SDL_TEXTINPUT, "x"))) << "no field, no text";
    ASSERT_TRUE(field->attachToInput());
    EXPECT_FALSE(m_pView->isUseUITextField()) << "the view is the keyboard's first responder";

    EXPECT_TRUE(m_pView->handleEvent(textEvent(SDL_TEXTINPUT, "Ann")));
    EXPECT_STREQ(field->getString(), "Ann");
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

    m_pView->handleEvent(keyEvent(SDLK_BACKSPACE));
    m_pView->handleEvent(keyEvent(SDLK_BACKSPACE));
    EXPECT_STREQ(field->getString(), "Ann");
    m_pView->handleEvent(keyEvent(SDLK_RETURN));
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
    EXPECT_TRUE(watcher.lastEnd.equals(GXRect(0, 0, 1024, 0))) << "a desktop keyboard covers nothing";
    EXPECT_TRUE(m_pView->isKeyboardShown());
    ASSERT_TRUE(field->detachFromInput());
    EXPECT_EQ(watcher.notices, (std::vector<std::string>{"willShow", "didShow", "willHide", "didHide"}));
    EXPECT_FALSE(m_pView->isKeyboardShown());

    GXKeyboardNotification phone;
    phone.name = GXKeyboardNotificationName::kWillShow;
    phone.begin = phone.end = GXRect(0, 378, 1024, 390);
    m_pView->onUIKeyboardNotification(phone);
    EXPECT_TRUE(watcher.lastEnd.equals(GXRect(0, 0, 1024, 390))) << "flipped from the top-left origin";

    watcher.notices.clear();
    m_pView->doAnimationWhenAnotherEditBeClicked();
    EXPECT_EQ(watcher.notices, std::vector<std::string>{"willShow"}) << "the stored notice goes out again";

    m_pView->doAnimationWhenKeyboardMoveWithDuration(0.3f, 100);
    EXPECT_TRUE(m_pView->getFrame().equals(GXRect(0, -100, 1024, 768)));
    m_pView->doAnimationWhenKeyboardMoveWithDuration(0.3f, -20);
    EXPECT_TRUE(m_pView->getFrame().equals(GXRect(0, 0, 1024, 768))) << "back to rest";
}

// Attaches its field when pressed, as the widget text field does, and
// counts the touches it is given.
class FieldLayer : public GXLayer {
public:
    static FieldLayer* create(GXTextFieldTTF* field)
    {
        auto* layer = new FieldLayer(field);
        layer->init();
        layer->setTouchEnabled(true);
        layer->setTouchMode(kGXTouchesOneByOne);
        layer->autorelease();
        return layer;
    }
    bool gxTouchBegan(GXTouch*, GXEvent*) override
    {
        ++began;
        if (m_pField) {
            m_pField->attachToInput();
        }
        return true;
    }
    void gxTouchEnded(GXTouch*, GXEvent*) override { ++ended; }

    void forgetField() { m_pField = nullptr; }

    int began = 0;
    int ended = 0;

private:
    explicit FieldLayer(GXTextFieldTTF* field) : m_pField(field) {}
    GXTextFieldTTF* m_pField;
};

TEST_F(EAGLViewKeyboardTest, ReleasesStillArriveWhileTheKeyboardIsUpAndADeadFieldClosesIt)
{
    auto* field = new GXTextFieldTTF();
    ASSERT_TRUE(field->initWithString("", "Helvetica", 20));
    GXScene* scene = GXScene::create();
    FieldLayer* layer = FieldLayer::create(field);
    scene->addChild(layer);
    m_pDirector->runWithScene(scene);
    tick();

    const GXPlatformTouch mouse = {EAGLView::kMouseTouchIdentifier, 500, 300};
    m_pView->touchesBegan({mouse});
    EXPECT_EQ(layer->began, 1);
    EXPECT_TRUE(m_pView->isKeyboardShown());
    m_pView->touchesEnded({mouse});
    EXPECT_EQ(layer->ended, 1) << "the release frees the touch's slot";

    m_pView->touchesBegan({mouse});
    m_pView->touchesEnded({mouse});
    EXPECT_EQ(layer->began, 1) << "with the keyboard up a press goes nowhere";

    ASSERT_TRUE(field->detachFromInput());
    m_pView->touchesBegan({mouse});
    m_pView->touchesEnded({mouse});
    EXPECT_EQ(layer->began, 2) << "the next press after the detach arrives";
    EXPECT_EQ(layer->ended, 2);

    ASSERT_TRUE(GXTextInputDispatcher::sharedDispatcher()->isAttached(field));
    layer->forgetField();
    field->release();
    EXPECT_FALSE(m_pView->isKeyboardShown()) << "the attached field took the keyboard with it";
    m_pView->touchesBegan({mouse});
    EXPECT_EQ(layer->began, 3);
    m_pView->touchesEnded({mouse});
}

}  // namespace
}  // namespace gx
