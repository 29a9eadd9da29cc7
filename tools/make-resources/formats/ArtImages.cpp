/*
 * Reads art/images.txt and, for each line, rasterises the named SVG element to fit the given width
 * and height, then writes it as a PNG under the given output name. Each SVG file is parsed once
 * and kept for every later line that names the same file.
 */
#include "formats/ArtImages.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "formats/ImageWriter.h"
#include "formats/SourceTable.h"
#include "formats/SvgDocument.h"

namespace resources {

void writeArtImages(const Output& out, const std::string& artDir)
{
    // Keyed by file name, so a file that several lines name is loaded on first use and then
    // reused.
    std::map<std::string, std::unique_ptr<SvgDocument>> documents;
    for (const SourceLine& line : readSourceTable(artDir + "/images.txt")) {
        if (line.fields.size() != 4) {
            throw line.error("expected: NAME FILE.svg#ELEMENT WIDTH HEIGHT");
        }
        const std::string& source = line.fields[1];
        // The first '#' splits the source: "a.svg#b" gives the file "a.svg" and the element "b".
        const size_t hash = source.find('#');
        if (hash == std::string::npos) {
            throw line.error("the source needs an element: FILE.svg#ELEMENT");
        }
        const std::string file = source.substr(0, hash);
        auto& document = documents[file];
        if (!document) {
            document = std::make_unique<SvgDocument>(artDir + "/" + file);
        }
        const unsigned int width = line.positive(2);
        const unsigned int height = line.positive(3);
        writePNG(out, line.fields[0], document->rasteriseToFit(source.substr(hash + 1), width, height), true);
    }
}

}  // namespace resources
