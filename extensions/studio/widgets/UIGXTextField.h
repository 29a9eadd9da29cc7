#pragma once

#include <string>

#include "engine/text_input_node/GXTextFieldTTF.h"

namespace gx::ui {

// The text field widget's renderer: the engine's editable label with a
// maximum length in characters, a password mode that shows one mask
// character per character, and four flags raised by the keyboard's steps,
// which the widget turns into events once a frame. It is its own delegate
// once it runs.
class UIGXTextField : public GXTextFieldTTF, public GXTextFieldDelegate {
public:
    UIGXTextField();
    ~UIGXTextField() override;

    // Empty text in that font, showing the placeholder; null when the label cannot be made.
    static UIGXTextField* create(const char* placeHolder, const char* fontName, float fontSize);

    void onStartRunning() override;
    // Cuts what would pass the maximum length, never inside a character.
    void insertText(const char* text, int len) override;
    void deleteBackward() override;

    bool vetoAttach(GXTextFieldTTF* sender) override;
    bool vetoDetach(GXTextFieldTTF* sender) override;
    bool vetoInsertText(GXTextFieldTTF* sender, const char* text, int nLen) override;
    bool vetoDeleteBackward(GXTextFieldTTF* sender, const char* delText, int nLen) override;
    // Each raises its flag and refuses nothing but an insertion into a full field.
    virtual bool onAttachWithIME(GXTextFieldTTF* sender);
    virtual bool onDetachWithIME(GXTextFieldTTF* sender);
    virtual bool onInsertText(GXTextFieldTTF* sender, const char* text, int nLen);
    virtual bool onDeleteBackward(GXTextFieldTTF* sender, const char* delText, int nLen);

    void setMaxLengthEnabled(bool enabled) { m_bMaxLengthEnabled = enabled; }
    bool isMaxLengthEnabled() const { return m_bMaxLengthEnabled; }
    void setMaxLength(int length) { m_nMaxLength = length; }
    int getMaxLength() const { return m_nMaxLength; }
    void setPasswordEnabled(bool enabled) { m_bPasswordEnabled = enabled; }
    bool isPasswordEnabled() const { return m_bPasswordEnabled; }
    // Only one printable character other than the space is taken.
    void setPasswordStyleText(const char* styleText);
    const char* getPasswordStyleText() const { return m_strPasswordStyleText.c_str(); }
    // Shows the mask for that text, no longer than the maximum length.
    void setPasswordText(const char* text);

    void setAttachWithIME(bool attach) { m_bAttachWithIME = attach; }
    bool getAttachWithIME() const { return m_bAttachWithIME; }
    void setDetachWithIME(bool detach) { m_bDetachWithIME = detach; }
    bool getDetachWithIME() const { return m_bDetachWithIME; }
    void setInsertText(bool insert) { m_bInsertText = insert; }
    bool getInsertText() const { return m_bInsertText; }
    void setDeleteBackward(bool deleteBackward) { m_bDeleteBackward = deleteBackward; }
    bool getDeleteBackward() const { return m_bDeleteBackward; }

    // The number of UTF-8 characters in the first length bytes.
    static int characterCount(const char* text, std::size_t length);
    // The bytes of text's first count characters, each as long as its lead
    // byte says, never past the end.
    static std::size_t prefixBytes(const std::string& text, int count);

protected:
    bool m_bMaxLengthEnabled;
    int m_nMaxLength;
    bool m_bPasswordEnabled;
    std::string m_strPasswordStyleText;
    bool m_bAttachWithIME;
    bool m_bDetachWithIME;
    bool m_bInsertText;
    bool m_bDeleteBackward;
};

}  // namespace gx::ui
