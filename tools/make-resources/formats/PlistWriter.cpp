/*
 * Turns a Plist tree into XML property-list text. The factories set the kind and keep the value as
 * text, with numbers formatted once when built. appendValue walks the tree recursively and adds
 * four spaces of indent per level. plistXML wraps the result in the XML declaration and a plist
 * element, and writePlist hands the text to Output as bytes.
 */
#include "formats/PlistWriter.h"

#include <cstdio>

namespace resources {

namespace {

std::string escaped(const std::string& text)
{
    std::string out;
    // Only &, < and > in text and keys are replaced; every other character is copied unchanged.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void appendValue(std::string& xml, const Plist& value, const std::string& indent)
{
    switch (value.kind) {
    case Plist::String:
        xml += indent + "<string>" + escaped(value.text) + "</string>\n";
        break;
    case Plist::Integer:
        xml += indent + "<integer>" + value.text + "</integer>\n";
        break;
    case Plist::Real:
        xml += indent + "<real>" + value.text + "</real>\n";
        break;
    case Plist::Bool:
        // A flag is stored as the text "true" or "false" and compared here.
        xml += indent + (value.text == "true" ? "<true/>\n" : "<false/>\n");
        break;
    case Plist::Array:
        xml += indent + "<array>\n";
        for (const Plist& item : value.items) {
            appendValue(xml, item, indent + "    ");
        }
        xml += indent + "</array>\n";
        break;
    case Plist::Dict:
        xml += indent + "<dict>\n";
        // Keys are written in vector order, and a repeated key is written again.
        for (const auto& [key, item] : value.entries) {
            xml += indent + "    <key>" + escaped(key) + "</key>\n";
            appendValue(xml, item, indent + "    ");
        }
        xml += indent + "</dict>\n";
        break;
    }
}

}  // namespace

Plist Plist::string(const std::string& text)
{
    // The default kind is String, so setting the text is enough.
    Plist value;
    value.text = text;
    return value;
}

Plist Plist::integer(long number)
{
    Plist value;
    value.kind = Integer;
    value.text = std::to_string(number);
    return value;
}

Plist Plist::real(double number)
{
    char buffer[64];
    // %g keeps six significant digits: 0.1 gives "0.1" and 1e7 gives "1e+07".
    std::snprintf(buffer, sizeof buffer, "%g", number);
    Plist value;
    value.kind = Real;
    value.text = buffer;
    return value;
}

Plist Plist::boolean(bool flag)
{
    Plist value;
    value.kind = Bool;
    value.text = flag ? "true" : "false";
    return value;
}

Plist Plist::array(std::vector<Plist> items)
{
    Plist value;
    value.kind = Array;
    value.items = std::move(items);
    return value;
}

Plist Plist::dict(std::vector<std::pair<std::string, Plist>> entries)
{
    Plist value;
    value.kind = Dict;
    value.entries = std::move(entries);
    return value;
}

std::string plistXML(const Plist& root)
{
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n";
    appendValue(xml, root, "");
    xml += "</plist>\n";
    return xml;
}

void writePlist(const Output& out, const std::string& name, const Plist& root)
{
    const std::string xml = plistXML(root);
    out.writeBytes(name, std::vector<uint8_t>(xml.begin(), xml.end()));
}

}  // namespace resources
