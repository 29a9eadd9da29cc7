/*
 * An editable label that limits how many UTF-8 characters can be inserted. In password mode it
 * shows one mask string per character. Once it starts running it becomes its own delegate, and
 * each keyboard step then raises one of four flags that only the setters clear. insertText cuts
 * the inserted bytes at a character boundary, and both text-changing overrides rebuild the mask
 * from getString afterwards.
 */
#include "extensions/studio/widgets/UIGXTextField.h"

#include <algorithm>
#include <cstring>

#include "engine/foundation/gxCreate.h"

namespace gx::ui {

// A max length of 0 with the limit off means no cap. The mask defaults to one asterisk.
UIGXTextField::UIGXTextField()
    : m_bMaxLengthEnabled(false),
      m_nMaxLength(0),
      m_bPasswordEnabled(false),
      m_strPasswordStyleText("*"),
      m_bAttachWithIME(false),
      m_bDetachWithIME(false),
      m_bInsertText(false),
      m_bDeleteBackward(false)
{
}

UIGXTextField::~UIGXTextField() = default;

UIGXTextField* UIGXTextField::create(const char* placeHolder, const char* fontName, float fontSize)
{
    // The label always starts empty. The placeholder is set only after the label exists, and only
    // when one is given.
    UIGXTextField* field =
        gxCreate<UIGXTextField>([&](UIGXTextField* f) { return f->initWithString("", fontName, fontSize); });
    if (field && placeHolder) {
        field->setPlaceHolder(placeHolder);
    }
    return field;
}

void UIGXTextField::onStartRunning()
{
    GXTextFieldTTF::onStartRunning();
    setDelegate(this);
}

void UIGXTextField::insertText(const char* text, int len)
{
    std::string kept(text, static_cast<std::size_t>(len));
    // A newline is never cut, so it can still end the entry in a full field.
    if (kept != "\n" && m_bMaxLengthEnabled) {
        const int current = getCharCount();
        // A full field inserts nothing. In password mode the mask is shown again for the current
        // text.
        if (current >= m_nMaxLength) {
            if (m_bPasswordEnabled) {
                setPasswordText(getString());
            }
            return;
        }
        // Example: max 5, three characters present, "héllo" inserted (5 characters, 6 bytes). 3+5
        // > 5, so prefixBytes(kept, 2) gives 1+2 = 3 bytes, and "hé" is inserted.
        if (current + characterCount(kept.c_str(), kept.size()) > m_nMaxLength) {
            kept.resize(prefixBytes(kept, m_nMaxLength - current));
        }
    }
    GXTextFieldTTF::insertText(kept.c_str(), static_cast<int>(kept.size()));
    // When the field is empty, no mask is rebuilt.
    if (m_bPasswordEnabled && getCharCount() > 0) {
        setPasswordText(getString());
    }
}

void UIGXTextField::deleteBackward()
{
    GXTextFieldTTF::deleteBackward();
    if (m_bPasswordEnabled && getCharCount() > 0) {
        setPasswordText(getString());
    }
}

bool UIGXTextField::vetoAttach(GXTextFieldTTF* sender)
{
    // Each veto forwards to a virtual on* handler, so subclasses change the policy there.
    // Returning true refuses the step.
    return onAttachWithIME(sender);
}

bool UIGXTextField::vetoDetach(GXTextFieldTTF* sender)
{
    return onDetachWithIME(sender);
}

bool UIGXTextField::vetoInsertText(GXTextFieldTTF* sender, const char* text, int nLen)
{
    return onInsertText(sender, text, nLen);
}

bool UIGXTextField::vetoDeleteBackward(GXTextFieldTTF* sender, const char* delText, int nLen)
{
    return onDeleteBackward(sender, delText, nLen);
}

bool UIGXTextField::onAttachWithIME(GXTextFieldTTF*)
{
    m_bAttachWithIME = true;
    return false;
}

bool UIGXTextField::onDetachWithIME(GXTextFieldTTF*)
{
    m_bDetachWithIME = true;
    return false;
}

bool UIGXTextField::onInsertText(GXTextFieldTTF*, const char* text, int nLen)
{
    // A lone newline ends the entry; it is no insertion.
    if (nLen == 1 && text[0] == '\n') {
        return false;
    }
    m_bInsertText = true;
    // Example: max 4 with the limit on and 4 characters present refuses; 3 present accepts.
    return m_bMaxLengthEnabled && getCharCount() >= m_nMaxLength;
}

bool UIGXTextField::onDeleteBackward(GXTextFieldTTF*, const char*, int)
{
    m_bDeleteBackward = true;
    return false;
}

void UIGXTextField::setPasswordStyleText(const char* styleText)
{
    // Null and anything that is not exactly one byte are ignored, so a multibyte mask character is
    // refused.
    if (!styleText || std::strlen(styleText) != 1) {
        return;
    }
    const char c = styleText[0];
    // Only bytes 0x21 to 0x7E pass. A high byte is negative where char is signed, and the test
    // also rejects it.
    if (c < 0x21 || c > 0x7E) {
        return;
    }
    m_strPasswordStyleText = styleText;
}

void UIGXTextField::setPasswordText(const char* text)
{
    // Example: "abcd" with the limit on and max 3 gives "***".
    int count = characterCount(text, std::strlen(text));
    if (m_bMaxLengthEnabled && m_nMaxLength < count) {
        count = m_nMaxLength;
    }
    std::string mask;
    for (int i = 0; i < count; ++i) {
        mask += m_strPasswordStyleText;
    }
    GXLabelTTF::setString(mask.c_str());
}

int UIGXTextField::characterCount(const char* text, std::size_t length)
{
    int count = 0;
    for (std::size_t i = 0; i < length; ++i) {
        // Counts every byte whose top two bits are not 10, so "é" (C3 A9) counts once.
        count += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

std::size_t UIGXTextField::prefixBytes(const std::string& text, int count)
{
    std::size_t bytes = 0;
    // A count of 0 or less returns 0 bytes.
    for (int i = 0; i < count && bytes < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[bytes]);
        std::size_t length = 1;
        // The lead byte sets the length: F0 and above is 4, E0 is 3, C0 is 2, anything else is 1.
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        bytes += length;
    }
    // Clamps a truncated last character, e.g. a lone F0 at the end would reach 4 bytes past it.
    return std::min(bytes, text.size());
}

}  // namespace gx::ui
