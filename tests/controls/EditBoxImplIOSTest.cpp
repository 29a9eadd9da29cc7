#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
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
    void type(const std::string& text)
    {
        for (char c : text) {
            m_pView->insertText(std::string(1, c));
        }
    }
};

TEST_F(EditBoxImplIOSTest, TheLengthLimitRefusesOnlyWhatWouldPassIt)
{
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
        m_pView->deleteBackward();
        EXPECT_EQ(box->getTextField()->getText().size(), std::string(c.kept).size() - 1) << "deleting is allowed";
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
    EXPECT_EQ(watcher.count, 1);
    b->openKeyboard();
    EXPECT_EQ(watcher.count, 1) << "not during the event that focused it";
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
    ASSERT_EQ(glView->getScaleX(), 2.0f);
    m_pView->setContentScaleFactor(2);
    CustomUITextField field(GXRect(0, 0, 100, 40));
    EXPECT_TRUE(field.textRectForBounds(GXRect(10, 20, 100, 40)).equals(GXRect(15, 25, 90, 30)));
    glView->setFrameSize(1024, 768);
    glView->setDesignResolutionSize(1024, 768, kResolutionShowAll);
    m_pView->setContentScaleFactor(1);
}

}  // namespace
}  // namespace gx::extension
