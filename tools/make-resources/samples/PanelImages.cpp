#include "samples/PanelImages.h"

#include "formats/Bitmap.h"
#include "formats/ImageWriter.h"
#include "formats/PlistWriter.h"

namespace resources {

void writePanelImages(const Output& out)
{
    static const uint8_t kBlack[4] = {0, 0, 0, 255};
    // Rows from the top: top-left, top, top-right; left, centre, right;
    // bottom-left, bottom, bottom-right.
    static const uint8_t kColours[3][3][4] = {
        {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
        {{255, 255, 0, 255}, {255, 255, 255, 255}, {0, 255, 255, 255}},
        {{255, 0, 255, 255}, {128, 128, 128, 255}, {255, 128, 0, 255}},
    };
    const unsigned int columnX[3] = {5, 15, 75};
    const unsigned int columnW[3] = {10, 60, 20};
    const unsigned int rowY[3] = {5, 10, 50};
    const unsigned int rowH[3] = {5, 40, 15};

    Bitmap image(100, 70);
    image.fillRect(0, 0, 100, 70, kBlack);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            image.fillRect(columnX[column], rowY[row], columnW[column], rowH[row], kColours[row][column]);
        }
    }
    writePNG(out, "controls/panel.png", image, false);

    // The same panel as a frame of a sheet over that image, for widgets that
    // take their pictures from the sprite-frame cache.
    const Plist frame = Plist::dict({{"frame", Plist::string("{{5,5},{90,60}}")},
                                     {"offset", Plist::string("{0,0}")},
                                     {"sourceSize", Plist::string("{90,60}")}});
    writePlist(out, "controls/panel.plist",
               Plist::dict({{"frames", Plist::dict({{"panel_frame", frame}})},
                            {"metadata", Plist::dict({{"format", Plist::integer(1)},
                                                      {"textureFileName", Plist::string("panel.png")}})}}));
}

}  // namespace resources
