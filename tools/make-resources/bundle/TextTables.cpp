/*
 * Builds paired English and Korean text plists from plain text sources. For each name in kTables,
 * readTable parses text/NAME.txt under the source folder into two dictionaries that hold the same
 * keys in file order. writeTextTables then writes them as NAME_en.plist and NAME_ko.plist.
 */
#include "bundle/TextTables.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "formats/PlistWriter.h"

namespace resources {

namespace {

const char* const kTables[] = {"gameplay", "tutorial", "userstat", "equip", "online", "interface"};

std::string trim(const std::string& text)
{
    // Trims spaces only, not tabs; a line of nothing but spaces becomes empty.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "key | English | Korean" a line; "#" starts a comment line.
void readTable(const std::string& name, Plist& english, Plist& korean)
{
    const std::string path = std::string(MAKE_RESOURCES_SOURCE_DIR) + "/bundle/text/" + name + ".txt";
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Only a '#' in the first column starts a comment.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto first = line.find(" | ");
        // The second " | " is looked for after the first, so any further separators stay in the
        // Korean text.
        const auto second = first == std::string::npos ? first : line.find(" | ", first + 3);
        if (second == std::string::npos) {
            throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": expected key | English | Korean");
        }
        const std::string key = trim(line.substr(0, first));
        // Keys are not checked for repeats; each line appends one entry to both dictionaries.
        english.entries.emplace_back(key, Plist::string(trim(line.substr(first + 3, second - first - 3))));
        korean.entries.emplace_back(key, Plist::string(trim(line.substr(second + 3))));
    }
}

}  // namespace

void writeTextTables(const Output& out)
{
    for (const char* name : kTables) {
        Plist english = Plist::dict({});
        Plist korean = Plist::dict({});
        readTable(name, english, korean);
        writePlist(out, std::string(name) + "_en.plist", english);
        writePlist(out, std::string(name) + "_ko.plist", korean);
    }
}

}  // namespace resources
