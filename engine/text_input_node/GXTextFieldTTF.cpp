/*
 * Keeps an editable label's input text in m_pInputText and shows it through the label. setString
 * stores the text, picks the bullets, the text itself or the placeholder for display, and recounts
 * characters. Keyboard input arrives from the dispatcher as insertText and deleteBackward, and
 * each is offered to the optional GXTextFieldDelegate for a veto before the text changes.
 * Attaching and detaching go through the dispatcher and open or close the platform keyboard only
 * when they succeed. The destructor closes the keyboard for the attached field.
 */
#include "engine/text_input_node/GXTextFieldTTF.h"

#include <cstring>

#include "engine/GXDirector.h"
#include "engine/foundation/gxCreate.h"
#include "engine/platform/GXEGLViewProtocol.h"
#include "engine/text_input_node/GXTextInputDispatcher.h"

namespace gx {

namespace {

// Bytes of UTF-8 that start a character: all but the continuation bytes.
bool startsCharacter(unsigned char byte)
{
    // Continuation bytes run from 0x80 through 0xBF, and ASCII and lead bytes fall outside that
    // range, so counting these bytes counts characters. For example, the two bytes 0xC3 0xA9 count
    // as one.
    return byte < 0x80 || byte > 0xBF;
}

int countCharacters(const char* text, size_t length)
{
    int count = 0;
    // Counts up to length bytes, not up to a terminator, so the text need not end in a null.
    for (size_t i = 0; i < length; ++i) {
        count += startsCharacter(static_cast<unsigned char>(text[i])) ? 1 : 0;
    }
    return count;
}

// The keyboard follows the field: open while one is attached.
void setKeyboardOpen(bool open)
{
    // With no GL view there is no keyboard to change, so the call is skipped.
    if (GXEGLViewProtocol* view = GXDirector::sharedDirector()->getOpenGLView()) {
        view->setIMEKeyboardState(open);
    }
}

// Appended once for each byte of input in secure mode, so a two-byte character shows as two of
// these.
const char kBullet[] = "\xE2\x80\xA2";

}  // namespace

// The placeholder colour starts as mid grey, with no delegate, no text and secure entry off.
GXTextFieldTTF::GXTextFieldTTF()
    : m_pDelegate(nullptr), m_nCharCount(0), m_ColorSpaceHolder({127, 127, 127}), m_bSecureTextEntry(false)
{
}

// Leaving the keyboard open for a field that no longer exists would leave
// the view taking keys for nothing, so the attached field closes it as it goes.
GXTextFieldTTF::~GXTextFieldTTF()
{
    // Only the attached field closes the keyboard. removeDelegate drops it without detach calls,
    // so no consent is asked. The base destructor then calls removeDelegate again, which finds it
    // unlisted and returns.
    if (GXTextInputDispatcher::sharedDispatcher()->isAttached(this)) {
        GXTextInputDispatcher::sharedDispatcher()->removeDelegate(this);
        setKeyboardOpen(false);
    }
}

GXTextFieldTTF* GXTextFieldTTF::create(const char* string, const char* fontName, float fontSize)
{
    // Defaults to no fixed dimensions, centred horizontally and aligned to the top.
    return create(string, fontName, fontSize, GXSizeZero, kGXTextAlignmentCenter, kGXVerticalTextAlignmentTop);
}

GXTextFieldTTF* GXTextFieldTTF::create(const char* string, const char* fontName, float fontSize,
                                       const GXSize& dimensions, int hAlignment, int vAlignment)
{
    return gxCreate<GXTextFieldTTF>([&](GXTextFieldTTF* field) {
        return field->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

bool GXTextFieldTTF::attachToInput()
{
    // The keyboard opens only when the dispatcher agreed, so a refused attach leaves it as it was.
    const bool attached = GXIMEDelegate::attachToInput();
    if (attached) {
        setKeyboardOpen(true);
    }
    return attached;
}

bool GXTextFieldTTF::detachFromInput()
{
    const bool detached = GXIMEDelegate::detachFromInput();
    if (detached) {
        setKeyboardOpen(false);
    }
    return detached;
}

bool GXTextFieldTTF::canAttachToInput()
{
    // With no delegate the field always consents; otherwise the delegate's veto decides.
    return !m_pDelegate || !m_pDelegate->vetoAttach(this);
}

bool GXTextFieldTTF::canDetachFromInput()
{
    return !m_pDelegate || !m_pDelegate->vetoDetach(this);
}

bool GXTextFieldTTF::containsLocation(const GXPoint& location)
{
    const GXSize size = getContentSize();
    // The location is converted into node space and tested against the content box from (0,0),
    // which is the label's box, so it covers the placeholder while the field is empty. A field
    // that is not running never contains a point.
    return isRunning() && GXRect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(location));
}

void GXTextFieldTTF::insertText(const char* text, int len)
{
    // Only the bytes before the first line feed are inserted. For "ab\ncd", 2 bytes are kept and
    // "cd" is dropped.
    const char* newline = static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(len)));
    const int kept = newline ? static_cast<int>(newline - text) : len;
    if (kept > 0) {
        // A veto on the text returns before the line feed is handled, so the field stays attached.
        if (m_pDelegate && m_pDelegate->vetoInsertText(this, text, kept)) {
            return;
        }
        m_nCharCount += countCharacters(text, static_cast<size_t>(kept));
        // The whole joined text goes through setString, which also refreshes the display and the
        // character count.
        const std::string joined = m_pInputText + std::string(text, static_cast<size_t>(kept));
        setString(joined.c_str());
    }
    if (!newline) {
        return;
    }
    // Return ends the entry, unless the delegate wants the line feed.
    if (m_pDelegate && m_pDelegate->vetoInsertText(this, "\n", 1)) {
        return;
    }
    // Return detaches the field, which closes the keyboard if the dispatcher allows it. The line
    // feed itself is never stored.
    detachFromInput();
}

void GXTextFieldTTF::deleteBackward()
{
    const size_t length = m_pInputText.size();
    if (length == 0) {
        return;
    }
    // Walks back from the last byte over continuation bytes to the lead byte, so one whole UTF-8
    // character is removed. For "aé" (3 bytes), start is 1 and 2 bytes go. The walk stops at 0
    // even if byte 0 is a continuation byte.
    size_t start = length - 1;
    while (start > 0 && !startsCharacter(static_cast<unsigned char>(m_pInputText[start]))) {
        --start;
    }
    const size_t deleted = length - start;
    // The delegate sees the bytes about to go, as a pointer into the current text with their byte
    // count.
    if (m_pDelegate && m_pDelegate->vetoDeleteBackward(this, m_pInputText.c_str() + start, static_cast<int>(deleted))) {
        return;
    }
    // Deleting the only character empties the field, and the label is given the placeholder
    // directly rather than through setString.
    if (deleted >= length) {
        m_pInputText.clear();
        m_nCharCount = 0;
        GXLabelTTF::setString(m_pPlaceHolder.c_str());
        return;
    }
    // The rest goes through setString so the bullets and the count follow.
    const std::string shorter = m_pInputText.substr(0, start);
    setString(shorter.c_str());
}

void GXTextFieldTTF::setString(const char* text)
{
    // A null pointer clears the text.
    m_pInputText = text ? text : "";
    std::string shown;
    if (m_bSecureTextEntry) {
        for (size_t i = 0; i < m_pInputText.size(); ++i) {
            shown += kBullet;
        }
    } else {
        shown = m_pInputText;
    }
    // Empty text shows the placeholder, whatever the secure setting.
    GXLabelTTF::setString(m_pInputText.empty() ? m_pPlaceHolder.c_str() : shown.c_str());
    m_nCharCount = countCharacters(m_pInputText.c_str(), m_pInputText.size());
}

const char* GXTextFieldTTF::getString()
{
    return m_pInputText.c_str();
}

void GXTextFieldTTF::setPlaceHolder(const char* text)
{
    m_pPlaceHolder = text ? text : "";
    // The placeholder reaches the label only while there is no input text; otherwise it is kept
    // for later.
    if (m_pInputText.empty()) {
        GXLabelTTF::setString(m_pPlaceHolder.c_str());
    }
}

void GXTextFieldTTF::setSecureTextEntry(bool value)
{
    if (m_bSecureTextEntry != value) {
        m_bSecureTextEntry = value;
        // A copy is passed so that setString never reads from the string it is assigning to.
        const std::string text = m_pInputText;
        setString(text.c_str());
    }
}

void GXTextFieldTTF::draw()
{
    // A veto skips drawing entirely, including the placeholder.
    if (m_pDelegate && m_pDelegate->vetoDraw(this)) {
        return;
    }
    if (!m_pInputText.empty()) {
        GXLabelTTF::draw();
        return;
    }
    // The placeholder draws in its own colour. The label's colour is swapped out for one draw and
    // then restored, so getColor still reports the text colour.
    const _gxColor3B color = getColor();
    setColor(m_ColorSpaceHolder);
    GXLabelTTF::draw();
    setColor(color);
}

}  // namespace gx
