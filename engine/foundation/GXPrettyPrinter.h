#pragma once

#include <string>

#include "engine/foundation/GXDataVisitor.h"

namespace gx {

// Renders a tree of values as indented text (the configuration's dump). Every
// visit appends; nested containers start on a new line at their own indent.
class GXPrettyPrinter : public GXDataVisitor {
public:
    explicit GXPrettyPrinter(int indentLevel);

    // Also rebuilds the indent: one tab per level.
    void setIndentLevel(int indentLevel);

    virtual void clear();
    virtual std::string getResult();

    void visitObject(const GXObject* p) override;
    void visitBool(const GXBool* p) override;
    void visitInteger(const GXInteger* p) override;
    void visitFloat(const GXFloat* p) override;
    void visitDouble(const GXDouble* p) override;
    void visitString(const GXString* p) override;
    void visitArray(const GXArray* p) override;
    void visitDictionary(const GXDictionary* p) override;
    void visitSet(const GXSet* p) override;

private:
    // The value's own rendering by a printer at the current level.
    std::string printNested(GXObject* pValue) const;
    // A container's frame: its opening tag raises the level, its closing tag lowers it.
    void openContainer(const char* tag);
    void closeContainer(const char* tag);
    // One labelled entry of a container, on a new line from the second entry on.
    void appendEntry(unsigned int index, const std::string& label, GXObject* pValue);

    int m_nIndentLevel;
    std::string m_sIndentStr;
    std::string m_sResult;
};

}  // namespace gx
