// Reads arbitrary bytes as a TrueType font of the resource bundle and draws
// texts with it as labels do: a short one, and a long one wrapped in a
// narrow box with a stroke and a shadow. The one character the seeds lack
// comes from the fallback fonts. The font is closed after each input, so that the
// next one is read anew. Seeded with small fonts of a few square and
// triangular glyphs, one of them with metrics thousands of pixels tall.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/GXCommon.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/GXTextRenderer.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/platform/linux/GXFontLibrary.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

// The bundle is the target's folder, holding the font alone.
std::string fontPath()
{
    static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils())->setResourceRootPath(gxFuzzFolder());
    // A font that does not open is said for every input: the log would
    // take most of the time.
    gx::gxSetLogSink(nullptr);
    return gxFuzzFolder() + "/fuzz.ttf";
}

// Larger bitmaps are refused before they are made: a font's metrics may ask
// for any size, and blurring a large shadow would take most of the time.
constexpr unsigned int kMaxSide = 128;

void draw(const std::u32string& text, int fontSize, int width, bool decorated)
{
    gx::GXTextRequest request;
    request.text = text;
    request.fontName = "fuzz";
    request.fontSize = fontSize;
    request.width = width;
    request.alignment = 0x33;
    request.strokeEnabled = decorated;
    request.strokeSize = 2.0f;
    request.shadowEnabled = decorated;
    request.shadowOffsetX = 3.0f;
    request.shadowOffsetY = -3.0f;
    request.shadowBlur = 1.0f;
    gx::GXDecodedBitmap bitmap;
    if (gx::gxRenderText(request, kMaxSide, bitmap) &&
        (bitmap.width > kMaxSide || bitmap.height > kMaxSide || !bitmap.pixels)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fontPath();
    gxFuzzWriteFile(path, data, size);
    draw(U"AB x", 24, 0, false);
    draw(U"AB BA AAB\nB A BBBB ABBA", 9, 40, true);
    gx::GXFontLibrary::shared().closeBundleFace("fuzz");
    return 0;
}
