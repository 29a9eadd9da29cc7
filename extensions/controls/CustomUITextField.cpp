/*
 * Keeps a one-line text as UTF-8 bytes and reports lengths and ranges to its delegate in UTF-16
 * units. Every edit goes through replace, which asks the delegate first and then runs the
 * editing-changed action. Focus moves through becomeFirstResponder and resignFirstResponder, which
 * ask the delegate for consent. Both need the field to be on the shared surface view: it must be
 * added before it can take the keyboard. Each frame, drawOverFrame turns the field's view-point
 * frame into design coordinates and draws the text with a label kept for later frames.
 */
#include "extensions/controls/CustomUITextField.h"

#include "engine/GXDirector.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/platform/GXEGLViewProtocol.h"
#include "engine/platform/GXPlatformMacros.h"

namespace gx::extension {

// Two units for characters beyond the first plane, whose lead bytes are 0xF0 and up.
unsigned int CustomUITextField::utf16Length(const std::string& text)
{
    // Continuation bytes (0x80 to 0xBF) add nothing, so each character counts once, at its lead
    // byte. For example, "a" followed by a two-byte and a four-byte character is 7 bytes and comes
    // out as 1 + 1 + 2 = 4 units.
    unsigned int units = 0;
    for (unsigned char byte : text) {
        if (byte < 0x80 || byte >= 0xC0) {
            units += byte >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

CustomUITextField::CustomUITextField(const GXRect& frame) : m_tFrame(frame) {}

CustomUITextField::~CustomUITextField()
{
    removeFromSuperview();
    GX_SAFE_RELEASE(m_pLabel);
}

GXRect CustomUITextField::textRectForBounds(const GXRect& bounds) const
{
    const GXSurfaceViewProtocol* view = GXSurfaceViewProtocol::sharedSurfaceView();
    const float contentScale = view ? view->getContentScaleFactor() : 1.0f;
    // Without a GL view nothing enlarges the design yet.
    const GXEGLViewProtocol* glView = GXDirector::sharedDirector()->getOpenGLView();
    const float designScale = glView ? glView->getScaleX() : 1.0f;
    // For example, with a GL view scale of 2 and a content scale of 2 the inset is 5 points, so a
    // 100 by 40 frame gives an 90 by 30 text rect.
    const float inset = designScale * 5.0f / contentScale;
    return GXRect(bounds.origin.x + inset, bounds.origin.y + inset, bounds.size.width - 2 * inset,
                  bounds.size.height - 2 * inset);
}

void CustomUITextField::addToSuperview()
{
    // The assignment inside the test leaves m_pSuperview null when there is no shared view, so a
    // later becomeFirstResponder fails.
    if (!m_pSuperview && (m_pSuperview = GXSurfaceViewProtocol::sharedSurfaceView())) {
        m_pSuperview->addSubview(this);
    }
}

void CustomUITextField::removeFromSuperview()
{
    if (m_pSuperview) {
        // Focus is dropped here without asking the delegate, so no end-editing step runs.
        m_bFirstResponder = false;
        m_pSuperview->removeSubview(this);
        m_pSuperview = nullptr;
    }
}

bool CustomUITextField::becomeFirstResponder()
{
    if (m_bFirstResponder) {
        return true;
    }
    if (!m_pSuperview || (m_pDelegate && !m_pDelegate->textFieldShouldBeginEditing(this))) {
        return false;
    }
    m_bFirstResponder = true;
    m_pSuperview->subviewDidBecomeFirstResponder(this);
    return true;
}

bool CustomUITextField::resignFirstResponder()
{
    if (!m_bFirstResponder) {
        return true;
    }
    if (m_pDelegate && !m_pDelegate->textFieldShouldEndEditing(this)) {
        return false;
    }
    m_bFirstResponder = false;
    if (m_pSuperview) {
        m_pSuperview->subviewDidResignFirstResponder(this);
    }
    return true;
}

void CustomUITextField::replace(const GXTextRange& range, size_t byteStart, size_t byteLength,
                                const std::string& replacement)
{
    // A refusal leaves both the text and the editing-changed action untouched.
    if (m_pDelegate && !m_pDelegate->textFieldShouldChangeCharacters(this, range, replacement)) {
        return;
    }
    // The delegate sees the range in UTF-16 units, while the string is cut at byte offsets, so
    // callers must pass both for the same span.
    m_strText.replace(byteStart, byteLength, replacement);
    if (m_editingChanged) {
        m_editingChanged();
    }
}

void CustomUITextField::insertText(const std::string& text)
{
    if (text == "\n") {
        if (m_pDelegate) {
            m_pDelegate->textFieldShouldReturn(this);
        }
        return;
    }
    // One line only: what follows a line feed is not typed.
    const std::string line = text.substr(0, text.find('\n'));
    if (!line.empty()) {
        // Typing always appends: the range starts at the current length and replaces nothing.
        replace({utf16Length(m_strText), 0}, m_strText.size(), 0, line);
    }
}

void CustomUITextField::deleteBackward()
{
    if (m_strText.empty()) {
        return;
    }
    size_t start = m_strText.size() - 1;
    // Steps back over continuation bytes to the last character's lead byte, so a multi-byte
    // character is deleted whole.
    while (start > 0 && (static_cast<unsigned char>(m_strText[start]) & 0xC0) == 0x80) {
        --start;
    }
    const std::string last = m_strText.substr(start);
    const unsigned int units = utf16Length(last);
    replace({utf16Length(m_strText) - units, units}, start, last.size(), "");
}

void CustomUITextField::drawOverFrame()
{
    const GXEGLViewProtocol* glView = GXDirector::sharedDirector()->getOpenGLView();
    if (m_bHidden || !m_pSuperview || !glView || m_strText.empty() || m_fFontSize < 1.0f) {
        return;
    }
    if (!m_pLabel) {
        m_pLabel = GXLabelTTF::create(m_strText.c_str(), "Helvetica", m_fFontSize);
        m_pLabel->retain();
        m_pLabel->setAnchorPoint(GXPoint(0, 0.5f));
    }
    m_pLabel->setString(m_strText.c_str());
    m_pLabel->setFontSize(m_fFontSize);

    // From the view's points, top down, to design coordinates, bottom up.
    const float contentScale = m_pSuperview->getContentScaleFactor();
    const float viewHeight = m_pSuperview->getBounds().size.height;
    const GXRect& viewport = glView->getViewPortRect();
    const GXRect text = textRectForBounds(m_tFrame);
    // For example, a text rect origin of (20, 100) and height of 40 in a view 480 points high,
    // with content scale 2, a zero viewport origin and GL scale 2, gives x = 20 and y = (480 -
    // 120) * 2 / 2 = 360. This is the left middle of the text, which matches the label's anchor.
    const float x = (text.origin.x * contentScale - viewport.origin.x) / glView->getScaleX();
    const float middle = viewHeight - (text.origin.y + text.size.height / 2);
    const float y = (middle * contentScale - viewport.origin.y) / glView->getScaleY();
    m_pLabel->setPosition(GXPoint(x, y));
    m_pLabel->drawSubtree();
}

}  // namespace gx::extension
