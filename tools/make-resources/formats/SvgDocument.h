#pragma once

#include <memory>
#include <string>

#include "formats/Bitmap.h"

typedef struct _RsvgHandle RsvgHandle;

namespace resources {

// A picture cut out of an SVG file: its pixels, and where pixel (0, 0) lies in
// the document's own units, so that points drawn in the document (a joint, a
// pivot) can be found in the picture.
struct Raster {
    Bitmap bitmap{0, 0};
    double originX = 0;
    double originY = 0;
    double scale = 1;
};

// One SVG source file. An image is an element with an id; it is drawn alone,
// with the transforms of the groups around it, and nothing else of the file.
class SvgDocument {
public:
    // The style sheet, when given, is applied over the file's own styles: one
    // drawing can so be dressed in several colour sets.
    explicit SvgDocument(const std::string& path, const std::string& styleSheet = "");
    // A drawing composed in memory; the name only labels errors.
    static std::unique_ptr<SvgDocument> fromText(const std::string& name, const std::string& text);
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    bool hasElement(const std::string& id) const;
    // The element at the given scale, on the smallest whole-pixel canvas that
    // holds everything it paints.
    Raster rasterise(const std::string& id, double scale) const;
    // The element scaled to fit width by height, centred, its proportions kept.
    Bitmap rasteriseToFit(const std::string& id, unsigned int width, unsigned int height) const;

private:
    SvgDocument(const std::string& name, RsvgHandle* handle);
    void measure();

    struct Box {
        double x, y, width, height;
    };
    Box inkBox(const std::string& id) const;
    Bitmap draw(const std::string& id, unsigned int width, unsigned int height, double scale, double shiftX,
                double shiftY) const;

    std::string m_path;
    RsvgHandle* m_pHandle = nullptr;
    double m_width = 0;
    double m_height = 0;
};

}  // namespace resources
