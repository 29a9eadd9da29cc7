#pragma once

#include <tinyxml2.h>

namespace gx {

// Receives the events of a parse. Every text handed over belongs to the parser
// and is valid only during the call: a delegator copies what it keeps.
class GXSAXDelegator {
public:
    // atts holds name, value, name, value... in document order, then a null pointer.
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    virtual void textHandler(void* ctx, const char* s, int len) = 0;

protected:
    ~GXSAXDelegator() = default;
};

// Event-style XML reading: the document is parsed whole, then its tree is
// walked in document order and each element start, element end and text run
// goes to the delegator.
class GXSAXParser {
public:
    GXSAXParser();
    ~GXSAXParser();

    // The encoding is not used; always true.
    bool init(const char* pszEncoding);
    void setDelegator(GXSAXDelegator* pDelegator);

    // Parses a buffer. A malformed document is reported with a log line and
    // false, and the delegator then receives no events at all.
    bool parse(const char* pXMLData, unsigned int uDataLength);
    // Reads the file through the file utilities and parses it; an empty or
    // unreadable file gives false.
    bool parse(const char* pszFile);

private:
    GXSAXDelegator* m_pDelegator;

    friend class XmlSaxHander;
};

// Turns tinyxml2's tree walk into the parser's delegator calls; lives for one parse.
class XmlSaxHander : public tinyxml2::XMLVisitor {
public:
    explicit XmlSaxHander(GXSAXParser* pParser) : m_pParser(pParser) {}

    bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* firstAttribute) override;
    bool VisitExit(const tinyxml2::XMLElement& element) override;
    bool Visit(const tinyxml2::XMLText& text) override;

private:
    GXSAXParser* m_pParser;
};

}  // namespace gx
