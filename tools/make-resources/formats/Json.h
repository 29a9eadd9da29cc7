/*
 * Builds JSON text by concatenation: each factory returns a Json that already holds its finished
 * text, and array and object join their parts with commas in the order given. Numbers use six
 * significant digits. Strings are put in quotes exactly as passed. Members is the argument type
 * that object expects.
 */
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace resources {

// A JSON value written in the order given, so the file is the same each build.
struct Json {
    std::string text;

    static Json number(double value)
    {
        char buffer[32];
        // For example, 0.5 gives "0.5" and 1234567 gives "1.23457e+06".
        std::snprintf(buffer, sizeof(buffer), "%.6g", value);
        return {buffer};
    }
    static Json string(const std::string& value) { return {"\"" + value + "\""}; }
    static Json boolean(bool value) { return {value ? "true" : "false"}; }
    static Json array(const std::vector<Json>& items)
    {
        std::string text = "[";
        for (size_t i = 0; i < items.size(); ++i) {
            text += (i ? "," : "") + items[i].text;
        }
        return {text + "]"};
    }
    static Json object(const std::vector<std::pair<std::string, Json>>& members)
    {
        std::string text = "{";
        for (size_t i = 0; i < members.size(); ++i) {
            text += (i ? "," : "") + std::string("\"") + members[i].first + "\":" + members[i].second.text;
        }
        return {text + "}"};
    }
};

using Members = std::vector<std::pair<std::string, Json>>;

}  // namespace resources
