/*
 * Loads SVG files through librsvg and paints single elements by id into straight-RGBA Bitmaps on
 * cairo image surfaces. Each constructor ends in measure, which fixes the document's pixel size at
 * 96 dpi. inkBox and draw both use that size as the viewport: inkBox to find what an element
 * paints, draw to paint it under a scale and a shift. rasterise and rasteriseToFit only choose the
 * canvas size, scale and shift before calling draw.
 */
#include "formats/SvgDocument.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <stdexcept>

namespace resources {

namespace {

std::runtime_error svgError(const std::string& path, GError* error)
{
    // Takes ownership of the GError and frees it, so callers only throw the result.
    std::string message = path + ": " + (error ? error->message : "unreadable SVG");
    if (error) {
        g_error_free(error);
    }
    return std::runtime_error(message);
}

// Cairo keeps colours premultiplied by alpha, in native-endian words; the
// bundle's images are straight RGBA bytes.
void unpremultiply(cairo_surface_t* surface, Bitmap& bitmap)
{
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (unsigned int y = 0; y < bitmap.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (unsigned int x = 0; x < bitmap.width; ++x) {
            const uint32_t argb = row[x];
            const unsigned int a = argb >> 24;
            uint8_t* p = bitmap.pixel(x, y);
            p[3] = static_cast<uint8_t>(a);
            for (int c = 0; c < 3; ++c) {
                // In cairo's ARGB32 word red sits in bits 16 to 23, green in 8 to 15 and blue in 0
                // to 7, so c walks shifts 16, 8, 0 to fill p[0], p[1], p[2].
                const unsigned int value = (argb >> (16 - 8 * c)) & 0xff;
                // Rounded division undoes premultiplication: a = 128 with a stored 64 gives (64 *
                // 255 + 64) / 128 = 128; a fully clear pixel has no colour to recover and becomes
                // 0.
                p[c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (value * 255 + a / 2) / a));
            }
        }
    }
}

}  // namespace

SvgDocument::SvgDocument(const std::string& path, const std::string& styleSheet) : m_path(path)
{
    GError* error = nullptr;
    m_pHandle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!m_pHandle) {
        throw svgError(path, error);
    }
    if (!styleSheet.empty() &&
        !rsvg_handle_set_stylesheet(m_pHandle, reinterpret_cast<const guint8*>(styleSheet.data()), styleSheet.size(),
                                    &error)) {
        // A throwing constructor never runs the destructor, so the handle is released here;
        // measure does the same for the same reason.
        g_object_unref(m_pHandle);
        throw svgError(path, error);
    }
    measure();
}

SvgDocument::SvgDocument(const std::string& name, RsvgHandle* handle) : m_path(name), m_pHandle(handle)
{
    measure();
}

std::unique_ptr<SvgDocument> SvgDocument::fromText(const std::string& name, const std::string& text)
{
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
    if (!handle) {
        throw svgError(name, error);
    }
    return std::unique_ptr<SvgDocument>(new SvgDocument(name, handle));
}

void SvgDocument::measure()
{
    rsvg_handle_set_dpi(m_pHandle, 96.0);
    if (!rsvg_handle_get_intrinsic_size_in_pixels(m_pHandle, &m_width, &m_height)) {
        g_object_unref(m_pHandle);
        throw std::runtime_error(m_path + ": the root element needs a width and a height");
    }
}

SvgDocument::~SvgDocument()
{
    g_object_unref(m_pHandle);
}

bool SvgDocument::hasElement(const std::string& id) const
{
    return rsvg_handle_has_sub(m_pHandle, ("#" + id).c_str());
}

SvgDocument::Box SvgDocument::inkBox(const std::string& id) const
{
    // Checked first so that a missing id gets its own message rather than a librsvg error.
    if (!hasElement(id)) {
        throw std::runtime_error(m_path + ": no element with the id '" + id + "'");
    }
    const RsvgRectangle viewport = {0, 0, m_width, m_height};
    RsvgRectangle ink;
    GError* error = nullptr;
    if (!rsvg_handle_get_geometry_for_layer(m_pHandle, ("#" + id).c_str(), &viewport, &ink, nullptr, &error)) {
        throw svgError(m_path, error);
    }
    // An element that paints nothing would give rasterise a zero-pixel canvas and rasteriseToFit a
    // division by zero.
    if (ink.width <= 0 || ink.height <= 0) {
        throw std::runtime_error(m_path + ": the element '" + id + "' paints nothing");
    }
    return {ink.x, ink.y, ink.width, ink.height};
}

Bitmap SvgDocument::draw(const std::string& id, unsigned int width, unsigned int height, double scale, double shiftX,
                         double shiftY) const
{
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, shiftX, shiftY);
    cairo_scale(cr, scale, scale);
    const RsvgRectangle viewport = {0, 0, m_width, m_height};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_layer(m_pHandle, cr, ("#" + id).c_str(), &viewport, &error);
    // The surface is read by unpremultiply before it is destroyed, and it is freed before any
    // throw, so a failure leaves neither object behind.
    cairo_destroy(cr);
    Bitmap bitmap(width, height);
    if (drawn) {
        unpremultiply(surface, bitmap);
    }
    cairo_surface_destroy(surface);
    if (!drawn) {
        throw svgError(m_path, error);
    }
    return bitmap;
}

Raster SvgDocument::rasterise(const std::string& id, double scale) const
{
    const Box box = inkBox(id);
    const double left = std::floor(box.x * scale);
    const double top = std::floor(box.y * scale);
    // Edges are rounded outward to whole pixels: box x 1.3 and width 2.5 at scale 2 give left
    // floor(2.6) = 2 and right ceil(7.6) = 8, so a width of 6 and originX 2 / 2 = 1.
    const auto width = static_cast<unsigned int>(std::ceil((box.x + box.width) * scale) - left);
    const auto height = static_cast<unsigned int>(std::ceil((box.y + box.height) * scale) - top);
    Raster raster;
    raster.bitmap = draw(id, width, height, scale, -left, -top);
    raster.originX = left / scale;
    raster.originY = top / scale;
    raster.scale = scale;
    return raster;
}

Bitmap SvgDocument::rasteriseToFit(const std::string& id, unsigned int width, unsigned int height) const
{
    const Box box = inkBox(id);
    // The smaller ratio keeps proportions: a 10 by 20 box at (0, 0) fitted to 40 by 40 gets scale
    // 2 and is drawn 20 by 40, and shiftX (40 - 20) / 2 = 10 centres it.
    const double scale = std::min(width / box.width, height / box.height);
    const double shiftX = (width - box.width * scale) / 2 - box.x * scale;
    const double shiftY = (height - box.height * scale) / 2 - box.y * scale;
    return draw(id, width, height, scale, shiftX, shiftY);
}

}  // namespace resources
