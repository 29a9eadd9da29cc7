/*
 * Splits plain-text table files into SourceLine records and turns fields into pixel sizes, with
 * errors that name the file and line. readSourceTable strips each line through withoutComment
 * before splitting it at blanks.
 */
#include "formats/SourceTable.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace resources {

std::runtime_error SourceLine::error(const std::string& message) const
{
    return std::runtime_error(file + ":" + std::to_string(number) + ": " + message);
}

unsigned int SourceLine::positive(size_t index) const
{
    const std::string& text = fields.at(index);
    size_t used = 0;
    long value = 0;
    try {
        value = std::stol(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // "12px" stops parsing at 2 of its 4 characters and fails, as does any field stol rejected,
    // since used was reset to 0; accepted values run from 1 to 16384.
    if (used != text.size() || value <= 0 || value > 16384) {
        throw error("'" + text + "' is not a size in pixels");
    }
    return static_cast<unsigned int>(value);
}

std::string withoutComment(const std::string& line)
{
    for (size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at + 1)) {
        if (at == 0 || std::isspace(static_cast<unsigned char>(line[at - 1]))) {
            return line.substr(0, at);
        }
    }
    return line;
}

std::vector<SourceLine> readSourceTable(const std::string& path)
{
    std::ifstream input(path);
    if (!input) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<SourceLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(input, text)) {
        // Counted before blank lines are dropped, so the numbers match the file's own lines.
        ++number;
        text = withoutComment(text);
        std::istringstream words(text);
        SourceLine line{path, number, {}};
        for (std::string word; words >> word;) {
            line.fields.push_back(word);
        }
        if (!line.fields.empty()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

}  // namespace resources
