/*
 * Builds an 8 by 8 four-colour picture and writes it, opaque or with an alpha value per quadrant,
 * as PNG, JPEG, TIFF and WebP, as PVR versions 2 and 3, in GXZ and gzip wrappings, plus a large
 * patterned gzip file. quadrants supplies the pixels to both entry points. writeTextureFiles
 * writes only the opaque PNG. writeTextureFixtures reuses one opaque bitmap for both PVR files and
 * for their wrappings.
 */
#include "samples/TextureFiles.h"

#include "formats/Bitmap.h"
#include "formats/CompressedWriter.h"
#include "formats/ImageWriter.h"
#include "formats/PVRWriter.h"

namespace resources {

namespace {

// Top left red, top right green, bottom left blue, bottom right white.
// With alpha: red 128, green 255, blue 0, white 64.
Bitmap quadrants(bool withAlpha)
{
    // Green keeps 255 either way, so with alpha the four quadrants carry four different alpha
    // values.
    const uint8_t red[4] = {255, 0, 0, static_cast<uint8_t>(withAlpha ? 128 : 255)};
    const uint8_t green[4] = {0, 255, 0, 255};
    const uint8_t blue[4] = {0, 0, 255, static_cast<uint8_t>(withAlpha ? 0 : 255)};
    const uint8_t white[4] = {255, 255, 255, static_cast<uint8_t>(withAlpha ? 64 : 255)};
    // Each quadrant is a 4 by 4 fillRect at x 0 or 4 and y 0 or 4, so the four cover the bitmap
    // exactly once.
    Bitmap bitmap(8, 8);
    bitmap.fillRect(0, 0, 4, 4, red);
    bitmap.fillRect(4, 0, 4, 4, green);
    bitmap.fillRect(0, 4, 4, 4, blue);
    bitmap.fillRect(4, 4, 4, 4, white);
    return bitmap;
}

// 1.2 MB whose byte i is (i * 31 + i / 4096) modulo 256: long enough to need
// several reads, regular enough to compress.
std::vector<uint8_t> largeContent()
{
    // 1200 * 1024 = 1,228,800 bytes.
    std::vector<uint8_t> content(1200 * 1024);
    for (size_t i = 0; i < content.size(); ++i) {
        // The cast keeps the low 8 bits; for example, i = 5000 gives 155000 + 1 = 155001, whose
        // byte is 121.
        content[i] = static_cast<uint8_t>(i * 31 + i / 4096);
    }
    return content;
}

}  // namespace

void writeTextureFiles(const Output& out)
{
    writePNG(out, "images/quadrants_opaque.png", quadrants(false), false);
}

void writeTextureFixtures(const Output& out)
{
    Bitmap translucent = quadrants(true);
    Bitmap opaque = quadrants(false);
    writePNG(out, "images/quadrants_alpha.png", translucent, true);
    writeJPEG(out, "images/quadrants.jpg", opaque, 95);
    writeTIFF(out, "images/quadrants.tif", translucent);
    writeWebP(out, "images/quadrants.webp", translucent);

    const uint8_t bits8888[4] = {8, 8, 8, 8};
    // Both PVR files get this same chain built from the opaque picture, so they hold identical
    // pixel levels.
    std::vector<Bytes> levels = mipmapChainRGBA8888(opaque);
    Bytes pvr2 = makePVRv2(opaque.width, opaque.height, 0x12, 32, true, levels);
    Bytes pvr3 = makePVRv3(opaque.width, opaque.height, pvrv3Format("rgba", bits8888), false, levels);
    out.writeBytes("textures/quadrants_v2.pvr", pvr2);
    out.writeBytes("textures/quadrants_v3.pvr", pvr3);
    // The GXZ and the gzip file both wrap the version 2 bytes, so either one unwrapped equals
    // quadrants_v2.pvr.
    out.writeBytes("textures/quadrants.pvr.gxz", makeGXZ(pvr2, 1));
    writeGzip(out, "textures/quadrants.pvr.gz", pvr2);
    writeGzip(out, "data/large_1200k.bin.gz", largeContent());
}

}  // namespace resources
