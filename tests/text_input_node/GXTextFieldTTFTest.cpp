/*
 * Checks GXTextFieldTTF and GXTextInputDispatcher. Typed text reaches the field through the
 * dispatcher and is offered to its delegate, which may refuse it. A newline ends input and
 * detaches the field, deletion removes whole UTF-8 characters, secure entry masks the label, and
 * the placeholder is drawn in its own colour. Keyboard focus moves between IME delegates only when
 * the old one may detach and the new one may attach, and every existing delegate hears keyboard
 * notices. Each test clears delegates and detaches fields before the locals they point to go away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text_input_node/GXTextFieldTTF.h"
#include "engine/text_input_node/GXTextInputDispatcher.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/director/DirectorFixture.h"

namespace gx::test {
namespace {

// Three UTF-8 bytes; secure entry shows one copy for each byte of the text.
const std::string kBullet = "\xE2\x80\xA2";
const char kSyllable[] = "\xED\x95\x9C";  // U+D55C, three bytes

// Says what the field asked, and refuses what it is told to.
class RecordingFieldDelegate : public GXTextFieldDelegate {
public:
    // Returning true refuses the text, so refuseAll vetoes every insertion and every deletion.
    bool vetoInsertText(GXTextFieldTTF*, const char* text, int len) override
    {
        asked.emplace_back(text, static_cast<size_t>(len));
        return refuseAll;
    }
    bool vetoDeleteBackward(GXTextFieldTTF*, const char*, int len) override
    {
        deletedLengths.push_back(len);
        return refuseAll;
    }

    bool refuseAll = false;
    std::vector<std::string> asked;
    std::vector<int> deletedLengths;
};

class TextFieldTest : public DirectorTest {
protected:
    // The director is torn down first, then textures created for the labels are purged.
    void TearDown() override
    {
        DirectorTest::TearDown();
        GXTextureCache::purgeSharedTextureCache();
    }
    // An empty field showing a placeholder, as every test below starts from.
    static GXTextFieldTTF* field()
    {
        GXTextFieldTTF* field = GXTextFieldTTF::create("", "Helvetica", 20);
        field->setPlaceHolder("Your name");
        return field;
    }
    static bool attached(GXTextFieldTTF* field) { return GXTextInputDispatcher::sharedDispatcher()->isAttached(field); }
    // What the label underneath shows.
    static std::string shown(GXTextFieldTTF* field) { return field->GXLabelTTF::getString(); }
};

TEST_F(TextFieldTest, TypedTextStopsAtANewlineWhichDetachesUnlessRefused)
{
    const struct {
        const char* what;
        std::string typed;
        bool refuse;
        const char* stored;
        int count;
        bool attachedAfter;
        std::vector<std::string> asked;
    } cases[] = {
        {"text, newline, more text", "ab\ncd", false, "ab", 2, false, {"ab", "\n"}},
        {"a newline alone", "\n", false, "", 0, false, {"\n"}},
        {"a delegate refusing everything", "ab\ncd", true, "", 0, true, {"ab"}},
        {"one Korean syllable", kSyllable, false, kSyllable, 1, true, {kSyllable}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GXTextFieldTTF* f = field();
        RecordingFieldDelegate delegate;
        delegate.refuseAll = c.refuse;
        ASSERT_TRUE(f->attachToInput());
        f->setDelegate(&delegate);
        GXTextInputDispatcher::sharedDispatcher()->sendInsertText(c.typed.c_str(), static_cast<int>(c.typed.size()));
        EXPECT_EQ(std::string(f->getString()), c.stored);
        EXPECT_EQ(f->getCharCount(), c.count);
        EXPECT_EQ(attached(f), c.attachedAfter);
        EXPECT_EQ(delegate.asked, c.asked);
        // The delegate is a loop local, so the field must drop it before the iteration ends.
        f->setDelegate(nullptr);
        f->detachFromInput();
    }
}

TEST_F(TextFieldTest, DeletingRemovesAWholeCharacterAndTheLastOneBringsThePlaceholderBack)
{
    GXTextFieldTTF* f = field();
    ASSERT_TRUE(f->attachToInput());
    const std::string typed = std::string("a") + kSyllable;
    GXTextInputDispatcher::sharedDispatcher()->sendInsertText(typed.c_str(), static_cast<int>(typed.size()));
    EXPECT_EQ(f->getCharCount(), 2);

    RecordingFieldDelegate delegate;
    f->setDelegate(&delegate);
    GXTextInputDispatcher::sharedDispatcher()->sendDeleteBackward();
    EXPECT_STREQ(f->getString(), "a");
    EXPECT_EQ(f->getCharCount(), 1);
    // The delegate is told the byte length of the removed character: the syllable is 3 bytes.
    EXPECT_EQ(delegate.deletedLengths, std::vector<int>{3});

    delegate.refuseAll = true;
    GXTextInputDispatcher::sharedDispatcher()->sendDeleteBackward();
    EXPECT_STREQ(f->getString(), "a") << "refused";

    delegate.refuseAll = false;
    GXTextInputDispatcher::sharedDispatcher()->sendDeleteBackward();
    EXPECT_STREQ(f->getString(), "");
    EXPECT_EQ(f->getCharCount(), 0);
    // With no text left, the label underneath shows the placeholder again.
    EXPECT_EQ(shown(f), "Your name");
    f->setDelegate(nullptr);
    f->detachFromInput();
}

TEST_F(TextFieldTest, SecureEntryShowsABulletForEachByte)
{
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"three letters", "abc"},
        {"one three-byte syllable", kSyllable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GXTextFieldTTF* f = field();
        f->setString(c.text);
        f->setSecureTextEntry(true);
        // Both texts are three bytes, so both show three bullets, although the syllable is one
        // character.
        EXPECT_EQ(shown(f), kBullet + kBullet + kBullet);
        // Only the label is masked; the field's own string keeps the real text.
        EXPECT_STREQ(f->getString(), c.text);
        f->setSecureTextEntry(false);
        EXPECT_EQ(shown(f), c.text);
    }
}

TEST_F(TextFieldTest, ThePlaceholderIsDrawnInItsOwnColour)
{
    m_pDirector->setProjection(kGXDirectorProjection2D);
    GXScene* scene = GXScene::create();
    // In the 2D projection, a field at (480, 320) lands at the centre of a 960 by 640 framebuffer.
    m_pDirector->runWithScene(scene);
    GXTestFramebuffer framebuffer(960, 640);
    GXTextFieldTTF* f = GXTextFieldTTF::create("", "Helvetica", 60);
    f->setPlaceHolder("IIII");
    f->setPosition(GXPoint(480, 320));
    scene->addChild(f);
    tick();

    GXTestPixel brightest{0, 0, 0, 0};
    // Scans 200 pixels of the middle row for the reddest one, which lies on a glyph of the
    // placeholder.
    for (int x = 380; x < 580; ++x) {
        const GXTestPixel p = framebuffer.readPixel(x, 320);
        if (p.r > brightest.r) {
            brightest = p;
        }
    }
    // About half intensity on every channel, while the field's own colour stays at full red.
    EXPECT_NEAR(brightest.r, 127, 3);
    EXPECT_NEAR(brightest.g, 127, 3);
    EXPECT_NEAR(brightest.b, 127, 3);
    EXPECT_EQ(f->getColor().r, 255) << "the field's own colour is kept";
}

// Logs each question and answer of the keyboard's hand-over.
class RecordingIME : public GXIMEDelegate {
public:
    RecordingIME(const char* name, std::vector<std::string>* log) : m_name(name), m_pLog(log) {}
    // Each consent is logged before it is answered, so the log shows the order of the hand-over.
    bool canAttachToInput() override
    {
        m_pLog->push_back(m_name + ".canAttach");
        return mayAttach;
    }
    bool canDetachFromInput() override
    {
        m_pLog->push_back(m_name + ".canDetach");
        return mayDetach;
    }
    void didAttachToInput() override { m_pLog->push_back(m_name + ".didAttach"); }
    void didDetachFromInput() override { m_pLog->push_back(m_name + ".didDetach"); }
    void keyboardWillShow(GXKeyboardInfo&) override { m_pLog->push_back(m_name + ".willShow"); }

    bool mayAttach = true;
    bool mayDetach = true;

private:
    std::string m_name;
    std::vector<std::string>* m_pLog;
};

TEST(TextInputDispatcherTest, TheKeyboardMovesToAnotherDelegateOnlyWithBothConsents)
{
    GXTextInputDispatcher* dispatcher = GXTextInputDispatcher::sharedDispatcher();
    std::vector<std::string> log;
    RecordingIME a("A", &log);
    RecordingIME b("B", &log);
    ASSERT_TRUE(a.attachToInput());
    log.clear();

    // If either A refuses to detach or B refuses to attach, A keeps the keyboard.
    a.mayDetach = false;
    EXPECT_FALSE(b.attachToInput());
    EXPECT_TRUE(dispatcher->isAttached(&a));
    a.mayDetach = true;
    b.mayAttach = false;
    EXPECT_FALSE(b.attachToInput());
    EXPECT_TRUE(dispatcher->isAttached(&a));
    b.mayAttach = true;
    log.clear();
    EXPECT_TRUE(b.attachToInput());
    // The old delegate is asked first and learns of its detach before the new one learns of its
    // attach.
    EXPECT_EQ(log, (std::vector<std::string>{"A.canDetach", "B.canAttach", "A.didDetach", "B.didAttach"}));
    // Detaching fails for a delegate that does not hold the keyboard.
    EXPECT_FALSE(a.detachFromInput()) << "only the attached one detaches";
    EXPECT_TRUE(b.detachFromInput());
}

TEST(TextInputDispatcherTest, KeyboardNoticesReachEveryDelegateNewestFirst)
{
    std::vector<std::string> log;
    RecordingIME first("first", &log);
    RecordingIME second("second", &log);
    {
        RecordingIME third("third", &log);
        // Only second is attached, yet all three hear the notice.
        ASSERT_TRUE(second.attachToInput());
        log.clear();
        GXKeyboardInfo info;
        GXTextInputDispatcher::sharedDispatcher()->sendKeyboardWillShow(info);
        // Notices go to the most recently made delegate first.
        EXPECT_EQ(log, (std::vector<std::string>{"third.willShow", "second.willShow", "first.willShow"}));
    }
    log.clear();
    GXKeyboardInfo info;
    GXTextInputDispatcher::sharedDispatcher()->sendKeyboardWillShow(info);
    // third was destroyed at the end of its scope and is no longer sent notices.
    EXPECT_EQ(log, (std::vector<std::string>{"second.willShow", "first.willShow"})) << "a gone delegate is unlisted";
    EXPECT_TRUE(second.detachFromInput());
}

}  // namespace
}  // namespace gx::test
