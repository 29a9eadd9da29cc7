/*
 * Tests a text field by inserting text through its renderer, as the input method would, and
 * checking the stored text, the string its label shows and the events its listener hears. Each
 * edit case runs on a fresh field: setup, then a frame whose events are discarded, then the edit,
 * which must send nothing until the following frame and exactly once. Cases cover the length
 * limit, password masking and its style text, deletion, and cutting at whole multi-byte
 * characters. Other tests check the keyboard attaching on a touch and closing on a newline, and
 * the static character counting and prefix helpers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/text_input_node/GXTextInputDispatcher.h"
#include "extensions/studio/widgets/TextField.h"
#include "extensions/studio/widgets/UIGXTextField.h"
#include "tests/widgets/WidgetScreenTest.h"

namespace gx::test {
namespace {

using ui::TextField;
using ui::UIGXTextField;

class TextFieldRecorder : public GXObject {
public:
    // Stores only the event type, so the sender is ignored.
    void onEvent(GXObject*, ui::TextFieldEventType type) { events.push_back(type); }
    std::vector<int> events;
};

class TextFieldTest : public WidgetScreenTest {
protected:
    TextField* addField()
    {
        TextField* field = TextField::create();
        field->setPosition(GXPoint(300, 200));
        field->addEventListenerTextField(&m_recorder,
                                         static_cast<ui::TextFieldEventSelector>(&TextFieldRecorder::onEvent));
        m_pGroup->addWidget(field);
        tick();
        return field;
    }
    static void type(TextField* field, const std::string& text)
    {
        // The length is given in bytes, so multi-byte characters pass their full byte count.
        field->getTextFieldRenderer()->insertText(text.c_str(), static_cast<int>(text.size()));
    }

    TextFieldRecorder m_recorder;
};

struct EditCase {
    const char* what;
    // Left null when a case needs no setup; the loop checks for that before calling it.
    std::function<void(TextField*)> setUp;  // before the frame whose events are not looked at
    std::function<void(TextField*)> edit;   // then, within one frame
    std::string text;                       // getText after the edit
    std::string shown;                      // what the label shows
    std::vector<int> events;                // heard in the next frame
};

TEST_F(TextFieldTest, EditsReachTheTextAndTheListenerInTheNextFrame)
{
    // The byte counts let the cut cases below check that a limit counts characters, not bytes.
    const std::string euro = "\xE2\x82\xAC";       // three bytes
    const std::string eAcute = "\xC3\xA9";         // two bytes
    const std::string smile = "\xF0\x9F\x98\x80";  // four bytes
    const EditCase cases[] = {
        {"limit 5 with 3 present takes 2 of 5 more",
         [](TextField* f) {
             f->setMaxLengthEnabled(true);
             f->setMaxLength(5);
             f->setText("abc");
         },
         [](TextField* f) { type(f, "defgh"); },
         "abcde",
         "abcde",
         {ui::kTextFieldEventInsertText}},
        {"a full field takes nothing and tells nothing",
         [](TextField* f) {
             f->setMaxLengthEnabled(true);
             f->setMaxLength(3);
             f->setText("abc");
         },
         [](TextField* f) { type(f, "d"); },
         "abc",
         "abc",
         {}},
        {"two inserts in a frame are one event",
         nullptr,
         [](TextField* f) {
             type(f, "a");
             type(f, "b");
         },
         "ab",
         "ab",
         {ui::kTextFieldEventInsertText}},
        {"the password mask shows while the text stays plain",
         [](TextField* f) { f->setPasswordEnabled(true); },
         [](TextField* f) { type(f, "abc"); },
         "abc",
         "***",
         {ui::kTextFieldEventInsertText}},
        {"the mask never passes the limit",
         [](TextField* f) {
             f->setPasswordEnabled(true);
             f->setPasswordStyleText("#");
             f->setMaxLengthEnabled(true);
             f->setMaxLength(2);
         },
         [](TextField* f) { type(f, "abcd"); },
         "ab",
         "##",
         {ui::kTextFieldEventInsertText}},
        {"a style of two bytes, a space or nothing is refused",
         [](TextField* f) {
             f->setPasswordEnabled(true);
             // A two-byte style, a space and an empty string are each refused, leaving the default
             // mask.
             f->setPasswordStyleText("ab");
             f->setPasswordStyleText(" ");
             f->setPasswordStyleText("");
         },
         [](TextField* f) { type(f, "xy"); },
         "xy",
         "**",
         {ui::kTextFieldEventInsertText}},
        {"setText with the password on is heard as an insert",
         [](TextField* f) { f->setPasswordEnabled(true); },
         [](TextField* f) { f->setText("pin"); },
         "pin",
         "***",
         {ui::kTextFieldEventInsertText}},
        {"a delete is heard",
         [](TextField* f) { f->setText("ab"); },
         [](TextField* f) { f->getTextFieldRenderer()->deleteBackward(); },
         "a",
         "a",
         {ui::kTextFieldEventDeleteBackward}},
        {"a cut keeps two-byte characters whole",
         [](TextField* f) {
             f->setMaxLengthEnabled(true);
             f->setMaxLength(2);
             f->setText("a");
         },
         [eAcute](TextField* f) { type(f, eAcute + eAcute); },
         "a" + eAcute,
         "a" + eAcute,
         {ui::kTextFieldEventInsertText}},
        {"and three-byte ones",
         [](TextField* f) {
             f->setMaxLengthEnabled(true);
             f->setMaxLength(2);
             f->setText("a");
         },
         [euro](TextField* f) { type(f, euro + euro); },
         "a" + euro,
         "a" + euro,
         {ui::kTextFieldEventInsertText}},
        {"and four-byte ones",
         [](TextField* f) {
             f->setMaxLengthEnabled(true);
             f->setMaxLength(2);
             f->setText("a");
         },
         [smile](TextField* f) { type(f, smile + smile); },
         "a" + smile,
         "a" + smile,
         {ui::kTextFieldEventInsertText}},
        {"setText cuts by characters of every length",
         [](TextField* f) {
             f->setMaxLengthEnabled(true);
             f->setMaxLength(4);
         },
         [=](TextField* f) { f->setText("a" + eAcute + euro + smile + "b" + euro); },
         "a" + eAcute + euro + smile,
         "a" + eAcute + euro + smile,
         {}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_pGroup->clear();
        TextField* field = addField();
        if (c.setUp) {
            c.setUp(field);
        }
        // This frame delivers events caused by the setup, which the next line discards.
        tick();
        m_recorder.events.clear();
        c.edit(field);
        EXPECT_TRUE(m_recorder.events.empty()) << "nothing is heard within the frame";
        tick();
        EXPECT_EQ(field->getText(), c.text);
        // The qualified call runs GXLabelTTF's own getString rather than any override, so it reads
        // what the label displays, mask included.
        EXPECT_EQ(static_cast<GXLabelTTF*>(field->getTextFieldRenderer())->GXLabelTTF::getString(), c.shown);
        EXPECT_EQ(m_recorder.events, c.events);
        tick();
        EXPECT_EQ(m_recorder.events, c.events) << "and heard once";
    }
}

TEST_F(TextFieldTest, ATouchOpensTheKeyboardAndANewlineOnlyClosesIt)
{
    TextField* field = addField();
    // A new field shows its placeholder text and is sized to it.
    EXPECT_STREQ(static_cast<GXLabelTTF*>(field->getTextFieldRenderer())->GXLabelTTF::getString(), "input words here");
    EXPECT_GT(field->getSize().width, 0) << "a new field takes its placeholder's size";
    tap(300, 200);
    EXPECT_TRUE(GXTextInputDispatcher::sharedDispatcher()->isAttached(field->getTextFieldRenderer()));
    tick();
    EXPECT_EQ(m_recorder.events, std::vector<int>{ui::kTextFieldEventAttachWithIME});

    m_recorder.events.clear();
    // The newline is not inserted: it closes the keyboard and leaves the text empty.
    type(field, "\n");
    tick();
    EXPECT_EQ(m_recorder.events, std::vector<int>{ui::kTextFieldEventDetachWithIME});
    EXPECT_FALSE(GXTextInputDispatcher::sharedDispatcher()->isAttached(field->getTextFieldRenderer()));
    EXPECT_STREQ(field->getText(), "");
}

TEST_F(TextFieldTest, CharactersAreCountedAndCutByTheirLeadBytes)
{
    struct Case {
        std::string text;
        int count;
        std::size_t bytesOfTwo;
    };
    const Case cases[] = {
        {"abc", 3, 2},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 3, 4},
        {"\xE2\x82\xAC"
         "a",
         2, 4},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 2, 8},
        {"a", 1, 1},
        {"\xF0\x9F", 1, 2},  // a cut-off character is never read past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // characterCount counts characters in the given number of bytes.
        EXPECT_EQ(UIGXTextField::characterCount(c.text.c_str(), c.text.size()), c.count);
        // prefixBytes gives the byte length of the first two characters: 2 for "abc", 4 for three
        // two-byte characters, and the whole length when the text holds fewer than two.
        EXPECT_EQ(UIGXTextField::prefixBytes(c.text, 2), c.bytesOfTwo);
    }
}

}  // namespace
}  // namespace gx::test
