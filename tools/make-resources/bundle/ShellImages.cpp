/*
 * Paints the title background and the default share picture as one flat cartoon scene: a sky
 * gradient, sun, grass, net post and ball, at 960 by 640 and at half that size. court works in
 * design coordinates and scales each one through at. fillCircle clips to the bitmap, so shapes
 * that reach past its edge are cut off.
 */
#include "bundle/ShellImages.h"

#include "formats/Bitmap.h"
#include "formats/ImageWriter.h"

namespace resources {

namespace {

void fillCircle(Bitmap& image, int cx, int cy, int radius, const uint8_t colour[4])
{
    // Scans the circle's bounding square and fills only pixels inside both the bitmap and the
    // radius.
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            const int dx = x - cx;
            const int dy = y - cy;
            if (x >= 0 && y >= 0 && x < static_cast<int>(image.width) && y < static_cast<int>(image.height) &&
                dx * dx + dy * dy <= radius * radius) {
                uint8_t* p = image.pixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
                for (int c = 0; c < 4; ++c) {
                    p[c] = colour[c];
                }
            }
        }
    }
}

// Drawn in a 960 x 640 design scaled by s, so both sizes show one picture.
Bitmap court(unsigned int width, unsigned int height)
{
    static const uint8_t kGrass[4] = {96, 200, 72, 255};
    static const uint8_t kNet[4] = {250, 250, 245, 255};
    static const uint8_t kPost[4] = {230, 120, 40, 255};
    static const uint8_t kBall[4] = {255, 214, 40, 255};
    static const uint8_t kBallStripe[4] = {240, 90, 60, 255};
    static const uint8_t kSun[4] = {255, 240, 150, 255};
    // The scale comes from the width alone, so the height should keep the 3:2 ratio; at 480 wide s
    // is 0.5 and at(500) is 250.
    const double s = width / 960.0;
    auto at = [s](double v) { return static_cast<unsigned int>(v * s); };

    // The sky loop covers every row, so no pixel keeps the bitmap's starting content. Later fills
    // paint over earlier ones, so the drawing order sets what shows.
    Bitmap image(width, height);
    // Sky from deep blue at the top to pale near the grass.
    for (unsigned int y = 0; y < height; ++y) {
        const double t = static_cast<double>(y) / height;
        // Red and green rise with depth, from (90, 170) at the top towards (220, 240) near the
        // bottom, while blue stays at 250.
        const uint8_t sky[4] = {static_cast<uint8_t>(90 + 130 * t), static_cast<uint8_t>(170 + 70 * t), 250, 255};
        image.fillRect(0, y, width, 1, sky);
    }
    fillCircle(image, static_cast<int>(at(820)), static_cast<int>(at(110)), static_cast<int>(at(60)), kSun);
    image.fillRect(0, at(500), width, height - at(500), kGrass);
    // The post is drawn before the net so the net bar lies across its top, and the stripe is drawn
    // after the ball so it shows on it.
    image.fillRect(at(470), at(300), at(20), at(210), kPost);
    image.fillRect(at(440), at(300), at(80), at(16), kNet);
    fillCircle(image, static_cast<int>(at(300)), static_cast<int>(at(220)), static_cast<int>(at(48)), kBall);
    image.fillRect(at(252), at(212), at(96), at(16), kBallStripe);
    return image;
}

}  // namespace

void writeShellImages(const Output& out)
{
    writePNG(out, "ma_bg_title.png", court(960, 640), false);
    writePNG(out, "share_default.png", court(480, 320), false);
}

}  // namespace resources
