/*
 * Encodes a Bitmap as PNG, JPEG, TIFF or lossless WebP through libpng's simplified API, libjpeg,
 * libtiff and libwebp. PNG and WebP are built in memory and passed to Output::writeBytes. JPEG and
 * TIFF are written straight to the path that Output::prepare returns, because those libraries
 * write to files. Every failure the code checks throws std::runtime_error with the format and the
 * name or path.
 */
#include "formats/ImageWriter.h"

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace resources {

std::vector<uint8_t> encodePNG(const Bitmap& bitmap, bool withAlpha)
{
    png_image image;
    // The simplified API needs the structure zeroed before the version and image fields are set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = bitmap.width;
    image.height = bitmap.height;
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels = withAlpha ? bitmap.rgba : bitmap.rgb();
    png_alloc_size_t size = 0;
    // The first call has no buffer, so libpng only reports the size it needs in size; a row stride
    // of 0 means the rows are tightly packed.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) {
        throw std::runtime_error(std::string("cannot encode PNG: ") + image.message);
    }
    std::vector<uint8_t> bytes(size);
    // This second call fills a buffer of the size the first call reported. The resize below trims
    // it to the number of bytes that were actually written.
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr)) {
        throw std::runtime_error(std::string("cannot encode PNG: ") + image.message);
    }
    bytes.resize(size);
    return bytes;
}

void writePNG(const Output& out, const std::string& name, const Bitmap& bitmap, bool withAlpha)
{
    out.writeBytes(name, encodePNG(bitmap, withAlpha));
}

void writeJPEG(const Output& out, const std::string& name, const Bitmap& bitmap, int quality)
{
    std::string path = out.prepare(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        throw std::runtime_error("cannot write JPEG " + path);
    }
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error manager must be attached before jpeg_create_compress, which uses it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = bitmap.width;
    info.image_height = bitmap.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space has to be set before this call.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // TRUE writes a complete set of tables, so the file decodes on its own.
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> rgb = bitmap.rgb();
    while (info.next_scanline < info.image_height) {
        // Rows are packed three bytes per pixel. For example, with a width of 100, scanline 2
        // starts at byte 600.
        JSAMPROW row = &rgb[static_cast<size_t>(info.next_scanline) * bitmap.width * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffered bytes are flushed only at close, so a write that fails can show up here first.
    if (std::fclose(file) != 0) {
        throw std::runtime_error("cannot write JPEG " + path);
    }
}

void writeTIFF(const Output& out, const std::string& name, const Bitmap& bitmap)
{
    std::string path = out.prepare(name);
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff) {
        throw std::runtime_error("cannot write TIFF " + path);
    }
    // Marks the fourth sample as straight, unassociated alpha.
    uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, bitmap.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, bitmap.height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    // One strip holds every row, so the single TIFFWriteEncodedStrip call writes the whole image.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, bitmap.height);
    std::vector<uint8_t> pixels = bitmap.rgba;
    bool written = TIFFWriteEncodedStrip(tiff, 0, pixels.data(), static_cast<tmsize_t>(pixels.size())) >= 0;
    // The file is closed before the result is checked, so the handle is released whether the write
    // worked or not.
    TIFFClose(tiff);
    if (!written) {
        throw std::runtime_error("cannot write TIFF " + path);
    }
}

void writeWebP(const Output& out, const std::string& name, const Bitmap& bitmap)
{
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
        throw std::runtime_error("cannot encode WebP " + name);
    }
    config.lossless = 1;
    // Keep the colour under fully transparent pixels as well.
    config.exact = 1;
    // Lossless encoding works on the ARGB form of the picture.
    picture.use_argb = 1;
    picture.width = static_cast<int>(bitmap.width);
    picture.height = static_cast<int>(bitmap.height);
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    // WebPMemoryWrite appends the encoded output to writer, which grows its buffer as needed.
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    // The stride is four bytes per pixel, e.g. 400 bytes per row for a width of 100.
    bool encoded = WebPPictureImportRGBA(&picture, bitmap.rgba.data(), static_cast<int>(bitmap.width * 4)) &&
                   WebPEncode(&config, &picture);
    // The bytes are copied out before the picture and writer are freed, so the throw below happens
    // only after cleanup.
    std::vector<uint8_t> bytes(writer.mem, writer.mem + writer.size);
    WebPPictureFree(&picture);
    WebPMemoryWriterClear(&writer);
    if (!encoded) {
        throw std::runtime_error("cannot encode WebP " + name);
    }
    out.writeBytes(name, bytes);
}

}  // namespace resources
