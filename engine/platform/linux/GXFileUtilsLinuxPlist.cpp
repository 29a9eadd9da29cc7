// The property-list side of the Linux file utilities: the XML property-list
// format read into and written from the engine's containers.
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <tinyxml2.h>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/platform/linux/gxAtomicWrite.h"

namespace gx {

namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;
using tinyxml2::XMLPrinter;

// Set while a caller reads a file whose fault it tells in its own words.
thread_local bool t_bFaultsAsDetails = false;

// Why a file gives no value: a line of the log, or only a detail of it for
// a caller that says what went wrong itself, so the user reads one line.
void tellFault(const char* format, ...) __attribute__((format(printf, 1, 2)));
void tellFault(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (t_bFaultsAsDetails) {
        gxLogDetail("%s", text);
    } else {
        gxLog("%s", text);
    }
}

bool isNamed(const XMLElement* element, const char* name)
{
    return std::strcmp(element->Name(), name) == 0;
}

// All the text inside an element (a comment may split it into several runs).
std::string textOf(const XMLElement* element)
{
    std::string text;
    for (const XMLNode* node = element->FirstChild(); node; node = node->NextSibling()) {
        if (node->ToText()) {
            text += node->Value();
        }
    }
    return text;
}

std::string trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The decimal text of an integer element, or false when it holds no integer.
bool integerText(const std::string& raw, std::string& out)
{
    const std::string text = trimmed(raw);
    if (text.empty() || text.find_first_not_of("+-0123456789") != std::string::npos) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end == '\0' && errno == 0) {
        out = std::to_string(value);
        return true;
    }
    // Above the signed range, the format still allows unsigned 64-bit values.
    errno = 0;
    const unsigned long long large = std::strtoull(text.c_str(), &end, 10);
    if (*end == '\0' && errno == 0 && text[0] != '-') {
        out = std::to_string(large);
        return true;
    }
    return false;
}

// The shortest decimal text that reads back as the same double.
bool realText(const std::string& raw, std::string& out)
{
    const std::string text = trimmed(raw);
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0') {
        return false;
    }
    char buffer[40];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof(buffer), "%.*g", precision, value);
        if (std::isnan(value) || std::strtod(buffer, nullptr) == value) {
            break;
        }
    }
    out = buffer;
    return true;
}

// The elements of an XML text, at most: every "<" that opens a start tag.
// Counted on the bytes, before the parser holds a node for each.
size_t elementsAtMost(const unsigned char* text, size_t size)
{
    size_t elements = 0;
    const unsigned char* end = text + size;
    for (const void* at = std::memchr(text, '<', size); at; at = std::memchr(text, '<', end - text)) {
        text = static_cast<const unsigned char*>(at) + 1;
        if (text < end && *text != '/' && *text != '!' && *text != '?') {
            ++elements;
        }
    }
    return elements;
}

bool isWritable(GXObject* object)
{
    return dynamic_cast<GXDictionary*>(object) || dynamic_cast<GXString*>(object) || dynamic_cast<GXArray*>(object);
}

}  // namespace

// Writes text so that it reads back byte for byte. The XML reader turns a
// carriage return into a line feed and drops text that is only white space,
// so those characters go out as character references.
class GXPlistPrinter : public XMLPrinter {
public:
    void pushExactText(const std::string& text)
    {
        // An empty push marks the element as holding text, so that closing it
        // adds no indentation inside.
        PushText("");
        const bool onlySpace = text.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
        std::string escaped;
        for (char c : text) {
            switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '\r':
                escaped += "&#13;";
                break;
            default:
                if (onlySpace) {
                    escaped += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
                } else {
                    escaped += c;
                }
            }
        }
        Write(escaped.c_str(), escaped.size());
    }
};

const XMLElement* GXFileUtilsLinux::readPlistValue(const std::string& filename, tinyxml2::XMLDocument& document)
{
    const std::string fullPath = fullPathForFilename(filename.c_str());
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(getFileData(fullPath.c_str(), "rb", &size));
    if (!data) {
        return nullptr;
    }
    // Real lists hold a few thousand elements; the parser's tree costs a few
    // hundred bytes each, and filling the engine's containers more.
    if (elementsAtMost(data.get(), size) > kMaxPlistElements) {
        tellFault("GXFileUtils: %s holds more than %zu elements: refused", fullPath.c_str(), kMaxPlistElements);
        return nullptr;
    }
    if (document.Parse(reinterpret_cast<const char*>(data.get()), size) != tinyxml2::XML_SUCCESS) {
        tellFault("GXFileUtils: %s is not a property list: %s", fullPath.c_str(), document.ErrorStr());
        return nullptr;
    }
    const XMLElement* value = document.RootElement();
    if (value && isNamed(value, "plist")) {
        value = value->FirstChildElement();
    }
    if (!value) {
        tellFault("GXFileUtils: %s holds no property list", fullPath.c_str());
    }
    return value;
}

GXDictionary* GXFileUtilsLinux::createGXDictionaryWithContentsOfFile(const std::string& filename)
{
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const XMLElement* value = readPlistValue(filename, document);
    if (!value) {
        return nullptr;
    }
    if (!isNamed(value, "dict")) {
        tellFault("GXFileUtils: %s holds no dictionary", filename.c_str());
        return nullptr;
    }
    auto* dict = new GXDictionary();
    if (!fillGXDict(value, dict)) {
        dict->release();
        return nullptr;
    }
    return dict;
}

GXDictionary* GXFileUtilsLinux::createGXDictionaryWithContentsOfFileQuietly(const std::string& filename)
{
    t_bFaultsAsDetails = true;
    GXDictionary* dict = createGXDictionaryWithContentsOfFile(filename);
    t_bFaultsAsDetails = false;
    return dict;
}

GXArray* GXFileUtilsLinux::createGXArrayWithContentsOfFile(const std::string& filename)
{
    auto* array = new GXArray();
    array->initWithCapacity(1);
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const XMLElement* value = readPlistValue(filename, document);
    if (!value) {
        return array;
    }
    // A broken file gives an empty array, never a part of its items.
    if (!isNamed(value, "array")) {
        gxLog("GXFileUtils: %s holds no array", filename.c_str());
    } else if (!fillGXArray(value, array)) {
        array->removeAllObjects();
    }
    return array;
}

bool GXFileUtilsLinux::fillGXDict(const XMLElement* plistDict, GXDictionary* dict)
{
    for (const XMLElement* key = plistDict->FirstChildElement(); key; key = key->NextSiblingElement()) {
        const XMLElement* value = key->NextSiblingElement();
        if (!isNamed(key, "key") || !value) {
            tellFault("GXFileUtils: property-list dictionary without key and value pairs on line %d",
                      key->GetLineNum());
            return false;
        }
        if (!addValueToGXDict(textOf(key), value, dict)) {
            return false;
        }
        key = value;
    }
    return true;
}

bool GXFileUtilsLinux::fillGXArray(const XMLElement* plistArray, GXArray* array)
{
    for (const XMLElement* item = plistArray->FirstChildElement(); item; item = item->NextSiblingElement()) {
        if (!addItemToGXArray(item, array)) {
            return false;
        }
    }
    return true;
}

GXObject* GXFileUtilsLinux::newObjectFromValue(const XMLElement* value, bool& ok)
{
    std::string text;
    if (isNamed(value, "dict")) {
        auto* dict = new GXDictionary();
        if (!fillGXDict(value, dict)) {
            dict->release();
            ok = false;
            return nullptr;
        }
        return dict;
    }
    if (isNamed(value, "array")) {
        auto* array = new GXArray();
        array->init();
        if (!fillGXArray(value, array)) {
            array->release();
            ok = false;
            return nullptr;
        }
        return array;
    }
    if (isNamed(value, "string")) {
        return new GXString(textOf(value));
    }
    if (isNamed(value, "true") || isNamed(value, "false")) {
        return new GXString(isNamed(value, "true") ? "1" : "0");
    }
    if ((isNamed(value, "integer") && integerText(textOf(value), text)) ||
        (isNamed(value, "real") && realText(textOf(value), text))) {
        return new GXString(text);
    }
    ok = isNamed(value, "date") || isNamed(value, "data");
    if (!ok) {
        tellFault("GXFileUtils: property list has an unreadable <%s> on line %d", value->Name(), value->GetLineNum());
    }
    return nullptr;
}

bool GXFileUtilsLinux::addValueToGXDict(const std::string& key, const XMLElement* value, GXDictionary* dict)
{
    bool ok = true;
    GXObject* object = newObjectFromValue(value, ok);
    if (!object) {
        return ok;
    }
    // The engine's dictionaries cannot hold an empty key; such an entry is
    // left out rather than stopping the program over a file.
    if (key.empty()) {
        gxLog("GXFileUtils: property-list entry with an empty key left out, line %d", value->GetLineNum());
    } else {
        dict->setObject(object, key);
    }
    object->release();
    return true;
}

bool GXFileUtilsLinux::addItemToGXArray(const XMLElement* item, GXArray* array)
{
    bool ok = true;
    GXObject* object = newObjectFromValue(item, ok);
    if (object) {
        array->addObject(object);
        object->release();
    }
    return ok;
}

bool GXFileUtilsLinux::writeToFile(GXDictionary* dict, const std::string& fullPath)
{
    GXPlistPrinter printer;
    printer.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\"");
    printer.PushUnknown(
        "DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    printer.OpenElement("plist");
    printer.PushAttribute("version", "1.0");
    addGXObjectToPlistArray(dict, printer);
    printer.CloseElement();
    return gxWriteFileAtomically(fullPath, printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

void GXFileUtilsLinux::addGXObjectToPlistDict(const char* key, GXObject* object, GXPlistPrinter& printer)
{
    if (!isWritable(object)) {
        return;
    }
    printer.OpenElement("key");
    printer.pushExactText(key);
    printer.CloseElement();
    addGXObjectToPlistArray(object, printer);
}

void GXFileUtilsLinux::addGXObjectToPlistArray(GXObject* object, GXPlistPrinter& printer)
{
    if (auto* dict = dynamic_cast<GXDictionary*>(object)) {
        printer.OpenElement("dict");
        GXDictElement* element = nullptr;
        GXDICT_FOREACH(dict, element)
        {
            addGXObjectToPlistDict(element->getStrKey(), element->getObject(), printer);
        }
        printer.CloseElement();
    } else if (auto* string = dynamic_cast<GXString*>(object)) {
        printer.OpenElement("string");
        printer.pushExactText(string->m_sString);
        printer.CloseElement();
    } else if (auto* array = dynamic_cast<GXArray*>(object)) {
        printer.OpenElement("array");
        GXObject* item = nullptr;
        GXARRAY_FOREACH(array, item)
        {
            addGXObjectToPlistArray(item, printer);
        }
        printer.CloseElement();
    }
}

}  // namespace gx
