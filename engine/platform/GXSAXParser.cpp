/*
 * Validates a whole XML document with tinyxml2, then walks its tree with an XmlSaxHander. The
 * handler turns each element start, element end and text node into a call on the delegator,
 * passing the parser as the context. Nothing reaches the delegator unless the document parsed and
 * has exactly one root element.
 */
#include "engine/platform/GXSAXParser.h"

#include <cstring>
#include <vector>

#include "engine/platform/GXCommon.h"
#include "engine/platform/GXFileUtils.h"

namespace gx {

GXSAXParser::GXSAXParser() : m_pDelegator(nullptr) {}

GXSAXParser::~GXSAXParser() = default;

bool GXSAXParser::init(const char*)
{
    return true;
}

void GXSAXParser::setDelegator(GXSAXDelegator* pDelegator)
{
    m_pDelegator = pDelegator;
}

bool GXSAXParser::parse(const char* pXMLData, unsigned int uDataLength)
{
    // Whitespace is kept, so the text runs reach the delegator exactly as written.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // Events for a partial tree would hand the reader a document that
    // silently lacks its end; a malformed document gives no events at all.
    if (document.Parse(pXMLData, uDataLength) != tinyxml2::XML_SUCCESS) {
        gxLog("GXSAXParser: malformed XML: %s", document.ErrorStr());
        return false;
    }
    // The XML library accepts several top-level elements; XML allows one.
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root || root->NextSiblingElement()) {
        gxLog("GXSAXParser: malformed XML: the document needs exactly one root element");
        return false;
    }
    // With no delegator, the call still checks that the document is well formed.
    if (!m_pDelegator) {
        return true;
    }
    XmlSaxHander handler(this);
    // Every visitor method returns true, so the walk covers the whole tree.
    return document.Accept(&handler);
}

bool GXSAXParser::parse(const char* pszFile)
{
    unsigned long size = 0;
    // A missing or empty file gives false without calling the buffer parser.
    unsigned char* buffer = GXFileUtils::sharedFileUtils()->getFileData(pszFile, "rt", &size);
    bool result = false;
    if (buffer && size > 0) {
        result = parse(reinterpret_cast<const char*>(buffer), static_cast<unsigned int>(size));
    }
    delete[] buffer;
    return result;
}

bool XmlSaxHander::VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* firstAttribute)
{
    std::vector<const char*> attributes;
    for (const tinyxml2::XMLAttribute* attribute = firstAttribute; attribute; attribute = attribute->Next()) {
        attributes.push_back(attribute->Name());
        attributes.push_back(attribute->Value());
    }
    // The array ends in a null pointer; an element with no attributes gets just that null. The
    // vector lives only during the call, which is why delegators must copy what they keep.
    attributes.push_back(nullptr);
    m_pParser->m_pDelegator->startElement(m_pParser, element.Value(), attributes.data());
    return true;
}

bool XmlSaxHander::VisitExit(const tinyxml2::XMLElement& element)
{
    m_pParser->m_pDelegator->endElement(m_pParser, element.Value());
    return true;
}

bool XmlSaxHander::Visit(const tinyxml2::XMLText& text)
{
    const char* value = text.Value();
    // The length is measured up to the first null byte of the node's value.
    m_pParser->m_pDelegator->textHandler(m_pParser, value, static_cast<int>(std::strlen(value)));
    return true;
}

}  // namespace gx
