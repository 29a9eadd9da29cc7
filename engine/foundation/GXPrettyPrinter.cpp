/*
 * Builds the indented text dump by visiting values. Scalars append their own text to the result. A
 * container writes an opening tag, renders each member with a fresh printer at the raised level,
 * and writes a closing tag at the restored level. Because each member gets its own printer, this
 * printer's result and indent change only through its own open, append and close steps.
 */
#include "engine/foundation/GXPrettyPrinter.h"

#include <cstdio>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXBool.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXDouble.h"
#include "engine/foundation/GXFloat.h"
#include "engine/foundation/GXInteger.h"
#include "engine/foundation/GXSet.h"
#include "engine/foundation/GXString.h"

namespace gx {

namespace {

template <typename... Args>
std::string format(const char* pszFormat, Args... args)
{
    // The first call only measures: with a null buffer, snprintf returns the needed length without
    // the terminator. A negative result gives an empty string.
    int length = std::snprintf(nullptr, 0, pszFormat, args...);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    // Passing size()+1 lets snprintf put its terminator in the string's own trailing null slot.
    // For example, "%d" of 42 writes 2 characters plus that terminator.
    std::snprintf(text.data(), text.size() + 1, pszFormat, args...);
    return text;
}

}  // namespace

GXPrettyPrinter::GXPrettyPrinter(int indentLevel)
{
    setIndentLevel(indentLevel);
}

void GXPrettyPrinter::clear()
{
    m_sResult.clear();
}

std::string GXPrettyPrinter::getResult()
{
    return m_sResult;
}

void GXPrettyPrinter::setIndentLevel(int indentLevel)
{
    m_nIndentLevel = indentLevel;
    // A negative level gives no tabs instead of a bad length.
    m_sIndentStr.assign(static_cast<size_t>(indentLevel > 0 ? indentLevel : 0), '\t');
}

std::string GXPrettyPrinter::printNested(GXObject* pValue) const
{
    // The nested printer starts at this printer's level, which openContainer has already raised. A
    // container inside a container therefore opens one tab deeper.
    GXPrettyPrinter nested(m_nIndentLevel);
    pValue->acceptVisitor(nested);
    return nested.getResult();
}

void GXPrettyPrinter::visitObject(const GXObject* p)
{
    m_sResult += format("%p", static_cast<const void*>(p));
}

void GXPrettyPrinter::visitBool(const GXBool* p)
{
    m_sResult += p->getValue() ? "true" : "false";
}

void GXPrettyPrinter::visitInteger(const GXInteger* p)
{
    m_sResult += format("%d", p->getValue());
}

void GXPrettyPrinter::visitFloat(const GXFloat* p)
{
    m_sResult += format("%f", static_cast<double>(p->getValue()));
}

void GXPrettyPrinter::visitDouble(const GXDouble* p)
{
    m_sResult += format("%lf", p->getValue());
}

void GXPrettyPrinter::visitString(const GXString* p)
{
    m_sResult += p->getCString();
}

void GXPrettyPrinter::openContainer(const char* tag)
{
    // Each tag gets its own line: an array at level 0 writes "\n<array>\n" and then prints its
    // entries at level 1.
    m_sResult += "\n" + m_sIndentStr + "<" + tag + ">\n";
    setIndentLevel(m_nIndentLevel + 1);
}

void GXPrettyPrinter::appendEntry(unsigned int index, const std::string& label, GXObject* pValue)
{
    if (index > 0) {
        m_sResult += "\n";
    }
    m_sResult += label + printNested(pValue);
}

void GXPrettyPrinter::closeContainer(const char* tag)
{
    setIndentLevel(m_nIndentLevel - 1);
    m_sResult += "\n" + m_sIndentStr + "</" + tag + ">";
}

void GXPrettyPrinter::visitArray(const GXArray* p)
{
    openContainer("array");
    unsigned int i = 0;
    GXObject* element = nullptr;
    GXARRAY_FOREACH(p, element)
    {
        // Each label holds the indent and a two-digit index, e.g. a tab followed by "03: " for the
        // fourth element at level 1.
        appendEntry(i, format("%s%02u: ", m_sIndentStr.c_str(), i), element);
        ++i;
    }
    closeContainer("array");
}

void GXPrettyPrinter::visitDictionary(const GXDictionary* p)
{
    openContainer("dict");
    unsigned int i = 0;
    GXDictElement* element = nullptr;
    GXDICT_FOREACH(p, element)
    {
        appendEntry(i++, m_sIndentStr + element->getStrKey() + ": ", element->getObject());
    }
    closeContainer("dict");
}

void GXPrettyPrinter::visitSet(const GXSet* p)
{
    openContainer("set");
    unsigned int i = 0;
    // Members arrive in the set's address order, and their label is only the indent.
    for (GXObject* member : *p) {
        appendEntry(i++, m_sIndentStr, member);
    }
    closeContainer("set");
    // Unlike the array and the dictionary, the set ends its own line.
    m_sResult += "\n";
}

}  // namespace gx
