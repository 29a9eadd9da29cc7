#pragma once

#include <string>
#include <utility>
#include <vector>

#include "formats/Output.h"

namespace resources {

// A property-list value: text, number, flag, array or dictionary (entries in
// the order given).
struct Plist {
    enum Kind { String, Integer, Real, Bool, Array, Dict };
    Kind kind = String;
    std::string text;
    std::vector<Plist> items;
    std::vector<std::pair<std::string, Plist>> entries;

    static Plist string(const std::string& text);
    static Plist integer(long value);
    static Plist real(double value);
    static Plist boolean(bool value);
    static Plist array(std::vector<Plist> items);
    static Plist dict(std::vector<std::pair<std::string, Plist>> entries);
};

// The XML form of a property list with the value as its root.
std::string plistXML(const Plist& root);
void writePlist(const Output& out, const std::string& name, const Plist& root);

}  // namespace resources
