/*
 * Tests the message box: how its texts are filled in, the one-button notice beside the two-button
 * question, a single answer per box, covering the whole screen and swallowing touches, and letting
 * go of its callbacks' target. CallbackTarget is a touch layer that counts touches and runs of its
 * accept and cancel callbacks, which it hands out as call actions. runScreen puts one, scaled from
 * the 960 by 640 design to 1024 by 768, into a fresh running scene, and each test opens boxes on
 * it and checks the counts.
 */
#include "game/screens/MessageBox.h"

#include "engine/actions/GXActionInstant.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

// Counts the calls of its callbacks, as a screen's accept and cancel steps.
class CallbackTarget : public gx::GXLayer {
public:
    // Returning true claims every touch it is offered; the count shows whether a touch got past a
    // box to it.
    bool gxTouchBegan(gx::GXTouch*, gx::GXEvent*) override
    {
        ++touched;
        return true;
    }
    void Accept() { ++accepted; }
    void Cancel() { ++cancelled; }
    gx::GXCallFunc* accept()
    {
        // The action runs Accept on this layer, so it counts into accepted when the box runs it.
        return gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&CallbackTarget::Accept));
    }
    gx::GXCallFunc* cancel()
    {
        return gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&CallbackTarget::Cancel));
    }
    int accepted = 0;
    int cancelled = 0;
    int touched = 0;
};

class MessageBoxTest : public ScreensTest {
protected:
    // A bare screen to open boxes on, at the design scale, as the screens are.
    CallbackTarget* runScreen()
    {
        auto* screen = new CallbackTarget();
        screen->init();
        screen->autorelease();
        screen->setAnchorPoint(gx::GXPoint(0, 0));
        // The scale takes the 960 by 640 design to the 1024 by 768 world, the same ratio the menu
        // test's lambda divides back out.
        screen->setScaleX(1024.0f / 960.0f);
        screen->setScaleY(768.0f / 640.0f);
        gx::GXScene* scene = gx::GXScene::create();
        scene->addChild(screen);
        m_pDirector->runWithScene(scene);
        tick();
        return screen;
    }
};

TEST_F(MessageBoxTest, TextsAreFilledInAsTheCallerAsks)
{
    const struct {
        const char* title;
        const char* text;
        int value;
        const char* price;
        const char* wantTitle;
        const char* wantText;
    } cases[] = {
        {"Pay _VALUE_", "Pay _VALUE_?", 1234, nullptr, "Pay _VALUE_", "Pay 1,234?"},
        {"T", "Keep _VALUE_", 0, nullptr, "T", "Keep _VALUE_"},
        {"Buy _PRICE_", "For _PRICE_ stones", 0, "Ada", "Buy Ada", "For Ada stones"},
        {"A_RET_B", "one_RET_two", 0, nullptr, "A_RET_B", "one\ntwo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MessageBox* box = MessageBox::create(nullptr, nullptr, c.title, c.text, c.value, c.price);
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->getTitle(), c.wantTitle);
        EXPECT_STREQ(box->getText(), c.wantText);
    }
}

TEST_F(MessageBoxTest, ANoticeHasOneOkButtonOnTheRight)
{
    CallbackTarget* screen = runScreen();
    // With no accept and no cancel action the box is a notice; the question next to it gets an
    // accept action only.
    MessageBox* notice = MessageBox::create(nullptr, nullptr, "Note", "Text", 0, nullptr);
    screen->addChild(notice, 16);
    MessageBox* question = MessageBox::create(screen->accept(), nullptr, "Ask", "Text", 0, nullptr);
    screen->addChild(question, 16);
    tickFor(0.5f);
    EXPECT_FALSE(notice->getCancelItem()->isVisible());
    // The notice's cancel button is both hidden and disabled, so it can take no tap, and its OK
    // button stands where the question's accept does, right of the panel's middle.
    EXPECT_FALSE(notice->getCancelItem()->isEnabled());
    EXPECT_TRUE(notice->getAcceptItem()->isVisible());
    EXPECT_FLOAT_EQ(notice->getAcceptItem()->getPositionX(), question->getAcceptItem()->getPositionX());
    EXPECT_GT(notice->getAcceptItem()->getPositionX(), 0) << "right of the panel's middle";
    EXPECT_TRUE(question->getCancelItem()->isVisible());
}

TEST_F(MessageBoxTest, TwoQuickPressesRunOneCallbackOnce)
{
    CallbackTarget* screen = runScreen();
    MessageBox* box = MessageBox::create(screen->accept(), screen->cancel(), "Ask", "Text", 0, nullptr);
    screen->addChild(box, 16);
    tickFor(0.5f);
    const gx::GXPoint accept = centreOf(box->getAcceptItem());
    const gx::GXPoint cancel = centreOf(box->getCancelItem());
    // Both taps come before any tick, so the bounce of the first has not ended when the second
    // arrives; only accept may run, once.
    tap(accept.x, accept.y);
    tap(cancel.x, cancel.y);
    tickFor(0.5f);
    EXPECT_EQ(screen->accepted, 1);
    EXPECT_EQ(screen->cancelled, 0);
    // Within 0.5 s the box has removed itself.
    EXPECT_EQ(childOf<MessageBox>(screen), nullptr) << "the box went after its bounce";
}

TEST_F(MessageBoxTest, ItCoversTheScreenUnderAnOffsetParentAndSwallowsTouches)
{
    CallbackTarget* screen = runScreen();
    auto* holder = new CallbackTarget();
    holder->init();
    holder->autorelease();
    // The box's parent is offset by (200, 150), yet the box's origin must land at world (0, 0) and
    // its size cover the full 960 by 640.
    holder->setPosition(gx::GXPoint(200, 150));
    screen->addChild(holder);
    MessageBox* box = MessageBox::create(nullptr, nullptr, "Note", "Text", 0, nullptr);
    holder->addChild(box, 16);
    tickFor(0.5f);
    const gx::GXPoint origin = box->convertToWorldSpace(gx::GXPoint(0, 0));
    EXPECT_NEAR(origin.x, 0, 0.01);
    EXPECT_NEAR(origin.y, 0, 0.01);
    EXPECT_FLOAT_EQ(box->getContentSize().width, 960);
    EXPECT_FLOAT_EQ(box->getContentSize().height, 640);
    // A second, plain touch layer under the box hears nothing.
    screen->setTouchMode(gx::kGXTouchesOneByOne);
    screen->setTouchEnabled(true);
    tap(50, 50);
    EXPECT_EQ(screen->touched, 0);
    EXPECT_NE(childOf<MessageBox>(holder), nullptr) << "a touch beside the buttons does not close it";
}

// The screen goes before the box is answered: the box lets go of its
// actions, so the screen, their target, is freed with its scene.
TEST_F(MessageBoxTest, AnUnansweredBoxLetsItsScreenGo)
{
    CallbackTarget* screen = runScreen();
    // The extra retain lets the test read the count after the scene is replaced; a count of 1
    // means no other holder is left, and the release at the end drops it.
    screen->retain();
    screen->addChild(MessageBox::create(screen->accept(), screen->cancel(), "Ask", "Text", 0, nullptr), 16);
    tickFor(0.3f);
    m_pDirector->replaceScene(gx::GXScene::create());
    tickFor(0.3f);
    EXPECT_EQ(screen->retainCount(), 1u) << "only the test still holds the old screen";
    // Neither callback may have run when the box went unanswered with its scene.
    EXPECT_EQ(screen->accepted + screen->cancelled, 0);
    screen->release();
}

}  // namespace
