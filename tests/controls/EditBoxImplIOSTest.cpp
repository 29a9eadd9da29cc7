/*
 * Tests EditBoxImplIOS on a headless host by pairing each box with a TestEditBox, which stands in
 * for the engine side and its delegate and writes every callback into one shared Log, so a test
 * checks the order of events as a single list. The fixture types text one character per insert
 * into the host view, and two ticks let frame-deferred work run. A second fixture registers
 * FakeSurfaceView as the shared surface view and puts the host's view back at teardown, so the
 * same box is also checked against a view that records each request.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/GXSurfaceViewProtocol.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/text_input_node/GXIMEDelegate.h"
#include "extensions/controls/EditBoxImplIOS.h"
#include "tests/harness/GXHeadlessHostTest.h"

namespace gx::extension {
namespace {

using Log = std::vector<std::string>;

// The engine side an edit box would have: its text, its limit, and a log
// of what the platform side tells it and its delegate.
class TestEditBox : public GXEditBoxImpl, public GXEditBoxDelegate {
public:
    // Pointing m_pDelegate at this object sends delegate calls and impl calls into the same log. A
    // maxLength of -1 is the no-limit case.
    TestEditBox(int maxLength, Log* log) : m_nMaxLength(maxLength), m_pLog(log) { m_pDelegate = this; }

    int getMaxLength() override { return m_nMaxLength; }
    const char* getText() override { return m_strText.c_str(); }
    void setText(const char* text) override { m_strText = text; }
    void onEndEditing() override { m_pLog->push_back("endOfEditing"); }

    void editBoxEditingDidBegin(GXEditBox*) override { m_pLog->push_back("didBegin"); }
    void editBoxEditingDidEnd(GXEditBox*) override { m_pLog->push_back("didEnd"); }
    void editBoxTextChanged(GXEditBox*, const std::string& text) override { m_pLog->push_back("changed " + text); }
    void editBoxReturn(GXEditBox*) override { m_pLog->push_back("return"); }

private:
    int m_nMaxLength;
    std::string m_strText;
    Log* m_pLog;
};

class WillShowCounter : public GXIMEDelegate {
public:
    // Counts each keyboard-will-show notice it receives, so a test can tell when the notice
    // arrives.
    void keyboardWillShow(GXKeyboardInfo&) override { ++count; }
    int count = 0;
};

class EditBoxImplIOSTest : public test::GXHeadlessHostTest {
protected:
    void SetUp() override
    {
        GXHeadlessHostTest::SetUp();
        m_pDirector->runWithScene(GXScene::create());
    }
    // Each character is its own insert, so the length limit and the change log see every
    // keystroke, giving "changed J" and then "changed Jo".
    void type(const std::string& text)
    {
        for (char c : text) {
            m_pView->insertText(std::string(1, c));
        }
    }
};

TEST_F(EditBoxImplIOSTest, TheLengthLimitRefusesOnlyWhatWouldPassIt)
{
    // With limit 5, typing "abcdef" keeps "abcde" because only the sixth insert is refused. With
    // -1, all ten characters stay.
    const struct {
        const char* what;
        int maxLength;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"no limit", -1, "abcdefghij", "abcdefghij"},
        {"five", 5, "abcdef", "abcde"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        TestEditBox engineSide(c.maxLength, &log);
        auto* box = new EditBoxImplIOS();
        ASSERT_TRUE(box->initWithFrame(GXRect(100, 100, 300, 60), &engineSide));
        box->openKeyboard();
        ASSERT_TRUE(box->isEditState());
        type(c.typed);
        EXPECT_EQ(box->getTextField()->getText(), c.kept);
        // Deleting at full length shrinks the text by one, from 5 to 4, so the limit holds back
        // only inserts.
        m_pView->deleteBackward();
        EXPECT_EQ(box->getTextField()->getText().size(), std::string(c.kept).size() - 1) << "deleting is allowed";
        // Releasing the box while it is editing must also take the keyboard down.
        box->release();
        EXPECT_FALSE(m_pView->isKeyboardShown());
    }
}

TEST_F(EditBoxImplIOSTest, ReturnEndsTheEditingAndTellsTheEngineSide)
{
    Log log;
    TestEditBox engineSide(-1, &log);
    auto* box = new EditBoxImplIOS();
    ASSERT_TRUE(box->initWithFrame(GXRect(100, 100, 300, 60), &engineSide));
    box->openKeyboard();
    type("Jo");
    // A newline ends editing. Its events follow the per-character changes in the order didEnd,
    // return, endOfEditing.
    m_pView->insertText("\n");
    EXPECT_FALSE(box->isEditState());
    EXPECT_FALSE(box->getTextField()->isFirstResponder());
    EXPECT_FALSE(m_pView->isKeyboardShown());
    EXPECT_EQ(log, (Log{"didBegin", "changed J", "changed Jo", "didEnd", "return", "endOfEditing"}));
    box->release();
}

TEST_F(EditBoxImplIOSTest, ASecondBoxFocusedWhileTheKeyboardIsUpPostsItsShowAgainAFrameLater)
{
    Log log;
    TestEditBox first(-1, &log);
    TestEditBox second(-1, &log);
    WillShowCounter watcher;
    auto* a = new EditBoxImplIOS();
    auto* b = new EditBoxImplIOS();
    ASSERT_TRUE(a->initWithFrame(GXRect(100, 100, 300, 60), &first));
    ASSERT_TRUE(b->initWithFrame(GXRect(100, 200, 300, 60), &second));
    a->openKeyboard();
    // With the keyboard down, the first focus announces the show at once.
    EXPECT_EQ(watcher.count, 1);
    b->openKeyboard();
    EXPECT_EQ(watcher.count, 1) << "not during the event that focused it";
    // Focusing another box while the keyboard is up posts its show, which is counted only after
    // two ticks.
    tick();
    tick();
    EXPECT_EQ(watcher.count, 2);
    a->release();
    b->release();
}

TEST_F(EditBoxImplIOSTest, TheTextInsetFollowsTheDesignScaleOverTheContentScale)
{
    GXEGLView* glView = GXEGLView::sharedOpenGLView();
    glView->setFrameSize(2048, 1536);
    glView->setDesignResolutionSize(1024, 768, kResolutionShowAll);
    // A 2048x1536 frame over a 1024x768 design with ShowAll gives a scale of 2.
    ASSERT_EQ(glView->getScaleX(), 2.0f);
    m_pView->setContentScaleFactor(2);
    CustomUITextField field(GXRect(0, 0, 100, 40));
    // Design scale 2 over content scale 2 gives an inset of 5 on each side, so (10,20,100,40)
    // becomes (15,25,90,30).
    EXPECT_TRUE(field.textRectForBounds(GXRect(10, 20, 100, 40)).equals(GXRect(15, 25, 90, 30)));
    // Puts back the default frame, design size and content scale, so no later test inherits scale
    // 2.
    glView->setFrameSize(1024, 768);
    glView->setDesignResolutionSize(1024, 768, kResolutionShowAll);
    m_pView->setContentScaleFactor(1);
}

// Another platform's surface view: it keeps the subviews it is given, has the
// keyboard up while one of them is the first responder, and logs what the
// edit box asks of it.
class FakeSurfaceView : public GXSurfaceViewProtocol {
public:
    const GXRect& getBounds() const override { return m_tBounds; }
    float getContentScaleFactor() const override { return 2.0f; }
    void addSubview(GXSurfaceSubview* subview) override
    {
        subviews.push_back(subview);
        log.push_back("add");
    }
    void removeSubview(GXSurfaceSubview* subview) override
    {
        // Erase-remove drops every copy of the subview, not just the first.
        subviews.erase(std::remove(subviews.begin(), subviews.end(), subview), subviews.end());
        log.push_back("remove");
    }
    void subviewDidBecomeFirstResponder(GXSurfaceSubview* subview) override
    {
        responder = subview;
        log.push_back("become");
    }
    void subviewDidResignFirstResponder(GXSurfaceSubview* subview) override
    {
        // A resign from a field that is no longer the responder leaves the current responder, and
        // with it the keyboard, in place.
        if (responder == subview) {
            responder = nullptr;
        }
        log.push_back("resign");
    }
    bool isKeyboardShown() const override { return responder != nullptr; }
    void doAnimationWhenKeyboardMoveWithDuration(float, float distance) override
    {
        // The distance is cut to an int for the log, so 40.0 is logged as "move 40".
        log.push_back("move " + std::to_string(static_cast<int>(distance)));
    }
    void doAnimationWhenAnotherEditBeClicked() override { log.push_back("another"); }

    std::vector<GXSurfaceSubview*> subviews;
    GXSurfaceSubview* responder = nullptr;
    Log log;

private:
    GXRect m_tBounds = GXRect(0, 0, 512, 384);
};

// The edit box over whatever surface view is registered, with the Linux
// host's view still alive beside it: nothing may reach that one.
class EditBoxOverAnotherViewTest : public EditBoxImplIOSTest {
protected:
    void SetUp() override
    {
        EditBoxImplIOSTest::SetUp();
        // Keeps the host's view so TearDown can register it again. Otherwise later tests would
        // keep a pointer to this fixture's destroyed fake.
        m_pHostView = GXSurfaceViewProtocol::sharedSurfaceView();
        ASSERT_EQ(m_pHostView, m_pView) << "the host registers its view";
        GXSurfaceViewProtocol::setSharedSurfaceView(&m_fake);
    }
    void TearDown() override
    {
        // Registers the host view again before the base teardown runs.
        GXSurfaceViewProtocol::setSharedSurfaceView(m_pHostView);
        EditBoxImplIOSTest::TearDown();
    }

    FakeSurfaceView m_fake;
    GXSurfaceViewProtocol* m_pHostView = nullptr;
};

TEST_F(EditBoxOverAnotherViewTest, TheBoxEditsOverTheRegisteredView)
{
    Log log;
    TestEditBox first(-1, &log);
    TestEditBox second(-1, &log);
    auto* a = new EditBoxImplIOS();
    auto* b = new EditBoxImplIOS();
    ASSERT_TRUE(a->initWithFrame(GXRect(100, 100, 300, 60), &first));
    ASSERT_TRUE(b->initWithFrame(GXRect(100, 200, 300, 60), &second));

    a->openKeyboard();
    ASSERT_TRUE(a->isEditState());
    ASSERT_EQ(m_fake.responder, a->getTextField());
    // The fake's responder pointer is a's text field, so this insert edits box a.
    m_fake.responder->insertText("Hi");
    EXPECT_EQ(a->getTextField()->getText(), "Hi");
    // The fake reports a content scale of 2, which halves the inset to 2.5 on each side.
    EXPECT_TRUE(a->getTextField()->textRectForBounds(GXRect(0, 0, 100, 40)).equals(GXRect(2.5f, 2.5f, 95, 35)))
        << "the inset divides by the registered view's content scale";

    b->openKeyboard();
    tick();
    tick();
    a->doAnimationWhenKeyboardMoveWithDuration(0.25f, 40);
    b->closeKeyboard();
    EXPECT_FALSE(b->isEditState());
    // Each box adds its field and becomes responder when it opens. The second focus then triggers
    // "another" a frame later, and closing b resigns and removes only b's field.
    EXPECT_EQ(m_fake.log, (Log{"add", "become", "add", "become", "another", "move 40", "resign", "remove"}));
    // The engine side logs a's begin and change, then b's begin, and finally b's closing sequence.
    // Box a never reports an end of editing here.
    EXPECT_EQ(log, (Log{"didBegin", "changed Hi", "didBegin", "didEnd", "return", "endOfEditing"}));
    // Nothing may reach the host's own view while another view is registered.
    EXPECT_TRUE(m_pView->subviews().empty());
    EXPECT_FALSE(m_pView->isKeyboardShown());

    a->release();
    b->release();
    // Releasing the boxes takes their fields out of the fake view.
    EXPECT_TRUE(m_fake.subviews.empty()) << "a field leaves the view with its box";
}

TEST_F(EditBoxOverAnotherViewTest, WithoutAViewTheKeyboardStaysDown)
{
    // With no registered view, opening does nothing and the later move and close calls are no-ops,
    // so the engine side hears nothing.
    GXSurfaceViewProtocol::setSharedSurfaceView(nullptr);
    Log log;
    TestEditBox engineSide(-1, &log);
    auto* box = new EditBoxImplIOS();
    ASSERT_TRUE(box->initWithFrame(GXRect(100, 100, 300, 60), &engineSide));
    box->openKeyboard();
    EXPECT_FALSE(box->isEditState());
    EXPECT_FALSE(box->getTextField()->isFirstResponder());
    box->doAnimationWhenKeyboardMoveWithDuration(0.25f, 40);
    box->closeKeyboard();
    EXPECT_TRUE(log.empty());
    box->release();
}

}  // namespace
}  // namespace gx::extension
