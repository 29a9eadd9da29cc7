#pragma once

#include <string>

#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/text_input_node/GXIMEDelegate.h"

namespace gx {

class GXTextFieldTTF;

// Lets the owner of a text field refuse each step of an edit: answering
// true refuses.
class GXTextFieldDelegate {
public:
    virtual bool vetoAttach(GXTextFieldTTF* /*sender*/) { return false; }
    virtual bool vetoDetach(GXTextFieldTTF* /*sender*/) { return false; }
    virtual bool vetoInsertText(GXTextFieldTTF* /*sender*/, const char* /*text*/, int /*nLen*/) { return false; }
    virtual bool vetoDeleteBackward(GXTextFieldTTF* /*sender*/, const char* /*delText*/, int /*nLen*/) { return false; }
    virtual bool vetoDraw(GXTextFieldTTF* /*sender*/) { return false; }

protected:
    ~GXTextFieldDelegate() = default;
};

// An editable TrueType label: typed text goes into it while it is attached
// to the keyboard, a placeholder shows while it is empty, and secure entry
// shows a bullet for each byte of the text. Return detaches it.
class GXTextFieldTTF : public GXLabelTTF, public GXIMEDelegate {
public:
    GXTextFieldTTF();
    ~GXTextFieldTTF() override;

    // The label's creators, making a text field with that text.
    static GXTextFieldTTF* create(const char* string, const char* fontName, float fontSize);
    static GXTextFieldTTF* create(const char* string, const char* fontName, float fontSize, const GXSize& dimensions,
                                  int hAlignment, int vAlignment);

    // The input text; the label shows it, its bullets or the placeholder.
    void setString(const char* text) override;
    const char* getString() override;

    // Attaching opens the keyboard, detaching closes it.
    bool attachToInput() override;
    bool detachFromInput() override;

    virtual GXTextFieldDelegate* getDelegate() { return m_pDelegate; }
    virtual void setDelegate(GXTextFieldDelegate* pDelegate) { m_pDelegate = pDelegate; }
    // Characters, not bytes.
    virtual int getCharCount() { return m_nCharCount; }
    virtual const _gxColor3B& getPlaceHolderColor() { return m_ColorSpaceHolder; }
    virtual void setPlaceHolderColor(const _gxColor3B& color) { m_ColorSpaceHolder = color; }
    virtual void setPlaceHolder(const char* text);
    virtual const char* getPlaceHolder() { return m_pPlaceHolder.c_str(); }
    virtual void setSecureTextEntry(bool value);
    virtual bool isSecureTextEntry() { return m_bSecureTextEntry; }

    bool canAttachToInput() override;
    bool canDetachFromInput() override;
    void insertText(const char* text, int len) override;
    void deleteBackward() override;
    const char* getInputText() override { return m_pInputText.c_str(); }
    // The field's box as drawn, placeholder included.
    bool containsLocation(const GXPoint& location) override;

    void draw() override;

protected:
    GXTextFieldDelegate* m_pDelegate;
    int m_nCharCount;
    std::string m_pInputText;
    std::string m_pPlaceHolder;
    _gxColor3B m_ColorSpaceHolder;
    bool m_bSecureTextEntry;
};

}  // namespace gx
