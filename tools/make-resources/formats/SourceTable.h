#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace resources {

// One line of a plain-text source table: fields split at blanks, with the
// file and line it came from for error messages.
struct SourceLine {
    std::string file;
    int number = 0;
    std::vector<std::string> fields;

    std::runtime_error error(const std::string& message) const;
    // The field as a whole number above zero, or an error naming the line.
    unsigned int positive(size_t index) const;
};

// The line up to its comment: a '#' at the start of a word and the rest of the
// line; one inside a word is part of it ("ui.svg#button", "c#4").
std::string withoutComment(const std::string& line);

// The lines of a table; blank lines and comments (a word starting with
// "#" and the rest of its line) are skipped.
std::vector<SourceLine> readSourceTable(const std::string& path);

}  // namespace resources
