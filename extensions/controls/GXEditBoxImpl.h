#pragma once

#include <string>

#include "engine/foundation/GXObject.h"

namespace gx::extension {

// What the edit box's platform side needs of the engine side: the edit box
// node, whose events a script may handle, the delegate that hears of the
// editing, and the implementation that holds the text and its limit.
class GXEditBox : public GXObject {
public:
    // The script handler of the box's events; 0 for none.
    virtual int getScriptEditBoxHandler() { return 0; }
};

class GXEditBoxDelegate {
public:
    virtual ~GXEditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(GXEditBox* /*editBox*/) {}
    virtual void editBoxEditingDidEnd(GXEditBox* /*editBox*/) {}
    virtual void editBoxTextChanged(GXEditBox* /*editBox*/, const std::string& /*text*/) {}
    virtual void editBoxReturn(GXEditBox* editBox) = 0;
};

class GXEditBoxImpl {
public:
    virtual ~GXEditBoxImpl() = default;

    GXEditBoxDelegate* getDelegate() { return m_pDelegate; }
    GXEditBox* getGXEditBox() { return m_pEditBox; }

    // Below 0 for no limit; counted in UTF-16 units.
    virtual int getMaxLength() = 0;
    virtual const char* getText() = 0;
    virtual void setText(const char* pText) = 0;
    virtual void onEndEditing() = 0;

protected:
    GXEditBoxDelegate* m_pDelegate = nullptr;
    GXEditBox* m_pEditBox = nullptr;
};

}  // namespace gx::extension
